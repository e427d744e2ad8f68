// SharingListPopover: the list's origin is its bottom-left corner (y-up), so it is the button's
// bottom-left corner lowered by the list's height and a small gap.
#include "sharing/SharingListPopover.h"

#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/ui/YFlip.h"

namespace SharingListPopover {
namespace {

// The room between the button and the list's top, in points.
constexpr double kListGap = 10.0;

} // namespace

QWidget* hostContentView(const QWidget* view)
{
    if (MainWindowServices* mainWindow = DocumentControllerServices::currentMainWindow()) {
        if (QWidget* content = mainWindow->contentView())
            return content;
    }
    return view != nullptr ? view->window() : nullptr;
}

TLPopoverView* openBelow(TLButton& button, int rowCount, int rowHeight,
                         TLPopoverViewDataSource& dataSource, TLPopoverViewDelegate& delegate)
{
    QWidget* content = hostContentView(&button);
    if (content == nullptr)
        return nullptr;
    const QPoint corner = content->mapFromGlobal(button.mapToGlobal(QPoint(0, button.height())));
    geo::Point origin = geo::pointInWidget(*content, corner);
    origin.y -= double(rowCount) * rowHeight + kListGap;
    auto* popover = new TLPopoverView(content, geo::boundsOf(*content), origin);
    popover->setDelegate(&delegate);
    popover->setDataSource(&dataSource);
    popover->raise();
    popover->show();
    return popover;
}

} // namespace SharingListPopover
