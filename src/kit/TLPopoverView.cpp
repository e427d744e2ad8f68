// The list popover. The list is a scroll area without scroll bars holding a plain widget with one
// cell per row; every child lets the mouse through, so the popover itself tracks hover, clicks and
// the wheel. Release requests are queued to the next turn of the event loop, so that the delegate
// may delete the popover while the click that caused them is still being delivered.
#include "kit/TLPopoverView.h"

#include "kit/SkinImageView.h"
#include "kit/TLPopoverViewCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/YFlip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The list's shadow: colour, offset to the right and how far it spreads, in points.
const QColor kShadowColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.7f);
constexpr double kShadowOffsetX = 2.0;
constexpr double kShadowBlur = 2.0;
// Width of the list's border line.
constexpr double kBorderWidth = 1.0;

// The list's one-point border over its rounded corners; lets the mouse through.
class ListBorder final : public QWidget {
public:
    explicit ListBorder(QWidget* parent) : QWidget(parent)
    {
        // The border sits above the scroll area but must not take clicks meant for the popover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, kBorderWidth));
        // Inset by half the pen width so the whole line falls inside the widget instead of half of
        // it being clipped at the edges.
        const double inset = kBorderWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                                TLPopoverView::kCornerRadius, TLPopoverView::kCornerRadius);
    }
};

void letMouseThrough(QWidget& widget)
{
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
}

void fillWithListGrey(QWidget& widget)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, TLPopoverViewCell::listGrey());
    widget.setPalette(palette);
}

} // namespace

double TLPopoverView::contentHeight(int rowCount, int rowHeight)
{
    // A negative row count counts as 0 and a row height below 1 as 1; 3 rows of height 20 add 3 *
    // (20 + kIntercellSpacing) between header and bottom margin.
    return kHeaderHeight + std::max(0, rowCount) * (std::max(1, rowHeight) + kIntercellSpacing) +
           kBottomMargin;
}

double TLPopoverView::listHeight(int rowCount, int rowHeight, int maximumHeight)
{
    // The visible height is the content height capped by the maximum, and a negative maximum gives
    // 0.
    return std::min<double>(std::max(0, maximumHeight), contentHeight(rowCount, rowHeight));
}

TLPopoverView::ListGeometry TLPopoverView::listGeometry(geo::Point origin, int rowCount,
                                                        int rowHeight, int width, int maximumHeight)
{
    // Only for small maxima: origin.y drops by kOriginShiftBase minus the maximum, so each point
    // less of maximum lowers the list one more point.
    if (maximumHeight <= kLargestShiftedMaximum)
        origin.y -= kOriginShiftBase - maximumHeight;
    const double height = listHeight(rowCount, rowHeight, maximumHeight);
    // The frame holds the capped height while contentHeight keeps the full one; their difference
    // is how far the list can scroll.
    return {geo::Rect(origin.x, origin.y, std::max(1, width), height),
            contentHeight(rowCount, rowHeight)};
}

TLPopoverView::TLPopoverView(QWidget* parent, const geo::Rect& frame, geo::Point tableViewOrigin)
    : QWidget(parent), tableViewOrigin_(tableViewOrigin)
{
    // With a parent the frame is placed in the parent's coordinates; a top-level popover only
    // takes its size.
    if (parent != nullptr)
        geo::setFrame(*this, frame);
    else
        resize(static_cast<int>(frame.width()), static_cast<int>(frame.height()));
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    // A window resize asks for release through the same queued path as a click.
    NotificationCenter::defaultCenter().addObserver(
        this, kWindowDidResize, nullptr, [this](const Notification&) { clickedAction(); });
}

TLPopoverView::~TLPopoverView() = default;

void TLPopoverView::show()
{
    if (!built_)
        buildList();
    QWidget::show();
    raise();
    setFocus();
    // No move event has arrived yet, so a cursor already over the list at show time is treated as
    // entering it.
    if (isInsideList(mapFromGlobal(QCursor::pos())))
        mouseEntered();
}

