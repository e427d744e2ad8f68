#pragma once
// The owner of one auxiliary window (preferences, about, import, ...): it builds the window on
// first use, shows it, and tells its delegate when the window has closed. Subclasses build their
// views in makeWindow(), set them up in windowDidLoad() and say in windowWillClose() what closing
// means for them (most call reportRelease()).
//
// The controller owns its window; the delegate owns the controller and may destroy it when it is
// told to release it.
#include "kit/DelegatePointer.h"
#include "kit/services/TLWindowControllerDelegate.h"

#include <QObject>
#include <QWidget>

#include <memory>

class WindowController : public QObject {
    Q_OBJECT
public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    // The window, built on first use.
    QWidget* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    // The window when it is built; nullptr before (nothing is built).
    QWidget* loadedWindow() const { return window_.get(); }
    void showWindow();
    // Hides the window without closing it (no report).
    void orderOut();
    // Closes the window as its close button does.
    void close();

    TLWindowControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLWindowControllerDelegate* delegate) { delegate_ = delegate; }

protected:
    virtual std::unique_ptr<QWidget> makeWindow() = 0;
    virtual void windowDidLoad() {}
    // The window is closing (close button, close()); it hides when this returns.
    virtual void windowWillClose() {}
    // Tells the delegate, on the next turn of the event loop, that the window is done.
    void reportRelease(bool fromModalRepresentation);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> window_;
    DelegatePointer<TLWindowControllerDelegate> delegate_;
};
