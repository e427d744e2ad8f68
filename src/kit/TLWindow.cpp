// The custom title-bar window: set-up, layout of the bar, buttons and content, full screen, keys
// and closing. The platform's own title bar measures are fixed values here, since a frameless
// window has none to measure.
#include "kit/TLWindow.h"

#include "kit/OWTitlebarContainer.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLTitlebarView.h"
#include "kit/TLWindowButton.h"
#include "kit/TextEditingClickMonitor.h"
#include "kit/WindowChrome.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/ui/YFlip.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {
// Distance of the buttons below the top of the bar, and the full-screen button's image.
constexpr double kButtonTopGap = 3.0;
const QString kFullScreenImage = QStringLiteral("fullscreen");
// Size of the duplicate title label.
constexpr int kTitleLabelSize = 20;
} // namespace

// Delegates to the screen constructor with no screen, so all of doInitialWindowSetup has run
// before the click monitor and the bottom border are added; the two-argument constructor leaves
// the border at 0.
TLWindow::TLWindow(QWidget* parent) : TLWindow(nullptr, parent)
{
    clickMonitor_ = new TextEditingClickMonitor(this);
    bottomContentBorder_ = kBottomContentBorder;
}

TLWindow::TLWindow(QScreen* screen, QWidget* parent) : TLWindowWithCustomButtons(parent)
{
    if (screen)
        setScreen(screen);
    doInitialWindowSetup();
}

TLWindow::~TLWindow() = default;

void TLWindow::doInitialWindowSetup()
{
    // Set-up runs in two passes: these platform defaults lay the bar out once at 22 points, then
    // the values below replace them. Because setTitleBarHeight returns early on an equal height,
    // starting from 22 is what lets the later call with 69 take effect and also store the cached
    // height.
    showsBaselineSeparator_ = true;
    centerTrafficLightButtons_ = false;
    titleBarHeight_ = cachedTitleBarHeight_ = kStandardTitleBarHeight;
    trafficLightButtonsLeftMargin_ = kStandardCloseButtonX;
    // The proxy reads titleBarHeight_ through this lambda at each call, so sheet placement follows
    // the current height, including the 50-point full-screen one.
    delegateProxy_ = std::make_unique<TLWindowDelegateProxy>([this] { return titleBarHeight_; });
    // With this as context object, the connection ends when the window is destroyed; the
    // application gaining or losing focus re-enables or disables the bar's controls.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this] { updateTitlebarView(); });
    // Order matters: layout returns early without the container, and it reads the full-screen
    // button's size, so both must exist before the layout below.
    createTitlebarView();
    contentView_ = new QWidget(this);
    contentView_->setObjectName(QStringLiteral("contentView"));
    createFullScreenButton();
    layoutTrafficLightsAndContent();
    trafficLightButtonsLeftMargin_ = 7.0;
    fullScreenButtonRightMargin_ = 7.0;
    centerFullScreenButton_ = false;
    hideTitleBarInFullScreen_ = true;
    showsBaselineSeparator_ = false;
    setTitleBarHeight(kTitleBarHeight);
    layoutTrafficLightsAndContent();
}

void TLWindow::createTitlebarView()
{
    titleBarContainer_ = new OWTitlebarContainer(this);
    // Lowered below its siblings so the buttons and the content view stack above the bar.
    titleBarContainer_->lower();
    setTitleBarView(new TLTitlebarView);
}

void TLWindow::createFullScreenButton()
{
    fullScreenButton_ = new TLButton(this);
    fullScreenButton_->setObjectName(QStringLiteral("fullScreenButton"));
    const SkinImage image = SkinImage::named(kFullScreenImage);
    fullScreenButton_->setImage(image);
    // expandedTo keeps the button at least 1×1 even when the image has no size.
    fullScreenButton_->resize(image.size().toSize().expandedTo(QSize(1, 1)));
    fullScreenButton_->initialize();
    // Toggles on the current state only; the full-screen bookkeeping then runs from the state
    // change seen in changeEvent.
    connect(fullScreenButton_, &TLButton::clicked, this, [this] {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    });
}

void TLWindow::createTitleLabel()
{
    // Runs from every layout but builds the label once per title bar view; setTitleBarView clears
    // the pointer, so the next layout builds a new label in the new view.
    if (duplicateTitleName_ || !titleBarView_)
        return;
    // The label shows the title only beside a document-versions button, which this platform has
    // not; it stays hidden.
    duplicateTitleName_ = new TLAttributedTextField(titleBarView_);
    duplicateTitleName_->setObjectName(QStringLiteral("duplicateTitleName"));
    duplicateTitleName_->resize(kTitleLabelSize, kTitleLabelSize);
    duplicateTitleName_->setNoNeedShadow(true);
    duplicateTitleName_->hide();
}

