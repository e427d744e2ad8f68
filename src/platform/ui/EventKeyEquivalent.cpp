// EventKeyEquivalent: Qt already maps the physical key through the current layout (Key_Z for the
// key that types z); that key code is the layout's character without modifiers for letters,
// digits and space. Other keys fall back on the event's text when Shift did not change it.
#include "platform/ui/EventKeyEquivalent.h"

#include <QKeyEvent>

namespace EventKeyEquivalent {

namespace {

bool isPrintableAscii(const QString& text)
{
    return text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F;
}

} // namespace

QString keyEquivalent(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar('a' + (key - Qt::Key_A));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return QChar(key);
    const bool shifted = event.modifiers().testFlag(Qt::ShiftModifier);
    if (!shifted && isPrintableAscii(event.text()))
        return event.text();
    if (!shifted && key > Qt::Key_Space && key < 0x7F)
        return QChar(key).toLower();
    return {};
}

} // namespace EventKeyEquivalent
