// The one-time set-up of the main window, once its views exist, in the order the window needs:
// launch arguments, observers, title bar, shadows and background, spinner timer, undo levels,
// settings, menus, and the start panel on the next turn of the event loop.
#include "app/VanteloViewController.h"

#include "app/LaunchDefaults.h"
#include "app/MainMenu.h"
#include "app/WindowFrameAutosave.h"
#include "app/imageview/TLImageView.h"
#include "canvas/CIZuradEriraView.h"
#include "export/TLYouTubeVideoSharedManager.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKView.h"
#include "kit/SkinDrawing.h"
#include "kit/SkinImageView.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLDisablingView.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// Side shadows over the background: their widths in points.
constexpr double kLeftShadowWidth = 491.0;
// The right shadow is placed flush with the content's right edge, at x = width - 803; in a content
// view 1200 points wide it starts at x 397, while the left shadow covers x 0 to 491.
constexpr double kRightShadowWidth = 803.0;
// The menu bar's place in the title bar, right of the window's own buttons.
constexpr int kMenuBarX = 76;
constexpr int kMenuBarHeight = 24;
// Applied in awakeFromNib only when an undo manager exists; without one the limit is never set.
constexpr int kUndoLevels = 10;

// Paints the title bar: the toolbar pattern over the bar and a black line along its bottom edge.
void drawTitleBar(QPainter& painter, bool /*drawsAsMain*/, const QRectF& rect,
                  const QPainterPath& clip)
{
    // Save and restore keep the clip path and fills from leaking into whatever the window paints
    // after the block.
    painter.save();
    painter.setClipPath(clip);
    const QBrush pattern =
        SkinDrawing::patternBrush(QStringLiteral("toolbar_pattern"), rect.bottomLeft());
    // When the skin has no pattern, the bar gets no fill and only the black line below is drawn.
    if (pattern.style() != Qt::NoBrush)
        painter.fillRect(rect, pattern);
    // The line is one point high and lies inside the rect, on its last row, so it stays within the
    // bar's own area.
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1.0, rect.width(), 1.0), Qt::black);
    painter.restore();
}

// The transparent bar and items let the title bar's pattern show through; only the hovered or open
// item gets a solid background.
QString menuBarStyle()
{
    return QStringLiteral("QMenuBar { background: transparent; color: #d9d9d9; }"
                          "QMenuBar::item { padding: 3px 8px; background: transparent; }"
                          "QMenuBar::item:selected { background: #e07a1f; color: black; }");
}

} // namespace

// Runs once: a second call finds window_ set and returns. Views must be loaded before
// awakeFromNib, which reads the content view and window_, and the window delegate is set only
// after set-up has finished.
void VanteloViewController::loadWindow()
{
    if (window_)
        return;
    loadViews();
    awakeFromNib();
    windowDidLoad();
}

