#pragma once
// Watches for the moments the share popover must close on its own while it is open: a mouse press
// anywhere in the application outside the popover, and the application going inactive (a click
// in another application; X11 lets no program watch those clicks themselves).
//
// Presses are seen through an application event filter that passes every event on unchanged. A
// press on the anchor (the share button) is left to the anchor, whose own click toggles the
// popover. Whether a press is inside is decided by its screen position, so the copies Qt sends
// to the parents of a widget that ignored the press count as the same press.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;

class SharePopoverMonitor : public QObject {
    Q_OBJECT
public:
    SharePopoverMonitor();
    ~SharePopoverMonitor() override;

    // Starts watching; outside runs once, on the first press outside popover and anchor or when
    // the application goes inactive, after the watching has stopped. A running watch is replaced.
    void start(QWidget* popover, QWidget* anchor, std::function<void()> outside);
    void stop();
    bool isWatching() const { return static_cast<bool>(outside_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOn(const QWidget* widget, const QMouseEvent& press) const;
    void applicationStateChanged(Qt::ApplicationState state);
    void fire();

    QPointer<QWidget> popover_;
    QPointer<QWidget> anchor_;
    std::function<void()> outside_;
};
