// The close button with its unsaved-changes image.
#include "kit/TLCloseWindowButton.h"

TLCloseWindowButton::TLCloseWindowButton(QWidget* parent)
    : TLWindowButton(Close, parent),
      dirtyStateImage_(SkinImage::named(QStringLiteral("close_changed_on")))
{
    // Called here because the base constructor could only reach TLWindowButton's version; with
    // dirty_ false it still defers to that one.
    validateImage();
}

void TLCloseWindowButton::setDirty(bool dirty)
{
    if (dirty == dirty_)
        return;
    dirty_ = dirty;
    validateImage();
}

void TLCloseWindowButton::validateImage()
{
    if (dirty_)
        setShownImage(dirtyStateImage_);
    else
        TLWindowButton::validateImage();
}