void TLPopoverView::buildList()
{
    // Set before the data-source check, so later shows never rebuild, even when the first found no
    // data source.
    built_ = true;
    TLPopoverViewDataSource* source = dataSource_.get();
    if (source == nullptr)
        return;
    titles_ = source->tlPopoverViewTableViewCellsArray();
    rowHeight_ = std::max(1, source->tlPopoverViewTableCellHeight());
    listWidth_ = std::max(1, source->tlPopoverViewTableViewWidth());
    selectedIndex_ = source->tlPopoverViewSelectedCellIndex();
    maxPopoverHeight_ = source->tlPopoverViewMaxPopoverHeight();
    font_ = source->tlPopoverViewFont();
    listGeometry_ =
        listGeometry(tableViewOrigin_, numberOfRows(), rowHeight_, listWidth_, maxPopoverHeight_);

    const QRect frame = listRectInQt().toRect();
    scrollView_ = new QScrollArea(this);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setGeometry(frame);
    // Scroll area and viewport both let the mouse through, so every hover, click and wheel event
    // reaches the popover's own handlers.
    letMouseThrough(*scrollView_);
    letMouseThrough(*scrollView_->viewport());
    fillWithListGrey(*scrollView_->viewport());

    // Created without a parent; setWidget then reparents it into the scroll area, which takes
    // ownership.
    tableView_ = new QWidget();
    letMouseThrough(*tableView_);
    fillWithListGrey(*tableView_);
    tableView_->resize(listWidth_, static_cast<int>(std::ceil(listGeometry_.contentHeight)));
    // Every cell is built up front rather than as rows scroll into view.
    for (int row = 0; row < numberOfRows(); ++row)
        cellForRow(row);
    scrollView_->setWidget(tableView_);

    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, frame.width(), frame.height()), kCornerRadius,
                           kCornerRadius);
    // The mask rounds the scroll area's corners; the separate border is raised above it to draw
    // the outline.
    scrollView_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    border_ = new ListBorder(this);
    border_->setGeometry(frame);
    border_->raise();
    update();
}

TLPopoverViewCell* TLPopoverView::cellForRow(int row)
{
    // Out-of-range rows, or any row before the list is built, give null.
    if (row < 0 || row >= numberOfRows() || !tableView_)
        return nullptr;
    if (auto found = cells_.find(row); found != cells_.end() && found->second)
        return found->second;
    auto* cell =
        new TLPopoverViewCell(titles_[row], font_, QSize(listWidth_, rowHeight_), tableView_);
    // Rows stack in y-down table coordinates: row 2 with height 20 sits at kHeaderHeight + 2 * (20
    // + kIntercellSpacing).
    cell->move(0, static_cast<int>(kHeaderHeight + row * (rowHeight_ + kIntercellSpacing)));
    TLPopoverViewDelegate* delegate = delegate_.get();
    if (delegate != nullptr && delegate->tlPopoverViewHasBottomSeparatorAtIndex(this, row)) {
        const SkinImage stroke = SkinImage::named(QStringLiteral("title_stroke"));
        auto* line = new SkinImageView(stroke, cell->bottomSeparator());
        line->setGeometry(0, 0, cell->bottomSeparator()->width(),
                          static_cast<int>(stroke.size().height()));
    }
    cell->backgroundView()->setBackgroundColor(TLPopoverViewCell::listGrey());
    // The row matching selectedIndex_ is checked and explicitly not highlighted; every other row
    // is only unchecked.
    if (row == selectedIndex_) {
        cell->setSelected(false);
        cell->setChecked(true);
    } else {
        cell->setChecked(false);
    }
    cell->show();
    cells_[row] = cell;
    return cell;
}

QRectF TLPopoverView::listRectInQt() const
{
    return geo::YFlip::inside(*this).toQt(listGeometry_.scrollFrame);
}

bool TLPopoverView::isInsideList(QPointF position) const
{
    return scrollView_ && listRectInQt().contains(position);
}

int TLPopoverView::rowAt(QPointF position) const
{
    if (!isInsideList(position))
        return -1;
    const double scrolled = scrollView_->verticalScrollBar()->value();
    // With a click 50 points below the list top and 30 points scrolled, inTable is 80 -
    // kHeaderHeight; a negative value means the header.
    const double inTable = position.y() - listRectInQt().top() + scrolled - kHeaderHeight;
    if (inTable < 0)
        return -1;
    // The spacing counts with the row above, so a click in a gap picks that row.
    const int row = static_cast<int>(std::floor(inTable / (rowHeight_ + kIntercellSpacing)));
    // The bottom margin below the last row gives -1.
    return row < numberOfRows() ? row : -1;
}