void VanteloViewController::showWindow()
{
    loadWindow();
    // Brought back from the dock or taskbar too: another launch asked for it.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void VanteloViewController::windowDidLoad()
{
    window_->setDelegate(this);
}

void VanteloViewController::awakeFromNib()
{
    QWidget* content = contentView();
    // The responder view keeps its width but takes the content view's full height.
    responderView_->resize(responderView_->width(), content->height());
    TLYouTubeVideoSharedManager::sharedManager();
    connect(advancedCompareButton_, &TLButton::toggled, this, [this](bool on) {
        // With no canvas, toggling the compare button does nothing.
        if (CIZuradEriraView* canvas = painterView())
            on ? canvas->showCompareView() : canvas->hideCompareView();
    });
    // The controller must exist before customizeSharingPopoverWindow, which reads its popover
    // window.
    sharingPopoverController_ = std::make_unique<TLPopoverWindowController>(new TLPopoverWindow);
    customizeSharingPopoverWindow();
    setUpTitleBar();
    applyLaunchArguments();
    // The spinner's interval and timeout slot are set here, before theTimer_.start() further down,
    // so the first tick already drives the spinner.
    setUpSpinner();
    registerObservers();
    frameButton_->setEnabled(false);
    responderView_->setDelegate(this);
    // The window manager's full screen serves; the program's own full-screen mode is for systems
    // without one.
    fullScreenButton_->hide();
    frameAutosave_->setFrameAutosaveName(kFrameAutosaveName);
    noteVersion();
    setUpShadowsAndBackground();
    makeInfoView();
    theTimer_.start();
    fullScreen_ = false;
    // tool_ is given the start-up tool first, so setTool(kNoTool) starts from that value rather
    // than from an unset one.
    tool_ = kStartUpTool;
    setTool(kNoTool);
    validateUndoRedoButtonsState();
    _createBackgroundsMenu();
    setUpAuxiliaryWindows();
    if (undoManager_)
        undoManager_->setLevelsOfUndo(kUndoLevels);
    // A crop proportion stored in the defaults does not carry over into a new launch.
    LaunchDefaults::forgetCropProportion(defaults_);
    isLiveResize_ = false;
    cropProportionsPopupActive_ = false;
    insertWelcomeMenuItem();
    // A zero-millisecond call runs only on the next turn of the event loop, after this set-up and
    // the caller's show have finished.
    showSplashCall_.start(std::chrono::milliseconds(0), [this] { _showSplashView(); });
    buttonController_->addButtons({adjustButton_, retouchButton_, eraseButton_});
    registerMenuActions();
    setUpCropCommands();
    setUpSharing();
    window_->setFocus();
}

void VanteloViewController::customizeSharingPopoverWindow()
{
    TLPopoverWindow* popover = sharingPopoverController_->popoverWindow();
    // A mid-grey one-point border and an arrow 18 points wide and 9 high.
    popover->setBorderColor(QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f));
    popover->setBorderWidth(1.0);
    popover->setArrowWidth(18.0);
    popover->setArrowHeight(9.0);
}

void VanteloViewController::setUpTitleBar()
{
    QWidget* titleBar = window_->titleBarView();
    // The top bar is reparented into the title bar and sized to fill it, at the title bar's size
    // at this moment.
    topBarView_->setParent(titleBar);
    topBarView_->setGeometry(titleBar->rect());
    topBarView_->show();
    titleBar->installEventFilter(this);
    window_->setTitleBarDrawingBlock(drawTitleBar);
    MainMenu* menu = context_.mainMenu;
    // Without a main menu or menu bar, only the top bar moves into the title bar.
    if (!menu || !menu->menuBar())
        return;
    // The menu bar sits in the bar beside the window's buttons, above the top bar, so that it
    // stays usable while the top bar is disabled.
    QMenuBar* menuBar = menu->menuBar();
    menuBar->setParent(titleBar);
    menuBar->setStyleSheet(menuBarStyle());
    // The width comes from the bar's size hint as it stands now; the height is fixed at 24.
    menuBar->setGeometry(kMenuBarX, 0, menuBar->sizeHint().width(), kMenuBarHeight);
    menuBar->show();
    menuBar->raise();
}

void VanteloViewController::applyLaunchArguments()
{
    const LaunchArguments arguments = LaunchArguments::parse(context_.arguments);
    if (arguments.pluginMode) {
        pluginMode_ = true;
        if (QAction* install =
                context_.mainMenu ? context_.mainMenu->itemWithTag(MainMenu::kInstallPluginsItemTag)
                                  : nullptr)
            install->setVisible(false);
    }
    // This test is independent of pluginMode: an owner flag alone hides the crop mode button but
    // leaves hidingView_ visible.
    if (arguments.photoshopPluginOwner) {
        cropModeButton_->hide();
        isPhotoshopPlugin_ = true;
    }
    if (pluginMode_) {
        hidingView_->hide();
        pluginsView_->show();
        // The plug-in view takes the hidden view's place exactly, by copying its geometry.
        pluginsView_->setGeometry(hidingView_->geometry());
    } else {
        pluginsView_->hide();
    }
}

void VanteloViewController::setUpSpinner()
{
    KZIndeterminateProgressIndicatorCell& cell = effectCenterProgress_->cell();
    // The cell is reset to a default one first, so settings from an earlier set-up do not carry
    // over.
    cell = KZIndeterminateProgressIndicatorCell();
    cell.setDoubleValue(1.0);
    cell.setColor(QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f));
    cell.setDisplayedWhenStopped(false);
    cell.setSpinning(false);
    // Qt timers keep running while a menu is open or the window is resized, so the spinners turn
    // then too.
    theTimer_.setInterval(static_cast<int>(cell.animationDelay() * 1000.0));
    connect(&theTimer_, &QTimer::timeout, this, [this] { spinnerAnimation(); });
}

