// The main window's views, as its nib would hold them: the window, the top bar with its buttons,
// the crop view, the start panel and the small progress cover, and their layout when the window
// changes size. Frames are written y-up, as the design measures them, and placed through YFlip.
#include "app/VanteloViewController.h"

#include "app/WindowFrameAutosave.h"
#include "app/imageview/TLImageView.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDropView.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLDisablingView.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QEvent>
#include <QLabel>
#include <QWheelEvent>

namespace {

// The window's first size, before a saved frame replaces it.
constexpr QSize kInitialWindowSize(1200, 780);
// Lower bound for resizing, applied before the frame autosave is attached; layoutTopBar places its
// three button groups from the bar's width, whatever that width is.
constexpr QSize kMinimumWindowSize(900, 600);

// Top bar: the row of buttons (y-up within the 69-point bar), and the room the window's own
// buttons take at the left.
constexpr double kTopBarButtonY = 10.0;
// Every top-bar button is made this tall: makeTopBarButton, makeZoomButton, the share slot and the
// plug-in buttons all take it, and layoutTopBar reapplies it to every frame it places.
constexpr double kTopBarButtonHeight = 26.0;
// Where the left-hand group starts, counted from the bar's left edge.
constexpr double kTopBarLeftInset = 16.0;
// Room left between the right-hand group and the bar's right edge.
constexpr double kTopBarRightInset = 12.0;
// Space between neighbouring buttons in each group, and between the plug-in Cancel and OK buttons
// inside the share slot.
constexpr double kTopBarGap = 6.0;
// Width of the erase, retouch, adjust, crop, compare and full-screen buttons, and of the share
// button inside its slot.
constexpr int kModeButtonWidth = 86;
constexpr int kSmallButtonWidth = 64;
constexpr int kZoomButtonWidth = 30;
constexpr int kCompareButtonWidth = 110;
// The slot of the share button, which the plug-in mode's Cancel and OK take over.
constexpr int kHostSlotWidth = 2 * kSmallButtonWidth + int(kTopBarGap);

// Start panel: the backing box, centred, and the controls inside it (y-up in the box).
constexpr geo::Size kSplashBoxSize{520.0, 300.0};
// Spans the box's full 520-point width, so the horizontally centred hint is centred in the box.
const geo::Rect kSplashHintFrame{0.0, 255.0, 520.0, 28.0};
const geo::Rect kRecentsImageFrame{50.0, 88.0, 160.0, 160.0};
const geo::Rect kOpenRecentFrame{45.0, 43.0, 170.0, 32.0};
const geo::Rect kOpenImageFrame{305.0, 43.0, 170.0, 32.0};
// Starts at the box's left edge and is 508 of the box's 520 points wide, so the right-aligned text
// stops 12 points short of the box's right edge.
const geo::Rect kVersionLabelFrame{0.0, 8.0, 508.0, 18.0};

// The small progress spinner's size.
constexpr int kSmallSpinnerSize = 32;

// The common start for every button in this file: a three-part skin image and a title given as a
// key. Callers then set the name, size, tag and action.
TLButton* makeButton(QWidget* parent, const QString& titleKey, const QString& skin)
{
    auto* button = new TLButton(parent);
    button->setThreePartImageName(skin);
    button->setTitle(titleKey);
    return button;
}

// Skips a null widget. Otherwise it hands the y-up design frame to geo::setFrame, which places the
// widget in its parent.
void placeY(QWidget* widget, const geo::Rect& frame)
{
    if (widget)
        geo::setFrame(*widget, frame);
}

} // namespace

// Builds the view tree once. The window has to exist first, because contentView() returns null
// until window_ is set, and the responder view, start panel and progress cover are all parented to
// it.
void VanteloViewController::loadViews()
{
    window_ = std::make_unique<TLWindow>();
    window_->setWindowTitle(QStringLiteral("Quorvel"));
    // The first size is set before the autosave is made, so a saved frame read through defaults_
    // can replace it.
    window_->resize(kInitialWindowSize);
    window_->setMinimumSize(kMinimumWindowSize);
    frameAutosave_ = new WindowFrameAutosave(*window_, defaults_);

    QWidget* content = contentView();
    // From now on this filter sends wheel events on the content to scrollWheel and its resizes to
    // layoutContentView.
    content->installEventFilter(this);
    responderView_ = new TLImageView(content);
    responderView_->setObjectName(QStringLiteral("responderView"));
    // Sized once here; after that, layoutContentView keeps it matched to the content on each
    // resize.
    responderView_->resize(content->size());

    makeTopBar();
    makeStartPanel();
    makeSmallProgressView();
}

