// The table column's spinners. The column's item delegate owns the cell and draws it in each row.
#include "kit/KZProgressIndicatorTableColumnController.h"

#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

// Item delegate that keeps the column's single shared cell; the controller reaches it through the
// table's delegate for the column.
class SpinnerColumnDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell whose phase animate advances.
    KZIndeterminateProgressIndicatorCell cell;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Each row has its own spinning state; the phase is shared.
        KZIndeterminateProgressIndicatorCell rowCell = cell;
        // A row whose value does not convert to bool is drawn stopped.
        rowCell.setObjectValue(index.data(Qt::DisplayRole));
        rowCell.drawWithFrame(*painter, option.rect);
    }
};

} // namespace

KZProgressIndicatorTableColumnController::KZProgressIndicatorTableColumnController(
    QTableView* table, int column, QObject* parent)
    : QObject(parent), table_(table), column_(column)
{
    if (!table)
        return;
    // Parented to the controller, so the delegate goes with it.
    table->setItemDelegateForColumn(column, new SpinnerColumnDelegate(this));
    // The filter sits on the table's top-level window so its close reaches eventFilter.
    observedWindow_ = table->window();
    observedWindow_->installEventFilter(this);
}

KZProgressIndicatorTableColumnController::~KZProgressIndicatorTableColumnController()
{
    // The QPointer is null once the window is destroyed, so the filter is removed only from a live
    // window.
    if (observedWindow_)
        observedWindow_->removeEventFilter(this);
    // Stops the timer before it is released.
    setHeartbeatTimer(nullptr);
}

KZIndeterminateProgressIndicatorCell* KZProgressIndicatorTableColumnController::dataCell() const
{
    if (!table_)
        return nullptr;
    // Looked up through the table each time, so a delegate replaced for the column yields null.
    auto* delegate = dynamic_cast<SpinnerColumnDelegate*>(table_->itemDelegateForColumn(column_));
    return delegate ? &delegate->cell : nullptr;
}

void KZProgressIndicatorTableColumnController::startAnimation()
{
    // Repeated starts do not stack timers, and a column without the cell gets none.
    if (heartbeatTimer_ || !dataCell())
        return;
    auto timer = std::make_unique<QTimer>();
    // The default delay of 1/12 second gives an interval of 83 ms.
    timer->setInterval(static_cast<int>(std::lround(dataCell()->animationDelay() * 1000.0)));
    connect(timer.get(), &QTimer::timeout, this,
            &KZProgressIndicatorTableColumnController::animate);
    timer->start();
    setHeartbeatTimer(std::move(timer));
}

void KZProgressIndicatorTableColumnController::stopAnimation()
{
    setHeartbeatTimer(nullptr);
    // One more step after stopping, which moves the phase once and redraws the column if the
    // window is visible.
    animate();
}

void KZProgressIndicatorTableColumnController::animate()
{
    auto* cell = dataCell();
    // While the window is hidden the phase does not move.
    if (!cell || !table_->window()->isVisible())
        return;
    cell->setDoubleValue(std::fmod(cell->doubleValue() + 1.0 / 12.0, 1.0));
    // Only the column's strip of the viewport is repainted, over its full height.
    const int x = table_->columnViewportPosition(column_);
    table_->viewport()->update(
        QRect(x, 0, table_->columnWidth(column_), table_->viewport()->height()));
}

void KZProgressIndicatorTableColumnController::windowWillClose()
{
    setHeartbeatTimer(nullptr);
    // With table_ null, dataCell answers null, so later starts and steps do nothing.
    table_ = nullptr;
}

void KZProgressIndicatorTableColumnController::setHeartbeatTimer(std::unique_ptr<QTimer> timer)
{
    // The old timer is stopped before unique_ptr destroys it on replacement.
    if (heartbeatTimer_)
        heartbeatTimer_->stop();
    heartbeatTimer_ = std::move(timer);
}

bool KZProgressIndicatorTableColumnController::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the close but passes the event on unchanged.
    if (watched == observedWindow_ && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}
