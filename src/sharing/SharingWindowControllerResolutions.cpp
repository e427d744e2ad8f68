// The sharing pane's resolution list and the picture it gives the panels. The choice is the
// stored row index (kResolutionsPopoverSelectedCellKey); row 0, or no choice, is the photo's own
// size. Sizes are pixels whatever the screen: a high-resolution screen does not halve them.
#include "sharing/SharingWindowController.h"

#include "sharing/SharingResolutions.h"

void SharingWindowController::setUpResolutions()
{
    const geo::Size own{double(sharingImage_.width()), double(sharingImage_.height())};
    possibleResolutions_ = SharingResolutions::forImageSize(own);
    QStringList titles;
    for (const geo::Size& size : possibleResolutions_)
        titles << SharingResolutions::title(size);
    resolutionList_.setButton(resolutionComboBox_);
    resolutionList_.setTitles(titles);
    showResolutionTitle(own);
}

void SharingWindowController::showResolutionTitle(geo::Size size)
{
    if (resolutionComboBox_)
        resolutionComboBox_->setTitle(SharingResolutions::title(size));
}

SharingImage SharingWindowController::imageForSharing() const
{
    const int index = resolutionList_.selectedIndex();
    if (index <= 0 || index >= int(possibleResolutions_.size()))
        return SharingImage(sharingImage_);
    return SharingImage(sharingImage_,
                        SharingResolutions::pixelSize(possibleResolutions_[std::size_t(index)]));
}

void SharingWindowController::buttonResolutionClick()
{
    resolutionList_.toggle();
}