void VanteloViewController::registerObservers()
{
    // Each observer passes a null object, so it fires for that name whatever posts it; each
    // closure captures this.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, CanvasNotifications::kDidFinishGenerating, nullptr,
                       [this](const Notification&) { didFinishGeneratingImageInBackround(); });
    center.addObserver(this, kDidUnhideNotification, nullptr,
                       [this](const Notification&) { applicationDidUnhide(); });
    center.addObserver(this, kWillHideNotification, nullptr,
                       [this](const Notification&) { applicationWillHide(); });
    center.addObserver(this, CanvasNotifications::kDisableUndo, nullptr,
                       [this](const Notification&) { disableUNDO(); });
    center.addObserver(this, CanvasNotifications::kEnableUndo, nullptr,
                       [this](const Notification&) { enableUNDO(); });
    center.addObserver(this, CanvasNotifications::kUndoManagerStackChanged, nullptr,
                       [this](const Notification&) { validateUndoRedoButtonsState(); });
    center.addObserver(this, QKView::kCloseCompareIfNeedNotification, nullptr,
                       [this](const Notification&) { closeAdditionalView(); });
}

void VanteloViewController::noteVersion()
{
    LaunchDefaults::noteLaunchedVersion(defaults_, Bundle::shortVersion());
    const QString version = Bundle::shortVersion();
    // Without a version, the label is left empty rather than showing the bare word.
    versionLabel_->setRawStringValue(
        version.isEmpty() ? QString() : tr_key("Version") + QLatin1Char(' ') + version);
    versionLabel_->awakeFromNib();
}

void VanteloViewController::setUpShadowsAndBackground()
{
    QWidget* content = contentView();
    const double width = content->width();
    const double height = content->height();
    shadowLeftView_ = new SkinImageView(SkinImage::named(QStringLiteral("shadow_left")), content);
    geo::setFrame(*shadowLeftView_, {0.0, 0.0, kLeftShadowWidth, height});
    shadowRightView_ = new SkinImageView(SkinImage::named(QStringLiteral("shadow_right")), content);
    geo::setFrame(*shadowRightView_, {width - kRightShadowWidth, 0.0, kRightShadowWidth, height});
    backgroundView_ = new QKView(content);
    backgroundView_->setObjectName(QStringLiteral("backgroundView"));
    backgroundView_->setGeometry(content->rect());
    LaunchDefaults::ensureBackground(defaults_);
    validateBackgroundForIndex();
    // Bottom to top: the background, the shadows over it, then the window's own views.
    for (QWidget* view :
         {static_cast<QWidget*>(shadowRightView_), static_cast<QWidget*>(shadowLeftView_),
          static_cast<QWidget*>(backgroundView_)}) {
        view->show();
        view->lower();
    }
}

void VanteloViewController::insertWelcomeMenuItem()
{
    MainMenu* menu = context_.mainMenu;
    QMenu* help = menu ? MainMenu::submenu(menu->itemWithTag(MainMenu::kHelpMenuTag)) : nullptr;
    // Without a Help submenu, the Welcome item is not added anywhere.
    if (!help)
        return;
    QAction* welcome = menu->makeItem(QStringLiteral("Welcome to Quorvel"),
                                      QStringLiteral("showWelcomeScreen"), {});
    // The item is made with the untranslated title, then shown with the translated title followed
    // by an ellipsis.
    welcome->setText(tr_key("Welcome to Quorvel") + QStringLiteral("..."));
    const QList<QAction*> items = help->actions();
    const qsizetype helpItem = items.indexOf(MainMenu::itemWithTag(help, MainMenu::kHelpItemTag));
    // The item goes right after the Help item. With actions [About, Help, separator] it lands
    // before the separator. When Help is last, value() returns null, and insertAction then appends
    // the item. When the Help item is missing, the item is also appended at the end.
    help->insertAction(helpItem >= 0 ? items.value(helpItem + 1) : nullptr, welcome);
}
