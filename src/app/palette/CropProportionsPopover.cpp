// The crop strip's proportions popover (see the header). The arrow's tip sits at the top centre
// of the button that opened it, in the y-up coordinates of the button's window.
#include "app/palette/CropProportionsPopover.h"

#include "app/palette/PaletteControls.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "platform/ui/YFlip.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>

namespace {

// Cells: size, the gap between them, and the margin around them inside the popover.
constexpr int kCellWidth = 96;
// With 4 titles the content is 96 + 2·6 = 108 wide and 4·(22 + 2) − 2 + 2·6 = 106 high: the last
// cell has no gap below it, only the margin.
constexpr int kCellHeight = 22;
constexpr int kCellGap = 2;
constexpr int kCellMargin = 6;

// The top centre of anchor's frame, y-up in its window.
geo::Point topCentreInWindow(const QWidget& anchor)
{
    const QWidget* window = anchor.window();
    const QPoint topLeft = anchor.mapTo(window, QPoint(0, 0));
    // Qt's y grows downwards, so the flip turns a top edge at y 40 in a 300-high window into y
    // 260. The x is the left edge plus half the width, so the point is the horizontal centre of
    // the button's top edge.
    const geo::YFlip flip(window->height());
    return flip.fromQt(QPointF(topLeft.x() + anchor.width() * 0.5, topLeft.y()));
}

bool isInside(const QWidget* target, const QWidget* area)
{
    // A null area never contains anything, so once the anchor is gone only presses inside the
    // popover itself are spared.
    return area && (target == area || area->isAncestorOf(target));
}

} // namespace

CropProportionsPopover::CropProportionsPopover(const QStringList& titles,
                                               std::function<void(int)> chosen, QObject* parent)
    : QObject(parent), chosen_(std::move(chosen))
{
    // The window is made without a parent and handed to the controller. After that, window()
    // reaches it only through controller_.
    auto* window = new TLPopoverWindow;
    window->setObjectName(QStringLiteral("cropProportionsPopoverWindow"));
    // Building the content here connects every cell to this object before the window is first
    // shown.
    window->setContentView(makeContent(titles));
    window->setBorderColor(QColor::fromRgbF(kBorderGrey, kBorderGrey, kBorderGrey, 1.0f));
    window->setBorderWidth(kBorderWidth);
    window->setArrowWidth(kArrowWidth);
    window->setArrowHeight(kArrowHeight);
    window->setPopoverPosition(kPopoverPosition);
    controller_ = std::make_unique<TLPopoverWindowController>(window);
}

CropProportionsPopover::~CropProportionsPopover()
{
    // Closing is not required before destruction, so the watchers are dropped here in case the
    // popover is still open.
    removeMonitors();
}

QWidget* CropProportionsPopover::makeContent(const QStringList& titles)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cropProportionsMatrix"));
    const int rows = int(titles.size());
    content->resize(kCellWidth + 2 * kCellMargin,
                    rows * (kCellHeight + kCellGap) - kCellGap + 2 * kCellMargin);
    for (int index = 0; index < rows; ++index) {
        const QRect frame(kCellMargin, kCellMargin + index * (kCellHeight + kCellGap), kCellWidth,
                          kCellHeight);
        TLButton* cell = PaletteControls::textButton(
            content, frame, QStringLiteral("cropProportionCell%1").arg(index), titles[index]);
        // index is captured by value, so each cell reports its own row. Because this object is the
        // context, the connection ends when the popover is destroyed.
        connect(cell, &TLButton::clicked, this, [this, index] { cellClicked(index); });
        // cells_ follows the order of titles, so the index checked by checkCell and the index
        // passed to chosen_ name the same proportion.
        cells_.emplace_back(cell);
    }
    return content;
}

TLPopoverWindow* CropProportionsPopover::window() const
{
    return controller_->popoverWindow();
}

bool CropProportionsPopover::isOpen() const
{
    const TLPopoverWindow* popover = window();
    // A null window counts as closed.
    return popover && popover->isVisible();
}

void CropProportionsPopover::toggle(QWidget* anchor, int selectedIndex)
{
    // On an open popover, toggle closes it whatever anchor is given. On a closed popover, a null
    // anchor does nothing.
    if (isOpen()) {
        close();
        return;
    }
    if (!anchor)
        return;
    anchor_ = anchor;
    // The watchers go in before the window is shown, so the first press outside already closes it.
    installMonitors();
    // An index outside the cells, such as -1, leaves every cell unchecked.
    checkCell(selectedIndex);
    controller_->displayPopoverInWindow(anchor->window(), topCentreInWindow(*anchor), false);
}

void CropProportionsPopover::close()
{
    // removeMonitors returns early when nothing is installed, so closing an already closed popover
    // does no harm.
    removeMonitors();
    controller_->closePopover();
}

void CropProportionsPopover::moveTo(QWidget* anchor)
{
    if (isOpen() && anchor)
        controller_->movePopoverToPoint(topCentreInWindow(*anchor));
}

void CropProportionsPopover::checkCell(int index)
{
    for (std::size_t cell = 0; cell < cells_.size(); ++cell) {
        if (cells_[cell])
            cells_[cell]->setState(int(cell) == index ? 1 : 0);
    }
}

void CropProportionsPopover::cellClicked(int index)
{
    // The popover closes before the callback runs, so the callback sees isOpen() false and may
    // open it again.
    close();
    if (chosen_)
        chosen_(index);
}

void CropProportionsPopover::installMonitors()
{
    // The guard keeps the state connection single; a second connect would run close twice for
    // every state change.
    if (monitoring_)
        return;
    monitoring_ = true;
    qApp->installEventFilter(this);
    inactivityMonitor_ = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                 [this](Qt::ApplicationState state) {
                                     // Any state other than active, such as inactive or hidden,
                                     // closes the popover.
                                     if (state != Qt::ApplicationActive)
                                         close();
                                 });
}

void CropProportionsPopover::removeMonitors()
{
    if (!monitoring_)
        return;
    monitoring_ = false;
    qApp->removeEventFilter(this);
    disconnect(inactivityMonitor_);
}

bool CropProportionsPopover::eventFilter(QObject* watched, QEvent* event)
{
    // Only left presses are checked; every other event or button passes untouched.
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // Presses inside the popover reach its cells, and a press on its own button toggles it there;
    // any other press closes it and goes on to do its normal work.
    auto* target = qobject_cast<QWidget*>(watched);
    // A press on the anchor is left to the anchor's own click, which toggles the popover. Closing
    // here on the press would let that click open it again.
    if (!target || isInside(target, window()) || isInside(target, anchor_))
        return false;
    close();
    // The filter never eats the press; it closes the popover and lets the click go on.
    return false;
}
