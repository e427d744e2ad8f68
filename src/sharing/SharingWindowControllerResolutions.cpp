// The sharing pane's resolution list and the picture it gives the panels. The choice is the
// stored row index (kResolutionsPopoverSelectedCellKey); row 0, or no choice, is the photo's own
// size. Sizes are pixels whatever the screen: a high-resolution screen does not halve them.
#include "sharing/SharingWindowController.h"

#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingListPopover.h"
#include "sharing/SharingResolutions.h"

namespace {

// The list's rows, its tallest height and its font size, in points.
constexpr int kRowHeight = 20;
constexpr int kMaxPopoverHeight = 800;
constexpr double kListPointSize = 13.0;

} // namespace

void SharingWindowController::setUpResolutions()
{
    const geo::Size own{double(sharingImage_.width()), double(sharingImage_.height())};
    possibleResolutions_ = SharingResolutions::forImageSize(own);
    showResolutionTitle(own);
}

void SharingWindowController::showResolutionTitle(geo::Size size)
{
    if (resolutionComboBox_)
        resolutionComboBox_->setTitle(SharingResolutions::title(size));
}

int SharingWindowController::storedResolutionIndex() const
{
    const QVariant stored = defaults_.object(kResolutionsPopoverSelectedCellKey);
    return stored.isValid() ? int(stored.toLongLong()) : 0;
}

SharingImage SharingWindowController::imageForSharing() const
{
    const int index = storedResolutionIndex();
    if (index <= 0 || index >= int(possibleResolutions_.size()))
        return SharingImage(sharingImage_);
    return SharingImage(sharingImage_, SharingResolutions::pixelSize(possibleResolutions_[std::size_t(index)]));
}

// The list ----------------------------------------------------------------------------------------

void SharingWindowController::buttonResolutionClick()
{
    if (isResolutionPopUpActive_)
        closeResolutionList();
    else
        openResolutionList();
}

void SharingWindowController::openResolutionList()
{
    if (!resolutionComboBox_)
        return;
    resolutionPopoverView_ = SharingListPopover::openBelow(*resolutionComboBox_, int(possibleResolutions_.size()),
                                                           kRowHeight, *this, *this);
    isResolutionPopUpActive_ = resolutionPopoverView_ != nullptr;
}

void SharingWindowController::closeResolutionList()
{
    isResolutionPopUpActive_ = false;
    delete resolutionPopoverView_.data();
}

int SharingWindowController::tlPopoverViewTableCellHeight()
{
    return kRowHeight;
}

int SharingWindowController::tlPopoverViewTableViewWidth()
{
    return resolutionComboBox_ ? resolutionComboBox_->width() : 0;
}

QStringList SharingWindowController::tlPopoverViewTableViewCellsArray()
{
    QStringList rows;
    for (const geo::Size& size : possibleResolutions_)
        rows << SharingResolutions::title(size);
    return rows;
}

int SharingWindowController::tlPopoverViewSelectedCellIndex()
{
    return resolutionPopoverView_ ? storedResolutionIndex() : 0;
}

int SharingWindowController::tlPopoverViewMaxPopoverHeight()
{
    return kMaxPopoverHeight;
}

QFont SharingWindowController::tlPopoverViewFont()
{
    return SkinFont::font(kListPointSize);
}

void SharingWindowController::tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index)
{
    if (popover == nullptr || popover != resolutionPopoverView_ || index < 0 ||
        index >= int(possibleResolutions_.size()))
        return;
    defaults_.setInteger(kResolutionsPopoverSelectedCellKey, index);
    defaults_.synchronize();
    showResolutionTitle(possibleResolutions_[std::size_t(index)]);
}

void SharingWindowController::tlPopoverViewWantsRelease(TLPopoverView* popover, bool)
{
    if (popover == nullptr || popover != resolutionPopoverView_)
        return;
    closeResolutionList();
    // What the open panel allows, not simply on: closing the list must not offer an upload the
    // panel cannot make.
    updateControls();
}

bool SharingWindowController::tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int)
{
    return false;
}
