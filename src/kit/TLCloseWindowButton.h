#pragma once
// The close button: while the window has unsaved changes it shows "close_changed_on", hovered or
// not.
#include "kit/TLWindowButton.h"

class TLCloseWindowButton : public TLWindowButton {
    Q_OBJECT
public:
    explicit TLCloseWindowButton(QWidget* parent = nullptr);

    bool isDirty() const { return dirty_; }
    // Only a change redraws.
    void setDirty(bool dirty);
    void validateImage() override;

private:
    bool dirty_ = false;
    SkinImage dirtyStateImage_;
};