// Makes the bar without a parent and only sizes its buttons: layoutTopBar places them each time
// the bar resizes. The bar itself follows its parent's size through eventFilter. topBarView_ must
// exist before the zoom buttons are made, because makeZoomButton parents them to it.
void VanteloViewController::makeTopBar()
{
    topBarView_ = new TLDisablingView;
    topBarView_->setObjectName(QStringLiteral("topBarView"));
    topBarView_->setDisablingAlpha(0.5);
    // The filter lays the bar out on its own resizes (see eventFilter).
    topBarView_->installEventFilter(this);

    undoButton_ = makeTopBarButton(topBarView_, QStringLiteral("Undo"), kSmallButtonWidth);
    redoButton_ = makeTopBarButton(topBarView_, QStringLiteral("Redo"), kSmallButtonWidth);
    moveImageButton_ = makeTopBarButton(topBarView_, QStringLiteral("Hand"), kSmallButtonWidth);
    zoomInButton_ = makeZoomButton(QStringLiteral("Zoom In"), QStringLiteral("zoom_in"),
                                   &VanteloViewController::zoomInClick);
    zoomOutButton_ = makeZoomButton(QStringLiteral("Zoom Out"), QStringLiteral("zoom_out"),
                                    &VanteloViewController::zoomOutClick);
    actualSizeButton_ = makeZoomButton(QStringLiteral("Actual Size"), QStringLiteral("zoom_actual"),
                                       &VanteloViewController::zoomToActualSizeClick);
    fitToScreenButton_ = makeZoomButton(QStringLiteral("Zoom to Fit"), QStringLiteral("zoom_fit"),
                                        &VanteloViewController::zoomToFitClick);
    eraseButton_ = makeTopBarButton(topBarView_, QStringLiteral("Erase"), kModeButtonWidth);
    retouchButton_ = makeTopBarButton(topBarView_, QStringLiteral("Retouch"), kModeButtonWidth);
    adjustButton_ = makeTopBarButton(topBarView_, QStringLiteral("Adjust"), kModeButtonWidth);
    cropModeButton_ = makeTopBarButton(topBarView_, QStringLiteral("Crop"), kModeButtonWidth);
    advancedCompareButton_ =
        makeTopBarButton(topBarView_, QStringLiteral("Compare"), kModeButtonWidth);
    compareButton_ =
        makeTopBarButton(topBarView_, QStringLiteral("Before & After"), kCompareButtonWidth);
    frameButton_ = makeTopBarButton(topBarView_, QStringLiteral("Frame"), kSmallButtonWidth);
    fullScreenButton_ =
        makeTopBarButton(topBarView_, QStringLiteral("Full Screen"), kModeButtonWidth);
    // The mode buttons are keyed 0 erase, 1 retouch, 2 adjust in their radio group.
    const QList<TLButton*> modes = {eraseButton_, retouchButton_, adjustButton_};
    // Each tag is the list index, so the list order erase, retouch, adjust must match modeForTag:
    // 1 is retouch, 2 is adjust, and any other tag reads as erase.
    for (int tag = 0; tag < modes.size(); ++tag) {
        modes[tag]->setButtonType(TLButton::ButtonType::Toggle);
        modes[tag]->setTag(tag);
    }
    for (TLButton* toggle :
         {cropModeButton_.data(), advancedCompareButton_.data(), moveImageButton_.data()})
        toggle->setButtonType(TLButton::ButtonType::Toggle);

    hidingView_ = new QWidget(topBarView_);
    hidingView_->setObjectName(QStringLiteral("hidingView"));
    // The slot is 2 × 64 + 6 = 134 points wide. The 86-point share button sits at x = 134 − 86 =
    // 48, flush with the slot's right edge.
    hidingView_->resize(kHostSlotWidth, int(kTopBarButtonHeight));
    TLButton* share = makeButton(hidingView_, QStringLiteral("Share"), QStringLiteral("button"));
    share->setObjectName(QStringLiteral("shareButton"));
    share->setGeometry(kHostSlotWidth - kModeButtonWidth, 0, kModeButtonWidth,
                       int(kTopBarButtonHeight));
    shareButton_ = share;

    // Cancel takes 0..64 and OK takes 70..134, so the pair fills exactly the 134-point share slot.
    // layoutTopBar copies the slot's geometry onto this view.
    pluginsView_ = new QWidget(topBarView_);
    pluginsView_->setObjectName(QStringLiteral("pluginsView"));
    TLButton* cancel = makeButton(pluginsView_, QStringLiteral("Cancel"), QStringLiteral("button"));
    cancel->setObjectName(QStringLiteral("pluginCancelButton"));
    cancel->setGeometry(0, 0, kSmallButtonWidth, int(kTopBarButtonHeight));
    connect(cancel, &TLButton::clicked, this, [this] { onCancel(); });
    TLButton* ok = makeButton(pluginsView_, QStringLiteral("OK"), QStringLiteral("button"));
    ok->setObjectName(QStringLiteral("pluginOkButton"));
    ok->setGeometry(kSmallButtonWidth + int(kTopBarGap), 0, kSmallButtonWidth,
                    int(kTopBarButtonHeight));
    connect(ok, &TLButton::clicked, this, [this] { onOk(); });

    // Commands whose code is not part of the window yet stay disabled.
    for (TLButton* button :
         {moveImageButton_.data(), eraseButton_.data(), retouchButton_.data(), adjustButton_.data(),
          cropModeButton_.data(), advancedCompareButton_.data(), compareButton_.data(),
          frameButton_.data(), fullScreenButton_.data()})
        button->setEnabled(false);
    // Button actions are wired after the disabling loop; a disabled button does not fire until
    // validateModeButtons or other validation code enables it.
    connect(eraseButton_, &TLButton::clicked, this, [this] { eraseButtonClick(); });
    connect(retouchButton_, &TLButton::clicked, this, [this] { retouchButtonClick(); });
    connect(adjustButton_, &TLButton::clicked, this, [this] { adjustButtonClick(); });
    connect(compareButton_, &TLButton::clicked, this, [this] { buttonCompareClick(); });
    connect(fullScreenButton_, &TLButton::clicked, this, [this] { enterFullScreenMode(); });
    connect(undoButton_, &TLButton::clicked, this, [this] { buttonUndoClick(); });
    connect(redoButton_, &TLButton::clicked, this, [this] { buttonRedoClick(); });
    connect(moveImageButton_, &TLButton::clicked, this, [this] { moveImageButtonClick(); });
}

