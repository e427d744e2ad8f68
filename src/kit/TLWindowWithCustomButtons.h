#pragma once
// A top-level window without the window manager's frame that shows its own close, minimise and
// zoom buttons (TLWindowButton, TLCloseWindowButton): hovering any of the three turns all three to
// their hover images; the close button shows unsaved changes; the buttons hide in full screen.
// Resize grips stand in for the missing frame. TLWindow places the buttons in its title bar.
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>

class QAbstractButton;
class TLCloseWindowButton;
class TLWindowButton;
class WindowResizeGrips;

class TLWindowWithCustomButtons : public QWidget {
    Q_OBJECT
public:
    // Kinds of window buttons, as the platform numbers them.
    enum WindowButton {
        CloseButton = 0,
        MiniaturizeButton = 1,
        ZoomButton = 2,
        FullScreenButton = 7
    };

    explicit TLWindowWithCustomButtons(QWidget* parent = nullptr);
    ~TLWindowWithCustomButtons() override;

    // The custom close, minimise and zoom buttons; nullptr for other kinds.
    virtual QAbstractButton* standardWindowButton(WindowButton kind) const;
    TLCloseWindowButton* closeButton() const { return closeButton_; }
    TLWindowButton* hideButton() const { return hideButton_; }
    TLWindowButton* zoomButton() const { return zoomButton_; }

    bool isDocumentEdited() const { return isWindowModified(); }
    void setDocumentEdited(bool edited);

    // Places the three buttons (frames in the window's Qt coordinates) and the hover area over
    // their union.
    void setButtonFrames(const std::array<QRect, 3>& closeMinimiseZoom);
    // The hover area: the union of the three buttons' frames.
    QRect buttonTrackingRect() const;

    WindowResizeGrips* resizeGrips() const { return resizeGrips_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Full screen starts or ends; the base hides or shows the three buttons.
    virtual void willEnterFullScreen();
    virtual void willExitFullScreen();
    void setButtonsAlternateState(bool alternate);

private:
    void toggleZoom();

    QWidget* buttonGroup_ = nullptr;
    TLCloseWindowButton* closeButton_ = nullptr;
    TLWindowButton* hideButton_ = nullptr;
    TLWindowButton* zoomButton_ = nullptr;
    WindowResizeGrips* resizeGrips_ = nullptr;
    bool wasFullScreen_ = false;
};