void TLWindow::setTitleBarView(QWidget* view)
{
    // Null or the same view is ignored, so the view being installed is never the one deleted.
    if (!view || view == titleBarView_)
        return;
    // Deleting the old view also deletes the label that is its child, hence the pointer reset
    // next; if the view is already gone, the QPointer is null and the delete does nothing.
    delete titleBarView_.data();
    duplicateTitleName_ = nullptr;
    titleBarView_ = view;
    view->setParent(titleBarContainer_);
    // Takes the container's rectangle as it is now; the label for this view is built at the next
    // layout.
    view->setGeometry(titleBarContainer_->rect());
    view->show();
}

void TLWindow::setContentView(QWidget* view)
{
    if (!view || view == contentView_)
        return;
    // The old content view and all its children are destroyed here, so pointers to them must not
    // be kept.
    delete contentView_.data();
    contentView_ = view;
    view->setParent(this);
    repositionContentView();
    view->show();
    // The new view was added last and so stacks above the bar; raising the container puts the bar
    // back on top, and the layout below re-raises the buttons over it.
    titleBarContainer_->raise();
    layoutTrafficLightsAndContent();
}

void TLWindow::setTitleBarHeight(double height)
{
    // An exactly equal height skips layout and repaint.
    if (height == titleBarHeight_)
        return;
    // The cached copy is what leaving full screen restores, so a height set here survives a
    // full-screen round trip.
    titleBarHeight_ = cachedTitleBarHeight_ = height;
    layoutTrafficLightsAndContent();
    if (titleBarView_)
        titleBarView_->update();
}

void TLWindow::setTrafficLightButtonsLeftMargin(double margin)
{
    if (margin == trafficLightButtonsLeftMargin_)
        return;
    trafficLightButtonsLeftMargin_ = margin;
    layoutTrafficLightsAndContent();
}

void TLWindow::setFullScreenButtonRightMargin(double margin)
{
    if (margin == fullScreenButtonRightMargin_)
        return;
    setFullScreenButtonRightMargin_ = true;
    fullScreenButtonRightMargin_ = margin;
    layoutTrafficLightsAndContent();
}

void TLWindow::setCenterFullScreenButton(bool centre)
{
    if (centre == centerFullScreenButton_)
        return;
    centerFullScreenButton_ = centre;
    layoutTrafficLightsAndContent();
}

void TLWindow::setCenterTrafficLightButtons(bool centre)
{
    if (centre == centerTrafficLightButtons_)
        return;
    centerTrafficLightButtons_ = centre;
    layoutTrafficLightsAndContent();
}

void TLWindow::setShowsBaselineSeparator(bool shows)
{
    if (shows == showsBaselineSeparator_)
        return;
    showsBaselineSeparator_ = shows;
    if (titleBarView_)
        titleBarView_->update();
}

void TLWindow::setTitleBarDrawingBlock(TitleBarDrawingBlock block)
{
    titleBarDrawingBlock_ = std::move(block);
    if (titleBarView_)
        titleBarView_->update();
}

QAbstractButton* TLWindow::standardWindowButton(WindowButton kind) const
{
    // Full screen (7) is answered here; kinds 0 to 2 go to the base, and any other kind gets
    // nullptr.
    if (kind == FullScreenButton)
        return fullScreenButton_;
    return TLWindowWithCustomButtons::standardWindowButton(kind);
}

geo::Rect TLWindow::positionSheet(QWidget* sheet, const geo::Rect& usingRect)
{
    // Always answered by the proxy, which hangs the sheet from the bar's bottom edge; the owner's
    // delegate is not asked.
    return delegateProxy_->windowWillPositionSheet(this, sheet, usingRect);
}

geo::Rect TLWindow::titleBarContainerFrame() const
{
    // In y-up terms, the bar takes the top titleBarHeight_ points: a 600-point-tall window with a
    // 69-point bar gives y 531 and height 69, reaching 600.
    return {0.0, height() - titleBarHeight_, double(width()), titleBarHeight_};
}