TLButton* VanteloViewController::makeZoomButton(const QString& nameKey, const QString& icon,
                                                void (VanteloViewController::*action)())
{
    // Icon-only button: the title is empty, and the key is used as the object name and, through
    // tr_key, as the localised tooltip.
    TLButton* button = makeButton(topBarView_, QString(), QStringLiteral("button"));
    button->setObjectName(nameKey);
    button->setIconImageName(icon);
    button->setToolTip(tr_key(nameKey));
    button->resize(kZoomButtonWidth, int(kTopBarButtonHeight));
    // Enabled by the tool that is live (validateResizebleButtons).
    button->setEnabled(false);
    // Connects clicked straight to the given member function, so each zoom button calls its action
    // on the controller with no wrapper.
    connect(button, &TLButton::clicked, this, action);
    return button;
}

// The untranslated title key also becomes the object name, so the button can be found by its
// English title.
TLButton* VanteloViewController::makeTopBarButton(QWidget* parent, const QString& titleKey,
                                                  int width)
{
    TLButton* button = makeButton(parent, titleKey, QStringLiteral("button"));
    button->setObjectName(titleKey);
    button->resize(width, int(kTopBarButtonHeight));
    return button;
}

// Builds the panel hidden. layoutStartPanel later stretches it over the content view and centres
// the fixed 520 × 300 box in it. The drop view fills the box, and every control sits inside it.
void VanteloViewController::makeStartPanel()
{
    splashView_ = new QKView(contentView());
    splashView_->setObjectName(QStringLiteral("splashView"));
    splashView_->hide();
    splashViewBackground_ = new QKView(splashView_);
    splashViewBackground_->resize(int(kSplashBoxSize.width), int(kSplashBoxSize.height));
    splashViewContent_ = new QKDropView(splashViewBackground_);
    splashViewContent_->setObjectName(QStringLiteral("splashViewContent"));
    splashViewContent_->setGeometry(splashViewBackground_->rect());

    auto* hint = new TLAttributedTextField(splashViewContent_);
    hint->setFont(SkinFont::font(16, QFont::DemiBold));
    hint->setAlignment(Qt::AlignHCenter);
    placeY(hint, kSplashHintFrame);
    hint->setRawStringValue(QStringLiteral("Drop a photo here"));
    // Called last, once font, alignment, frame and text are set, in the same order a nib load
    // would follow.
    hint->awakeFromNib();

    recentsButtonImageView_ = new QLabel(splashViewContent_);
    recentsButtonImageView_->setObjectName(QStringLiteral("recentsButtonImageView"));
    recentsButtonImageView_->setAlignment(Qt::AlignCenter);
    placeY(recentsButtonImageView_, kRecentsImageFrame);

    splashOpenRecentButton_ =
        makeButton(splashViewContent_, QStringLiteral("Open Recent"), QStringLiteral("button"));
    splashOpenRecentButton_->setObjectName(QStringLiteral("splashOpenRecentButton"));
    placeY(splashOpenRecentButton_, kOpenRecentFrame);
    connect(splashOpenRecentButton_, &TLButton::clicked, this,
            [this] { openRecentFromSplashClick(); });

    splashOpenImageButton_ =
        makeButton(splashViewContent_, QStringLiteral("Open Image..."), QStringLiteral("button"));
    splashOpenImageButton_->setObjectName(QStringLiteral("splashOpenImageButton"));
    // The open-image frame is stored in splashOpenImageFrame_ as well as applied.
    splashOpenImageFrame_ = kOpenImageFrame;
    placeY(splashOpenImageButton_, kOpenImageFrame);
    connect(splashOpenImageButton_, &TLButton::clicked, this,
            [this] { openImageFromSplashClick(); });

    // Only font, alignment and frame are set here; the label gets no text in this file.
    versionLabel_ = new TLAttributedTextField(splashViewContent_);
    versionLabel_->setObjectName(QStringLiteral("versionLabel"));
    versionLabel_->setFont(SkinFont::font(10));
    versionLabel_->setAlignment(Qt::AlignRight);
    placeY(versionLabel_, kVersionLabelFrame);
}