void TLPopoverView::deselectAllCells()
{
    for (auto& [row, cell] : cells_) {
        if (cell)
            cell->deselect();
    }
}

void TLPopoverView::clickedAction()
{
    delayedRelease();
}

void TLPopoverView::delayedRelease()
{
    // Requests made before the queued task runs collapse into one delegate call.
    if (releasePending_)
        return;
    releasePending_ = true;
    // The QPointer catches a popover deleted before the task runs; the flag is cleared before the
    // delegate call so the delegate may delete the popover or ask again.
    const QPointer<TLPopoverView> self(this);
    Dispatch::main().async([self] {
        if (!self)
            return;
        self->releasePending_ = false;
        if (TLPopoverViewDelegate* delegate = self->delegate_.get())
            delegate->tlPopoverViewWantsRelease(self, true);
    });
}

void TLPopoverView::mouseEntered()
{
    mouseInside_ = true;
    setFocus();
}

void TLPopoverView::mouseExited()
{
    mouseInside_ = false;
    // Leaving clears the tracked row and every highlight.
    trackingCellIndex_ = -1;
    deselectAllCells();
}

void TLPopoverView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    trackMouseAt(event->position());
}

void TLPopoverView::trackMouseAt(QPointF position)
{
    // Enter and exit are worked out from the position because the list's children let the mouse
    // through; leaveEvent covers leaving the popover itself.
    const bool inside = isInsideList(position);
    if (inside && !mouseInside_)
        mouseEntered();
    if (!inside) {
        if (mouseInside_)
            mouseExited();
        return;
    }
    const int row = rowAt(position);
    trackingCellIndex_ = row;
    // Over the header or the bottom margin the previous highlight stays.
    if (row < 0)
        return;
    // Clearing first keeps at most one highlighted cell.
    deselectAllCells();
    if (TLPopoverViewCell* cell = cellForRow(row))
        cell->select();
}

void TLPopoverView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (mouseInside_)
        mouseExited();
}

void TLPopoverView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press of any button outside the list asks for release.
    if (!isInsideList(event->position())) {
        delayedRelease();
        return;
    }
    // A press inside the list with any button but the left one is ignored.
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position());
    TLPopoverViewDelegate* delegate = delegate_.get();
    if (row >= 0 && delegate != nullptr)
        delegate->tlPopoverViewDidSelectCellAtIndex(this, row);
    // Release is requested even when the click hit the header, where the delegate hears of no row.
    clickedAction();
}

void TLPopoverView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair already chose and asked for release.
    event->accept();
}

void TLPopoverView::mouseReleaseEvent(QMouseEvent* event)
{
    // Accepted so the release never reaches the parent.
    event->accept();
}

void TLPopoverView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!isInsideList(event->position()) || !scrollView_)
        return;
    QScrollBar* bar = scrollView_->verticalScrollBar();
    const QPoint pixels = event->pixelDelta();
    const int step =
        !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120 * (rowHeight_ + 1);
    bar->setValue(bar->value() - step);
    // Re-tracking updates the highlight under a cursor that stays still while the list moves.
    trackMouseAt(event->position());
}

void TLPopoverView::paintEvent(QPaintEvent*)
{
    // Nothing is painted before the list is built.
    if (!scrollView_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF list = listRectInQt().translated(kShadowOffsetX, 0);
    // A soft shadow: a few rounded rings fading outwards, then the core.
    for (int ring = static_cast<int>(kShadowBlur); ring >= 0; --ring) {
        QColor color = kShadowColor;
        // Ring 2 gets 0.7 / 4 = 0.175 alpha, ring 1 about 0.233 and the core 0.35; drawn from
        // outside in, the overlaps build up towards the centre.
        color.setAlphaF(kShadowColor.alphaF() / (ring + 2));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The radius grows with each ring so the rings stay concentric with the list's corners.
        painter.drawRoundedRect(list.adjusted(-ring, -ring, ring, ring), kCornerRadius + ring,
                                kCornerRadius + ring);
    }
}