double TLWindow::buttonY(double buttonHeight, bool centred) const
{
    const geo::Rect container = titleBarContainerFrame();
    // Centred: a 12-point button in that bar gets round(565.5 − 6) = round(559.5) = 560.
    if (centred)
        return std::round(container.midY() - buttonHeight / 2.0);
    // Otherwise the button sits 3 points under the bar's top: 600 − 12 − 3 = 585, so it spans 585
    // to 597.
    return container.maxY() - buttonHeight - kButtonTopGap;
}

void TLWindow::layoutTrafficLightsAndContent()
{
    if (!titleBarContainer_)
        return;
    // Every frame below is built y-up from the window height and converted once by YFlip into Qt
    // coordinates.
    const geo::YFlip flip(height());
    const geo::Rect container = titleBarContainerFrame();
    titleBarContainer_->setGeometry(flip.toQt(container).toRect());
    const double size = TLWindowButton::kSize;
    const double y = buttonY(size, centerTrafficLightButtons_);
    std::array<QRect, 3> frames;
    for (int i = 0; i < 3; ++i) {
        // With the 7-point margin and 20-point separation, the buttons start at x 7, 27 and 47.
        const double x = trafficLightButtonsLeftMargin_ + i * kStandardButtonSeparation;
        frames[i] = flip.toQt(geo::Rect(x, y, size, size)).toRect();
    }
    setButtonFrames(frames);
    const QSizeF fullScreenSize = fullScreenButton_->size();
    // Measured from the right: an 800-point-wide window, a 16-point-wide image and the 7-point
    // margin give x 777.
    const geo::Rect fullScreenFrame(container.size.width - fullScreenSize.width() -
                                        fullScreenButtonRightMargin_,
                                    buttonY(fullScreenSize.height(), centerFullScreenButton_),
                                    fullScreenSize.width(), fullScreenSize.height());
    fullScreenButton_->setGeometry(flip.toQt(fullScreenFrame).toRect());
    fullScreenButton_->raise();
    createTitleLabel();
    repositionContentView();
}

void TLWindow::repositionContentView()
{
    if (!contentView_)
        return;
    // Fills everything under the bar; max clamps the height to zero when the window is shorter
    // than the bar, as with a 40-point window and a 69-point bar.
    const geo::Rect content(0.0, 0.0, double(width()), std::max(0.0, height() - titleBarHeight_));
    contentView_->setGeometry(geo::YFlip(height()).toQt(content).toRect());
    contentView_->update();
}

void TLWindow::updateTitlebarView()
{
    if (!titleBarView_)
        return;
    titleBarView_->update();
    // Controls count as active only while this window is active and the application is in front.
    const bool active =
        isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Only direct children of the bar view are visited; TLButton is tested first, then the
    // standard Qt controls, and labels and other widgets keep their state.
    for (QObject* child : titleBarView_->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (auto* button = qobject_cast<TLButton*>(control))
            button->setEnabled(active);
        else if (qobject_cast<QAbstractButton*>(control) ||
                 qobject_cast<QAbstractSlider*>(control) || qobject_cast<QLineEdit*>(control) ||
                 qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control))
            control->setEnabled(active);
    }
}

void TLWindow::windowWillEnterFullScreen()
{
    // With hiding turned off, the bar keeps its height in full screen.
    if (!hideTitleBarInFullScreen_)
        return;
    // Only the live height changes; cachedTitleBarHeight_ keeps the normal height for the way
    // back.
    titleBarHeight_ = kFullScreenTitleBarHeight;
    layoutTrafficLightsAndContent();
    if (titleBarView_)
        titleBarView_->update();
}

void TLWindow::windowWillExitFullScreen()
{
    if (!hideTitleBarInFullScreen_)
        return;
    titleBarHeight_ = cachedTitleBarHeight_;
    layoutTrafficLightsAndContent();
    if (titleBarView_) {
        titleBarView_->update();
        titleBarView_->show();
    }
}

void TLWindow::willEnterFullScreen()
{
    // The base hides the button group first; then the bar shrinks, and only after that does the
    // delegate hear "will".
    TLWindowWithCustomButtons::willEnterFullScreen();
    windowWillEnterFullScreen();
    // A change that had not finished still gets its end first.
    if (pendingFullScreenDid_)
        tellDelegate(std::exchange(pendingFullScreenDid_, nullptr));
    // Any earlier pending "did" has been flushed above, so the delegate never gets two "will"
    // messages without a "did" between them.
    tellDelegate(&TLWindowDelegate::windowWillEnterFullScreen);
    // The matching "did" waits until the size fits: a later resize sends it, or the zero-delay
    // check below does if the size is already right.
    pendingFullScreenDid_ = &TLWindowDelegate::windowDidEnterFullScreen;
    // The new size may have come before the state (X11 reports them apart).
    QTimer::singleShot(0, this, [this] { finishFullScreenChangeIfSized(false); });
}