// A black cover at alpha 64 of 255, hidden at first. layoutContentView stretches it over the
// content and centres the 32-point spinner in it.
void VanteloViewController::makeSmallProgressView()
{
    smallProgressView_ = new QKView(contentView());
    smallProgressView_->setObjectName(QStringLiteral("smallProgressView"));
    smallProgressView_->setBackgroundColor(QColor(0, 0, 0, 64));
    smallProgressView_->hide();
    effectCenterProgress_ = new IndeterminateProgressControl(smallProgressView_);
    effectCenterProgress_->setObjectName(QStringLiteral("effectCenterProgress"));
    effectCenterProgress_->resize(kSmallSpinnerSize, kSmallSpinnerSize);
}

// Returns null until loadViews has created window_.
QWidget* VanteloViewController::contentView() const
{
    return window_ ? window_->contentView() : nullptr;
}

// Only wheel events on the content are consumed (returning true). Resizes are handled and then
// passed on to QObject::eventFilter, which does not stop them, so the watched widgets still
// receive them.
bool VanteloViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == contentView()) {
        // A wheel over the window's background moves whichever view is live.
        scrollWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == contentView())
            layoutContentView();
        else if (watched == topBarView_)
            layoutTopBar();
        else if (topBarView_ && watched == topBarView_->parent())
            topBarView_->setGeometry(topBarView_->parentWidget()->rect());
    }
    return QObject::eventFilter(watched, event);
}

