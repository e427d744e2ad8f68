#pragma once
// The crop strip's proportions popover: a bordered popover window with one checkable cell per
// proportion (cell index = proportion code), shown above the button that opens it. While it is
// open two watchers close it: a click anywhere outside it in the application (an application
// event filter, which lets the click go on to do its normal work) and the application going
// inactive. Both exist only while it is open; every way of closing removes them.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TLButton;
class TLPopoverWindow;
class TLPopoverWindowController;

class CropProportionsPopover : public QObject {
    Q_OBJECT
public:
    // The border grey, border width, arrow size and arrow position of the popover window.
    static constexpr float kBorderGrey = 0.3f;
    static constexpr double kBorderWidth = 1.0;
    static constexpr double kArrowWidth = 18.0;
    static constexpr double kArrowHeight = 9.0;
    static constexpr int kPopoverPosition = 3;

    // titles: one cell each; chosen runs with the index of a clicked cell, after the popover
    // closed.
    CropProportionsPopover(const QStringList& titles, std::function<void(int)> chosen,
                           QObject* parent = nullptr);
    ~CropProportionsPopover() override;

    // The strip's proportions button: closes the open popover, else opens it above anchor with
    // the cell of selectedIndex checked.
    void toggle(QWidget* anchor, int selectedIndex);
    void close();
    bool isOpen() const;
    // While open, moves the arrow to the top centre of anchor (the window was resized).
    void moveTo(QWidget* anchor);
    // Whether the click and inactivity watchers are installed.
    bool hasMonitors() const { return monitoring_; }

    TLPopoverWindow* window() const;
    const std::vector<QPointer<TLButton>>& cells() const { return cells_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeContent(const QStringList& titles);
    void checkCell(int index);
    void cellClicked(int index);
    void installMonitors();
    void removeMonitors();

    std::unique_ptr<TLPopoverWindowController> controller_;
    std::vector<QPointer<TLButton>> cells_;
    QPointer<QWidget> anchor_;
    std::function<void(int)> chosen_;
    bool monitoring_ = false;
    QMetaObject::Connection inactivityMonitor_;
};
