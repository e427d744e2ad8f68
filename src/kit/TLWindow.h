#pragma once
// The main window's class: a frameless window whose title bar is a tall custom area (69 points;
// 50 in full screen) that its owner fills with a top bar (titleBarView) and may paint with its own
// drawing block. The window draws its own close, minimise, zoom and full-screen buttons in the bar,
// moves when the bar is dragged, resizes by its edges, attaches sheets under the bar, forwards
// the key presses and releases no control took to the main window controller, tells its delegate
// of full screen and minimising, and ends text editing when the user clicks elsewhere in it.
//
// The content view fills the window below the title bar. Layout values are the design's, in
// y-up terms, converted once per frame.
#include "kit/SheetHost.h"
#include "kit/TLWindowDelegateProxy.h"
#include "kit/TLWindowWithCustomButtons.h"

#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <memory>

class OWTitlebarContainer;
class QScreen;
class TextEditingClickMonitor;
class TLAttributedTextField;
class TLButton;

class TLWindow : public TLWindowWithCustomButtons, public SheetHost {
    Q_OBJECT
public:
    // Paints the bar instead of the default gradient: whether the window draws as main, the bar's
    // rectangle, and its outline (top corners rounded).
    using TitleBarDrawingBlock =
        std::function<void(QPainter&, bool drawsAsMain, const QRectF&, const QPainterPath&)>;

    // Title bar heights: normal use, full screen, and the platform's own (the height before
    // set-up).
    static constexpr double kTitleBarHeight = 69.0;
    static constexpr double kFullScreenTitleBarHeight = 50.0;
    static constexpr double kStandardTitleBarHeight = 22.0;
    // The platform's own button layout: the close button's x and the distance between buttons.
    static constexpr double kStandardCloseButtonX = 7.0;
    static constexpr double kStandardButtonSeparation = 20.0;
    // Height of the bottom content border, in points.
    static constexpr double kBottomContentBorder = 20.0;

    // A window with the click monitor and the bottom content border.
    explicit TLWindow(QWidget* parent = nullptr);
    // The same window without the click monitor and the border.
    TLWindow(QScreen* screen, QWidget* parent);
    ~TLWindow() override;

    QWidget* titleBarView() const { return titleBarView_; }
    // A different non-null view replaces the current one (which is deleted) and fills the bar.
    void setTitleBarView(QWidget* view);
    OWTitlebarContainer* titleBarContainer() const { return titleBarContainer_; }

    QWidget* contentView() const { return contentView_; }
    // The window takes the view; the old content view is deleted.
    void setContentView(QWidget* view);

    double titleBarHeight() const { return titleBarHeight_; }
    void setTitleBarHeight(double height);
    double trafficLightButtonsLeftMargin() const { return trafficLightButtonsLeftMargin_; }
    void setTrafficLightButtonsLeftMargin(double margin);
    double fullScreenButtonRightMargin() const { return fullScreenButtonRightMargin_; }
    void setFullScreenButtonRightMargin(double margin);
    bool centerFullScreenButton() const { return centerFullScreenButton_; }
    void setCenterFullScreenButton(bool centre);
    bool centerTrafficLightButtons() const { return centerTrafficLightButtons_; }
    void setCenterTrafficLightButtons(bool centre);
    bool showsBaselineSeparator() const { return showsBaselineSeparator_; }
    void setShowsBaselineSeparator(bool shows);
    bool hideTitleBarInFullScreen() const { return hideTitleBarInFullScreen_; }
    void setHideTitleBarInFullScreen(bool hide) { hideTitleBarInFullScreen_ = hide; }
    const TitleBarDrawingBlock& titleBarDrawingBlock() const { return titleBarDrawingBlock_; }
    void setTitleBarDrawingBlock(TitleBarDrawingBlock block);
    TLAttributedTextField* duplicateTitleName() const { return duplicateTitleName_; }

    // The owner's delegate; the window's own proxy stands in front of it.
    TLWindowDelegate* delegate() const { return delegateProxy_->secondaryDelegate(); }
    void setDelegate(TLWindowDelegate* delegate) { delegateProxy_->setSecondaryDelegate(delegate); }
    TLWindowDelegateProxy* delegateProxy() const { return delegateProxy_.get(); }

    QAbstractButton* standardWindowButton(WindowButton kind) const override;
    geo::Rect positionSheet(QWidget* sheet, const geo::Rect& usingRect) override;

    // Full screen begins or ends: the bar shrinks to 50 points and comes back.
    void windowWillEnterFullScreen();
    void windowWillExitFullScreen();

    // Recomputes the bar, the buttons and the content view from the current size.
    void layoutTrafficLightsAndContent();
    // The frames layout gives (y-up, in the window): the bar, and the close button.
    geo::Rect titleBarContainerFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void willEnterFullScreen() override;
    void willExitFullScreen() override;

private:
    void doInitialWindowSetup();
    void createTitlebarView();
    void createFullScreenButton();
    void createTitleLabel();
    void updateTitlebarView();
    void repositionContentView();
    double buttonY(double buttonHeight, bool centred) const;
    using DelegateMessage = void (TLWindowDelegate::*)(QWidget*);
    void tellDelegate(DelegateMessage message);
    // The "did" of a full-screen change, once the window has the size of its new state (resized:
    // called for a resize that came after the change).
    void finishFullScreenChangeIfSized(bool resized);

    double titleBarHeight_ = kStandardTitleBarHeight;
    double cachedTitleBarHeight_ = kStandardTitleBarHeight;
    double trafficLightButtonsLeftMargin_ = kStandardCloseButtonX;
    double fullScreenButtonRightMargin_ = 7.0;
    bool setFullScreenButtonRightMargin_ = false;
    bool centerTrafficLightButtons_ = false;
    bool centerFullScreenButton_ = false;
    bool hideTitleBarInFullScreen_ = true;
    bool showsBaselineSeparator_ = true;
    double bottomContentBorder_ = 0.0;
    TitleBarDrawingBlock titleBarDrawingBlock_;
    std::unique_ptr<TLWindowDelegateProxy> delegateProxy_;
    OWTitlebarContainer* titleBarContainer_ = nullptr;
    QPointer<QWidget> titleBarView_;
    QPointer<QWidget> contentView_;
    TLButton* fullScreenButton_ = nullptr;
    TLAttributedTextField* duplicateTitleName_ = nullptr;
    TextEditingClickMonitor* clickMonitor_ = nullptr;
    DelegateMessage pendingFullScreenDid_ = nullptr;
    bool wasMinimized_ = false;
};
