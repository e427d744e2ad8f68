// The radio group.
#include "kit/TLButtonController.h"

#include "kit/TLButton.h"
#include "platform/ui/Animation.h"

namespace {
// Alpha of the group's buttons while disabled, and the length of the fade in seconds.
constexpr double kDisabledAlpha = 0.6f;
constexpr double kFadeSeconds = 0.25;
} // namespace

void TLButtonController::addButtons(const QList<TLButton*>& buttons)
{
    for (TLButton* button : buttons)
        addButton(button);
}

long TLButtonController::freeKey() const
{
    // Linear scan upwards from 0: with keys 0, 1 and 3 taken the result is 2; a negative key is
    // never chosen.
    long key = 0;
    while (buttons_.count(key) != 0)
        ++key;
    return key;
}

void TLButtonController::forgetDestroyedButtons()
{
    // A QPointer turns null when its button is destroyed; erasing those entries frees their keys
    // before a new key is picked.
    std::erase_if(buttons_, [](const auto& entry) { return entry.second.isNull(); });
}

void TLButtonController::addButton(TLButton* button)
{
    if (!button)
        return;
    forgetDestroyedButtons();
    // With keys 0 and 5 taken, a second button tagged 5 is keyed 1, so buttonForKey(5) still
    // returns the first one.
    const long key = buttons_.count(button->tag()) != 0 ? freeKey() : button->tag();
    buttons_[key] = button;
    if (button->state() == 1)
        selectedTag_ = key;
}

void TLButtonController::addButtonIntoDictionary(TLButton* button)
{
    if (!button)
        return;
    // Unlike addButton, destroyed entries stay and a button already keyed by this tag is replaced,
    // leaving that button outside the group with its state untouched.
    buttons_[button->tag()] = button;
    if (button->state() == 1)
        selectedTag_ = button->tag();
}

void TLButtonController::selectButton(TLButton* button)
{
    for (const auto& [key, member] : buttons_) {
        if (!member)
            continue;
        // A button not in the map matches nothing, so every member goes off and selectedTag_ keeps
        // its old value.
        if (member == button) {
            member->setState(1);
            selectedTag_ = key;
        } else {
            member->setState(0);
        }
    }
}

void TLButtonController::selectButtonWithTag(long tag)
{
    selectButton(buttonForKey(tag));
}

TLButton* TLButtonController::buttonForKey(long key) const
{
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second.data();
}

TLButton* TLButtonController::selectedButton() const
{
    return buttonForKey(selectedTag_);
}

void TLButtonController::setEnabled(bool enabled)
{
    for (const auto& [key, button] : buttons_) {
        if (!button)
            continue;
        button->setEnabled(enabled);
        Animation::fade(button, enabled ? 1.0 : kDisabledAlpha, kFadeSeconds);
    }
}

QList<TLButton*> TLButtonController::buttons() const
{
    QList<TLButton*> result;
    // The map iterates in key order; destroyed entries are skipped here but not erased.
    for (const auto& [key, button] : buttons_) {
        if (button)
            result.append(button.data());
    }
    return result;
}
