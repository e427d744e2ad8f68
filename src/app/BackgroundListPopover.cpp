// BackgroundListPopover: the popover covers the whole content view, so a click anywhere beside the
// list reaches it and closes the list.
#include "app/BackgroundListPopover.h"

#include "kit/SkinFont.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"

BackgroundListPopover::BackgroundListPopover(const UserDefaults& defaults, QString selectionKey,
                                             std::function<void(int)> choose)
    : defaults_(defaults), selectionKey_(std::move(selectionKey)), choose_(std::move(choose))
{
}

BackgroundListPopover::~BackgroundListPopover()
{
    // Removes any open list so that no list outlives the object it uses as delegate and data
    // source.
    release();
}

geo::Point BackgroundListPopover::listOrigin(geo::Point point, int rowCount,
                                             const geo::Rect& content)
{
    geo::Point origin = point;
    // The list hangs below the click only when it fits. For example, with a height of 200 and a
    // click at y 300, origin.y becomes 100, so the list spans 100 to 300. With a click at y 150 it
    // keeps y 150 and rises above the click.
    const double height = TLPopoverView::listHeight(rowCount, kRowHeight, kMaxPopoverHeight);
    if (height <= point.y)
        origin.y -= height;
    // With content from x 0 and 1200 wide, a click at x 1150 would reach 1270, so origin.x becomes
    // 1030 and the list ends at the click.
    if (point.x + kListWidth > content.origin.x + content.size.width)
        origin.x -= kListWidth;
    return origin;
}

void BackgroundListPopover::showFromPoint(QWidget& content, geo::Point point)
{
    // An open list is removed first, which keeps at most one list open.
    release();
    const geo::Rect frame = geo::boundsOf(content);
    auto* popover =
        new TLPopoverView(&content, frame, listOrigin(point, int(titles_.size()), frame));
    popover->setDelegate(this);
    popover->setDataSource(this);
    popover->raise();
    popover->show();
    popover_ = popover;
}

void BackgroundListPopover::release()
{
    // The QPointer reads null once the list has been deleted elsewhere (with its content, say),
    // and deleting null does nothing.
    delete popover_.data();
}

int BackgroundListPopover::tlPopoverViewSelectedCellIndex()
{
    // The stored index is used as stored; it is not checked against the number of rows.
    return defaults_.contains(selectionKey_) ? int(defaults_.integer(selectionKey_)) : 0;
}

QFont BackgroundListPopover::tlPopoverViewFont()
{
    return SkinFont::font(kFontPointSize);
}

void BackgroundListPopover::tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index)
{
    // Reports from a list that has since been replaced, and rows outside the titles, are ignored.
    if (popover == nullptr || popover != popover_ || index < 0 || index >= titles_.size())
        return;
    if (choose_)
        choose_(index);
}

void BackgroundListPopover::tlPopoverViewWantsRelease(TLPopoverView* popover, bool /*release*/)
{
    // A late request from a replaced list leaves the current one open.
    if (popover != nullptr && popover == popover_)
        release();
}

bool BackgroundListPopover::tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* /*popover*/,
                                                                   int /*index*/)
{
    return false;
}
