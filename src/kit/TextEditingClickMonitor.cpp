// The click monitor, an application event filter narrowed to the widgets of one window.
#include "kit/TextEditingClickMonitor.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

TextEditingClickMonitor::TextEditingClickMonitor(QWidget* window) : QObject(window), window_(window)
{
    // Filtering the whole application lets the monitor see presses delivered to any child widget
    // of the window; eventFilter then keeps only those whose top-level widget is window_.
    qApp->installEventFilter(this);
}

TextEditingClickMonitor::~TextEditingClickMonitor()
{
    // qApp is null once the QApplication has been destroyed, so removal is skipped when the
    // monitor outlives it.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TextEditingClickMonitor::isTextEditor(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // Rich and plain text edits count only while editable, so clicking away from a read-only text
    // view with focus posts nothing.
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return !widget->property("readOnly").toBool();
    // A text edit's viewport holds the focus proxy of the edit.
    const QWidget* parent = widget->parentWidget();
    // A widget whose parent is a text edit counts as well (its viewport), whatever the edit's
    // readOnly state.
    return parent &&
           (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent));
}

bool TextEditingClickMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !window_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || widget->window() != window_)
        return false;
    // An unaccepted press travels up to the parents and reaches this filter again with the same
    // timestamp and global position; matching both makes each press post at most once.
    if (press->timestamp() == lastTimestamp_ && press->globalPosition() == lastGlobalPosition_)
        return false;
    lastTimestamp_ = press->timestamp();
    lastGlobalPosition_ = press->globalPosition();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window_ || !isTextEditor(focus))
        return false;
    // The press position is local to the widget that received it; mapping to window_ gives the Qt
    // window coordinates (top-left origin) promised in the user info.
    const QPointF location = widget->mapTo(window_.data(), press->position());
    QVariantMap info;
    info.insert(QStringLiteral("window"), QVariant::fromValue<QObject*>(window_.data()));
    info.insert(QStringLiteral("locationInWindow"), location);
    NotificationCenter::defaultCenter().post(kNotification, press, info);
    // The filter never consumes the press, so the clicked widget handles it as usual.
    return false;
}
