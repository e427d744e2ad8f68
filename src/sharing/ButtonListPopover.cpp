// ButtonListPopover: the list opens below the button over the whole content view
// (SharingListPopover), so a click anywhere beside the list closes it.
#include "sharing/ButtonListPopover.h"

#include "kit/SkinFont.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingListPopover.h"

namespace {

// The list's tallest height and its font size, in points.
constexpr int kMaxPopoverHeight = 800;
constexpr double kListPointSize = 13.0;

} // namespace

ButtonListPopover::ButtonListPopover(UserDefaults& defaults, QString selectionKey, int rowHeight)
    : defaults_(defaults), selectionKey_(std::move(selectionKey)), rowHeight_(rowHeight)
{
}

ButtonListPopover::~ButtonListPopover()
{
    // Deletes a list that is still open, because that list was given this object as its data
    // source and delegate.
    close();
}

int ButtonListPopover::selectedIndex() const
{
    return int(defaults_.integer(selectionKey_));
}

void ButtonListPopover::showSelectedTitle()
{
    const int index = selectedIndex();
    // A negative choice, or one past the titles, shows an empty title. The QPointer is null once
    // the button is gone.
    if (button_)
        button_->setTitle(index >= 0 && index < titles_.size() ? titles_.at(index) : QString());
}

void ButtonListPopover::toggle()
{
    if (active_)
        close();
    else
        open();
}

void ButtonListPopover::open()
{
    if (!button_)
        return;
    // active_ follows whether openBelow returned a list, so a failed open leaves the popover
    // closed.
    popover_ =
        SharingListPopover::openBelow(*button_, int(titles_.size()), rowHeight_, *this, *this);
    active_ = popover_ != nullptr;
}

void ButtonListPopover::close()
{
    // Cleared before the delete, so isActive() is false while the list is being torn down.
    // Deleting a null pointer does nothing.
    active_ = false;
    delete popover_.data();
}

int ButtonListPopover::tlPopoverViewTableViewWidth()
{
    return button_ ? button_->width() : 0;
}

int ButtonListPopover::tlPopoverViewSelectedCellIndex()
{
    // Row 0 is highlighted when no list is open or nothing is stored yet.
    return popover_ && defaults_.contains(selectionKey_) ? selectedIndex() : 0;
}

int ButtonListPopover::tlPopoverViewMaxPopoverHeight()
{
    return kMaxPopoverHeight;
}

QFont ButtonListPopover::tlPopoverViewFont()
{
    return SkinFont::font(kListPointSize);
}

void ButtonListPopover::tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index)
{
    // Callbacks from any other popover are ignored, as are rows outside the titles.
    if (popover == nullptr || popover != popover_ || index < 0 || index >= titles_.size())
        return;
    defaults_.setInteger(selectionKey_, index);
    defaults_.synchronize();
    showSelectedTitle();
}

void ButtonListPopover::tlPopoverViewWantsRelease(TLPopoverView* popover, bool)
{
    if (popover == nullptr || popover != popover_)
        return;
    // The list is closed before onClosed_ runs, so the owner already sees isActive() as false.
    close();
    if (onClosed_)
        onClosed_();
}

bool ButtonListPopover::tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int)
{
    return false;
}
