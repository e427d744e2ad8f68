#pragma once
// Drives twelve-spoke cells in one column of a table: the column draws every row with the shared
// cell (spinning where the row's value is true), and a repeating timer advances the phase while
// the table's window is visible. Closing the window stops the timer and lets go of the column.
#include "kit/KZIndeterminateProgressIndicatorCell.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <memory>

class KZProgressIndicatorTableColumnController : public QObject {
    Q_OBJECT
public:
    // Installs the cell's drawing for the column of the table.
    KZProgressIndicatorTableColumnController(QTableView* table, int column,
                                             QObject* parent = nullptr);
    ~KZProgressIndicatorTableColumnController() override;

    QTableView* table() const { return table_; }
    int column() const { return column_; }
    KZIndeterminateProgressIndicatorCell* dataCell() const;

    // Starts the timer (period: the cell's animation delay) unless it runs.
    void startAnimation();
    // Stops the timer and draws the column once more.
    void stopAnimation();
    // One step: when the window is visible, the phase moves on by 1/12 and the column redraws.
    void animate();
    void windowWillClose();

    QTimer* heartbeatTimer() const { return heartbeatTimer_.get(); }
    void setHeartbeatTimer(std::unique_ptr<QTimer> timer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTableView> table_;
    int column_;
    QPointer<QWidget> observedWindow_;
    std::unique_ptr<QTimer> heartbeatTimer_;
};
