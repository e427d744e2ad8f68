#pragma once
// A radio group of TLButtons keyed by tag: selecting one button turns every other one off.
// A button whose tag is already taken is keyed by the smallest free non-negative number instead
// (its own tag is left as it is). The group does not own its buttons (their parents do) and
// forgets a button that is destroyed.
#include <QList>
#include <QPointer>

#include <map>

class TLButton;

class TLButtonController {
public:
    TLButtonController() = default;

    void addButtons(const QList<TLButton*>& buttons);
    // Keys the button by its tag, or by the smallest free key when the tag is taken; a button in
    // the on state makes its key the selected tag.
    void addButton(TLButton* button);
    // Keys the button by its tag (replacing a button keyed so); a button in the on state makes its
    // tag the selected tag.
    void addButtonIntoDictionary(TLButton* button);

    // Turns the given button on and every other button of the group off; its key becomes the
    // selected tag. A button outside the group only turns the group off.
    void selectButton(TLButton* button);
    // selectButton with the button keyed by tag; with no such key all go off and the selected tag
    // stays.
    void selectButtonWithTag(long tag);

    TLButton* selectedButton() const;
    long selectedButtonTag() const { return selectedTag_; }

    // Enables or disables every button and fades it to full alpha or 0.6.
    void setEnabled(bool enabled);

    // The buttons by key, in key order.
    QList<TLButton*> buttons() const;
    TLButton* buttonForKey(long key) const;

private:
    long freeKey() const;
    void forgetDestroyedButtons();

    std::map<long, QPointer<TLButton>> buttons_;
    long selectedTag_ = -1;
};