// Lays out three groups. The left group runs rightward from the 16-point inset: undo at 16, redo
// at 86, hand at 156, then the four 30-point zoom buttons at 226, 262, 298 and 334.
void VanteloViewController::layoutTopBar()
{
    if (!topBarView_)
        return;
    const double width = topBarView_->width();
    double left = kTopBarLeftInset;
    for (TLButton* button :
         {undoButton_.data(), redoButton_.data(), moveImageButton_.data(), zoomInButton_.data(),
          zoomOutButton_.data(), actualSizeButton_.data(), fitToScreenButton_.data()}) {
        placeY(button, {left, kTopBarButtonY, double(button->width()), kTopBarButtonHeight});
        left += button->width() + kTopBarGap;
    }
    const QList<TLButton*> centred = {eraseButton_, retouchButton_, adjustButton_, cropModeButton_};
    // Starting at −6 means n buttons add only n − 1 gaps. For four 86-point buttons: −6 + 4 × (86
    // + 6) = 362.
    double centreWidth = -kTopBarGap;
    for (TLButton* button : centred)
        centreWidth += button->width() + kTopBarGap;
    // Centres the mode group on the whole bar, not on the space between the side groups. At a
    // width of 1200: round((1200 − 362) / 2) = 419.
    double x = std::round((width - centreWidth) / 2);
    for (TLButton* button : centred) {
        placeY(button, {x, kTopBarButtonY, double(button->width()), kTopBarButtonHeight});
        x += button->width() + kTopBarGap;
    }
    // The right group is placed leftward from width − 12, in list order. At a width of 1200: full
    // screen at 1102, the share slot at 962, frame at 892, compare at 800, and before-and-after at
    // 684.
    double right = width - kTopBarRightInset;
    for (QWidget* view :
         {static_cast<QWidget*>(fullScreenButton_), static_cast<QWidget*>(hidingView_),
          static_cast<QWidget*>(frameButton_), static_cast<QWidget*>(advancedCompareButton_),
          static_cast<QWidget*>(compareButton_)}) {
        // The share slot keeps its place while the plug-in buttons stand in it.
        if (!view || (view->isHidden() && view != hidingView_))
            continue;
        // Step back by the view's own width before placing it, so its right edge lands on the
        // current cursor; the gap is taken afterwards.
        right -= view->width();
        placeY(view, {right, kTopBarButtonY, double(view->width()), kTopBarButtonHeight});
        right -= kTopBarGap;
    }
    // The plug-in buttons take over the share slot's current frame, so both views always sit in
    // the same place.
    if (pluginsView_ && hidingView_)
        pluginsView_->setGeometry(hidingView_->geometry());
}

// Applies the content's size to each view that exists. The start panel is laid out last.
void VanteloViewController::layoutContentView()
{
    QWidget* content = contentView();
    if (!content)
        return;
    const QRect bounds = content->rect();
    if (backgroundView_)
        backgroundView_->setGeometry(bounds);
    if (shadowLeftView_)
        placeY(shadowLeftView_,
               {0.0, 0.0, double(shadowLeftView_->width()), double(bounds.height())});
    // The right shadow keeps its own width and is pinned so that its right edge meets the
    // content's right edge.
    if (shadowRightView_)
        placeY(shadowRightView_, {double(bounds.width() - shadowRightView_->width()), 0.0,
                                  double(shadowRightView_->width()), double(bounds.height())});
    if (responderView_) {
        responderView_->resize(bounds.width(), bounds.height());
        // The crop toolbar is laid out only after the responder view has its new size.
        layoutCropToolbar();
    }
    if (painterTools_) {
        painterTools_->layoutPainter();
        // On each content resize while the painter tool is live, the canvas is zoomed to fit
        // again.
        if (CIZuradEriraView* canvas = tool_ == kPainterTool ? painterView() : nullptr)
            canvas->zoom().zoomToFitRect({}, false);
    }
    if (smallProgressView_) {
        smallProgressView_->setGeometry(bounds);
        // Centres the spinner with integer division. For a 1200 × 780 content: ((1200 − 32) / 2,
        // (780 − 32) / 2) = (584, 374).
        effectCenterProgress_->move((bounds.width() - kSmallSpinnerSize) / 2,
                                    (bounds.height() - kSmallSpinnerSize) / 2);
    }
    layoutStartPanel();
}

// Returns early before the window or panel exist, so calling it from layoutContentView is
// harmless.
void VanteloViewController::layoutStartPanel()
{
    if (!splashView_ || !contentView())
        return;
    splashView_->setGeometry(contentView()->rect());
    const QSize box = splashViewBackground_->size();
    // For a 1200 × 780 content, the 520 × 300 box lands at (340, 240).
    splashViewBackground_->move((splashView_->width() - box.width()) / 2,
                                (splashView_->height() - box.height()) / 2);
}
