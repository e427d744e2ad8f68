#pragma once
// The drop-down list: a transparent overlay, usually as large as the content it covers, that shows
// at a given point a rounded dark one-column list of titles, with a check mark at the current
// choice and an orange highlight under the mouse. It is fed by its data source and reports to its
// delegate (usually the same object); both are held without ownership and never called once gone.
//
// Lifecycle: construct over a parent, set the data source and delegate, call show() once (it
// builds the list). A choice, a click beside the list and the "kWindowDidResize" notification
// each end in the delegate's tlPopoverViewWantsRelease; the owner then removes the popover. To show
// the list again, make a new popover.
//
// The list is as tall as its rows need (a header strip, each row with its one-point spacing, and a
// bottom margin), up to the data source's maximum, beyond which it scrolls with the wheel; no row
// is ever cut off. Geometry is y-up in the popover's coordinates.
#include "kit/DelegatePointer.h"
#include "kit/TLPopoverViewCell.h"
#include "kit/TLPopoverViewDataSource.h"
#include "kit/TLPopoverViewDelegate.h"
#include "platform/ui/Geometry.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <map>

// Name of the notification that closes open list popovers when the window is resized.
inline const QString kWindowDidResize = QStringLiteral("kWindowDidResize");

class TLPopoverView : public QWidget {
    Q_OBJECT
public:
    // Height of the blank strip above the first row, space between rows, and the margin below the
    // last row (as large as the list's corner radius, so the corners never clip a row).
    static constexpr double kHeaderHeight = 10.0;
    static constexpr double kIntercellSpacing = 1.0;
    static constexpr double kBottomMargin = 10.0;
    static constexpr double kCornerRadius = 10.0;
    // Maxima of this size and below move the list down by (kOriginShiftBase - maximum).
    static constexpr int kLargestShiftedMaximum = 669;
    static constexpr int kOriginShiftBase = 800;

    // Where the list goes and how tall its content is, for rows of rowHeight in a list of width.
    struct ListGeometry {
        geo::Rect scrollFrame; // the visible list, y-up in the popover
        double contentHeight;  // all rows with header and margin
        bool scrolls() const { return contentHeight > scrollFrame.size.height; }
    };
    static ListGeometry listGeometry(geo::Point origin, int rowCount, int rowHeight, int width,
                                     int maximumHeight);
    // The height a list of rowCount rows takes (hosts place the list by it).
    static double listHeight(int rowCount, int rowHeight, int maximumHeight);

    // frame: y-up in parent; tableViewOrigin: the list's bottom-left corner in the popover.
    TLPopoverView(QWidget* parent, const geo::Rect& frame, geo::Point tableViewOrigin);
    ~TLPopoverView() override;

    TLPopoverViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLPopoverViewDataSource* dataSource) { dataSource_ = dataSource; }
    TLPopoverViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLPopoverViewDelegate* delegate) { delegate_ = delegate; }
    geo::Point tableViewOrigin() const { return tableViewOrigin_; }
    void setTableViewOrigin(geo::Point origin) { tableViewOrigin_ = origin; }

    // Builds the list from the data source and shows the popover (once; later calls only show).
    void show();

    // The list's action and the resize observer: asks the delegate for release.
    void clickedAction();
    void deselectAllCells();

    // The row's cell, made on first request; nullptr outside the rows.
    TLPopoverViewCell* cellForRow(int row);
    int numberOfRows() const { return static_cast<int>(titles_.size()); }
    // The row under the mouse, -1 for none.
    int trackingCellIndex() const { return trackingCellIndex_; }
    // The visible list, y-up in the popover; empty before show().
    geo::Rect listFrame() const { return listGeometry_.scrollFrame; }
    QScrollArea* scrollView() const { return scrollView_; }
    QWidget* tableView() const { return tableView_; }
    // The row at a point of the popover (Qt coordinates), -1 for none.
    int rowAt(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildList();
    QRectF listRectInQt() const;
    bool isInsideList(QPointF position) const;
    static double contentHeight(int rowCount, int rowHeight);
    void trackMouseAt(QPointF position);
    void mouseEntered();
    void mouseExited();
    void delayedRelease();

    DelegatePointer<TLPopoverViewDataSource> dataSource_;
    DelegatePointer<TLPopoverViewDelegate> delegate_;
    geo::Point tableViewOrigin_;
    ListGeometry listGeometry_{};
    QStringList titles_;
    int rowHeight_ = 0;
    int listWidth_ = 0;
    int selectedIndex_ = -1;
    int maxPopoverHeight_ = 0;
    QFont font_;
    QPointer<QScrollArea> scrollView_;
    QPointer<QWidget> tableView_;
    QPointer<QWidget> border_;
    std::map<int, QPointer<TLPopoverViewCell>> cells_;
    int trackingCellIndex_ = -1;
    bool built_ = false;
    bool mouseInside_ = false;
    bool releasePending_ = false;
};
