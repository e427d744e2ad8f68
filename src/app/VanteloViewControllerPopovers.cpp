// The window's list popovers: the background list that a right click on the crop view opens, and
// closing every open list (the background and crop proportion lists, and any list that watches
// "kWindowDidResize") when the window changes size or state.
#include "app/VanteloViewController.h"

#include "app/BackgroundListPopover.h"
#include "app/cropping/CropProportionsList.h"
#include "kit/TLPopoverView.h"
#include "platform/foundation/NotificationCenter.h"

void VanteloViewController::showBackgroundPopUpFromPoint(geo::Point point, TLImageView* /*view*/)
{
    QWidget* content = contentView();
    if (!content || !backgroundPopover_)
        return;
    backgroundPopover_->setTitles(_backgroundsArray());
    backgroundPopover_->showFromPoint(*content, point);
}

void VanteloViewController::removePopovers()
{
    if (backgroundPopover_)
        backgroundPopover_->release();
    if (cropProportionsList_)
        cropProportionsList_->close();
    cropProportionsPopupActive_ = false;
    // Every other open list closes itself on it.
    NotificationCenter::defaultCenter().post(kWindowDidResize);
}