void TLWindow::willExitFullScreen()
{
    TLWindowWithCustomButtons::willExitFullScreen();
    windowWillExitFullScreen();
    if (pendingFullScreenDid_)
        tellDelegate(std::exchange(pendingFullScreenDid_, nullptr));
    tellDelegate(&TLWindowDelegate::windowWillExitFullScreen);
    pendingFullScreenDid_ = &TLWindowDelegate::windowDidExitFullScreen;
    // The same zero-delay check as on entering, for a size that arrived before the state.
    QTimer::singleShot(0, this, [this] { finishFullScreenChangeIfSized(false); });
}

void TLWindow::finishFullScreenChangeIfSized(bool resized)
{
    // With nothing pending, an ordinary resize sends nothing.
    if (!pendingFullScreenDid_)
        return;
    // The first resize after the change is the new size; before it, the size may already be
    // the new one.
    const QScreen* shownOn = screen();
    const bool coversScreen = shownOn && size() == shownOn->geometry().size();
    const bool entering = pendingFullScreenDid_ == &TLWindowDelegate::windowDidEnterFullScreen;
    // A resize always finishes; the timer check finishes only when the size already matches, that
    // is, when entering and covering the screen, or when exiting and not covering it. Entering on
    // a 1920×1080 screen while the window is still 1280×800 waits for the resize.
    if (!resized && coversScreen != entering)
        return;
    // exchange clears the pending message before the call, so a resize caused by the delegate
    // cannot send it twice.
    tellDelegate(std::exchange(pendingFullScreenDid_, nullptr));
}

void TLWindow::tellDelegate(DelegateMessage message)
{
    // With no delegate, the message is dropped; these go to the owner's delegate directly, not
    // through the proxy.
    if (TLWindowDelegate* owner = delegate())
        (owner->*message)(this);
}

void TLWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border height is 20 from the one-argument constructor and 0 from the other.
    WindowChrome::paintBackground(painter, rect(), bottomContentBorder_);
}

void TLWindow::resizeEvent(QResizeEvent* event)
{
    // The base runs first, then layout, so windowDidResize sees the new frames; the pending
    // full-screen "did" comes last.
    TLWindowWithCustomButtons::resizeEvent(event);
    layoutTrafficLightsAndContent();
    delegateProxy_->windowDidResize(this);
    finishFullScreenChangeIfSized(true);
}

void TLWindow::changeEvent(QEvent* event)
{
    // The base runs first and may start a full-screen change through willEnterFullScreen or
    // willExitFullScreen.
    TLWindowWithCustomButtons::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        updateTitlebarView();
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Only X11 reports minimising; Wayland never tells a client.
    const bool minimized = windowState() & Qt::WindowMinimized;
    // Only transitions are reported; wasMinimized_ drops repeated state changes.
    if (minimized == wasMinimized_)
        return;
    wasMinimized_ = minimized;
    tellDelegate(minimized ? &TLWindowDelegate::windowDidMiniaturize
                           : &TLWindowDelegate::windowDidDeminiaturize);
}

void TLWindow::keyPressEvent(QKeyEvent* event)
{
    // The base handler runs first; when a main window controller exists, the key goes to it and is
    // accepted, so it does not travel on to the parent.
    TLWindowWithCustomButtons::keyPressEvent(event);
    if (auto* controller = DocumentControllerServices::currentMainWindow()) {
        controller->keyDown(event);
        event->accept();
    }
}

void TLWindow::keyReleaseEvent(QKeyEvent* event)
{
    TLWindowWithCustomButtons::keyReleaseEvent(event);
    if (auto* controller = DocumentControllerServices::currentMainWindow()) {
        controller->keyUp(event);
        event->accept();
    }
}

void TLWindow::closeEvent(QCloseEvent* event)
{
    // The proxy asks the owner's delegate and answers true when there is none; ignoring the event
    // keeps the window open.
    if (!delegateProxy_->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    // windowWillClose comes before the base handling, while the window is still open.
    delegateProxy_->windowWillClose(this);
    TLWindowWithCustomButtons::closeEvent(event);
}
