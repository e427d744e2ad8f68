#pragma once
// Runs work once the main window is free for it: no modal window or panel is up (an alert, the
// save question, a file panel, the welcome window) and the window shows no sheet (the progress
// sheet of an opening or a save). Work waits in order; each piece runs on a turn of its own after
// a fresh look, since a piece may put up a sheet of its own (the save question). Nothing polls:
// the waiter watches the widget in the way and looks again when it hides or goes.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

class SheetWaiter : public QObject {
    Q_OBJECT
public:
    // window gives the main window at the moment of looking (nullptr while there is none).
    explicit SheetWaiter(std::function<QWidget*()> window, QObject* parent = nullptr);

    void runWhenFree(std::function<void()> work);
    bool isWaiting() const { return !pending_.empty(); }

    // What is in the way of work on window now: the active modal widget, else the window's
    // sheet; nullptr when nothing is.
    static QWidget* obstacle(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookAgainSoon();
    void look();
    void watch(QWidget* obstacle);
    void stopWatching();

    std::function<QWidget*()> window_;
    std::deque<std::function<void()>> pending_;
    QPointer<QWidget> watched_;
    bool lookScheduled_ = false;
};
