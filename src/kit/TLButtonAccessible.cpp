// The accessible description of TLButton (see the header).
#include "kit/TLButtonAccessible.h"

#include "kit/TLButton.h"

#include <mutex>

namespace {

// Any other class name, a null object or a non-widget gives null, so Qt falls through to its other
// factories; the static_cast rests on the class-name check.
QAccessibleInterface* buttonFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("TLButton") || !object || !object->isWidgetType())
        return nullptr;
    return new TLButtonAccessible(static_cast<TLButton*>(object));
}

} // namespace

TLButtonAccessible::TLButtonAccessible(TLButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

void TLButtonAccessible::install()
{
    static std::once_flag installed;
    // std::call_once installs the factory at most once, however many times and from however many
    // threads install runs.
    std::call_once(installed, [] { QAccessible::installFactory(buttonFactory); });
}

TLButton* TLButtonAccessible::button() const
{
    return static_cast<TLButton*>(widget());
}

QAccessible::State TLButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const TLButton* const b = button();
    if (!b->isEnabled()) {
        state.disabled = true;
        // A disabled button is also reported as not focusable, whatever the base description said.
        state.focusable = false;
    }
    state.checkable = true;
    // Only state 1 counts as checked; every other state reports unchecked, while checkable is
    // always reported.
    state.checked = b->state() == 1;
    state.pressed = b->isDown();
    return state;
}

QString TLButtonAccessible::text(QAccessible::Text type) const
{
    const TLButton* const b = button();
    if (type != QAccessible::Name)
        return QAccessibleWidget::text(type);
    if (!b->accessibleName().isEmpty())
        return b->accessibleName();
    // The name falls back in order: a button with no accessible name and an empty localised title
    // is named by its tooltip.
    const QString title = b->cell().attributedTitle().text;
    return title.isEmpty() ? b->toolTip() : title;
}

QStringList TLButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void TLButtonAccessible::doAction(const QString& actionName)
{
    TLButton* b = button();
    // Any other action name, or a press while disabled, is ignored.
    if (actionName == pressAction() && b->isEnabled())
        b->click();
}

QStringList TLButtonAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
