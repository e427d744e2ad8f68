#pragma once
// The main window controller: one per document, made once. It builds the main window (a TLWindow
// with the 69-point title bar holding the top bar), sets it up from the launch arguments and the
// settings, shows the start panel while no photo is open, keeps the window background, and is
// the owner the canvas, the crop view, the kit's dialogs and the drop views call back. It is
// also the delegate of the tool palette, whose every choice it hands on to the canvas, and it
// runs the erase with its progress pane and extra source photos.
//
// The window is built on the first loadWindow() (or showWindow()): its views, then the set-up
// (awakeFromNib), then windowDidLoad. Set the undo manager before that.
//
// Opening, saving and the painter tools are services of their own (services/), installed on the
// controller by the code that provides them; a command whose service is missing is disabled.
//
// Its files: VanteloViewController.cpp (state, owner services), ...Image.cpp (the current photo
// and its installation), ...Tools.cpp (tool switching, zoom, overlays), ...Nib.cpp (the views),
// ...Setup.cpp (the set-up), ...Splash.cpp (the start panel), ...Backgrounds.cpp (window
// backgrounds and their menu), ...Progress.cpp (the erase progress and the small spinner),
// ...Palette.cpp (the palette's calls handed on to the canvas), ...Erase.cpp (the erase and its
// extra source photos), ...Menu.cpp (menu actions).
#include "app/AppContext.h"
#include "app/LaunchArguments.h"
#include "app/MenuActionTarget.h"
#include "app/TLReviewAppViewControllerDelegate.h"
#include "app/erasing/ImagesForErasing.h"
#include "app/imageview/TLImageView.h"
#include "app/imageview/TLImageViewDelegate.h"
#include "app/painter/PaletteParts.h"
#include "app/palette/DrawingToolbarControllerDelegate.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/ProgressViewController.h"
#include "kit/QKDialogDelegate.h"
#include "kit/QKDropView.h"
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "kit/TLWindowDelegate.h"
#include "kit/services/MainWindowServices.h"
#include "kit/services/PasteboardReader.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QBrush>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CIZuradEriraView;
class DocumentSavingService;
class DrawingToolbarController;
class ImageOpeningService;
class MyDocument;
class PainterToolsService;
class QAction;
class QKDialog;
class QMenu;
class QWheelEvent;
class TLButtonController;
class TLPopoverWindow;
class TLPopoverWindowController;
class TLWindow;
class UndoManager;
class UserDefaults;
class WindowFrameAutosave;

class VanteloViewController : public QObject,
                              public CanvasOwner,
                              public MainWindowServices,
                              public PasteboardReader,
                              public TLImageViewDelegate,
                              public TLWindowDelegate,
                              public MenuActionTarget,
                              public QKDialogDelegate,
                              public ProgressViewControllerControllerDelegate,
                              public TLReviewAppViewControllerDelegate,
                              public DrawingToolbarControllerDelegate {
    Q_OBJECT
public:
    // Main window tools.
    // 4 and 6 are requests that never stay while a photo is open (6 is also the start-up value).
    enum Tool { kNoTool = 0, kCropViewTool = 1, kCropTool = 2, kTransientTool = 4, kPainterTool = 5, kStartUpTool = 6 };

    static inline const QString kFrameAutosaveName = QStringLiteral("VanteloSavedFrame");
    static inline const QString kWillHideNotification = QStringLiteral("NSApplicationWillHideNotification");
    static inline const QString kDidUnhideNotification = QStringLiteral("NSApplicationDidUnhideNotification");
    static inline const QString& kValidationMenuItemNotification = CanvasNotifications::kValidationMenuItem;

    VanteloViewController(const AppContext& context, MyDocument& document);
    ~VanteloViewController() override;

    MyDocument& document() const { return document_; }

    // ---- The window
    // Builds the window and runs the set-up, once.
    void loadWindow();
    bool isWindowLoaded() const { return window_ != nullptr; }
    void showWindow();
    // The window; nullptr before it is loaded.
    QWidget* window() const override;
    TLWindow* tlWindow() const { return window_.get(); }
    void windowDidLoad();
    // Asks the document, which closes the window through close() when it may.
    bool windowShouldClose(QWidget* window) override;
    // Closes the window, after which the application ends.
    void close();
    // Whether the window may close now; otherwise the save prompt runs and answers later.
    bool shouldCloseDocument();

    // ---- Services of later parts (the controller owns them)
    void setImageOpening(std::unique_ptr<ImageOpeningService> service);
    ImageOpeningService* imageOpening() const { return imageOpening_.get(); }
    void setDocumentSaving(std::unique_ptr<DocumentSavingService> service);
    void setPainterTools(std::unique_ptr<PainterToolsService> service);
    PainterToolsService* painterTools() const { return painterTools_.get(); }

    // ---- Launch state
    bool isPluginMode() const { return pluginMode_; }
    bool isPhotoshopPlugin() const { return isPhotoshopPlugin_; }

    // ---- Undo
    void setUndoManager(UndoManager* undoManager);
    UndoManager* undoManager() const { return undoManager_; }
    bool isUndoDisabled() const { return isUndoDisabled_; }
    void enableUNDO();
    void disableUNDO();
    void validateUndoRedoButtonsState() override;

    // ---- The current photo
    const Picture& image() const { return image_; }
    bool isPhotoOpen() const { return !image_.isNull(); }
    // The photo as it was opened (after any down-scaling): what revert goes back to.
    const Picture& originalImage() const { return originalImage_; }
    const Picture& imageForCompare() const { return imageForCompare_; }
    // The opened file's image properties as saving writes them back; empty for a pasted photo.
    const QVariantMap& imageProperties() const { return imageProperties_; }
    void setImageProperties(const QVariantMap& properties) { imageProperties_ = properties; }
    QVariantMap sharedImageProperties() const { return imageProperties_; }
    // The opened file's type ("public.jpeg"); empty for a pasted photo.
    const QString& imageUTType() const { return imageUTType_; }
    void setImageUTType(const QString& type) { imageUTType_ = type; }
    // The file of the current photo; empty for a pasted one.
    const QUrl& currentImageURL() const { return currentImageURL_; }
    void setCurrentImageURL(const QUrl& url) { currentImageURL_ = url; }
    // Makes url the current photo's file and notes it among the recent documents.
    void addRecentWithURL(const QUrl& url);
    // Resets the window for a new photo and installs it; a null picture changes nothing.
    void continueOpenImage(const Picture& image);
    // Makes the picture the current image as one undo step, then shows it.
    void _setImage(const Picture& image, bool animated) override;
    // The before picture of compare, as an undo step.
    void setCompareImage(const Picture& image);
    // The picture to print, save or share: the canvas's full-size result when edited, else the
    // current image; null when no photo is open.
    Picture resultImage();
    // Runs block on the main thread with the result image, computed on a worker thread behind
    // the progress sheet.
    void continueWithResultImage(std::function<void(const Picture&)> block);
    // A photo is open and either edited or without its file on disk.
    bool needSaveDocument() const;
    // A file exists at the current photo's path.
    bool getCurrentSaveDestination() const;
    // Offers to save an edited photo, then runs continuation unless the user cancels; without a
    // saving service it runs at once.
    void saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation);

    // ---- Alerts and notices of opening
    // A warning sheet on the window with one button; ended runs when it is dismissed.
    void showAlertSheet(const QString& message, const QString& informative, const QString& button,
                        std::function<void()> ended = {});
    // The alert for an extra source photo that cannot be read.
    void showErrorOpeningFile();
    // Brings the start panel back on the next turn when no photo is open.
    void showSplashViewIfNoPhoto();
    // The in-window notice shown while a large photo is scaled down.
    void showResizingNotice();
    IndeterminateProgressControl* resizeSpinner() const { return resizeSpinner_; }
    // Hides and releases the in-window dialog, unless the erase progress pane is in it.
    void hideCurrentDialog();

    // ---- Tools
    int tool() const { return tool_; }
    void setTool(int tool);
    long currentMainTool() override { return tool_; }
    // Top-bar and palette commands that switch tools.
    void qkToolButtonClick();
    void buttonAdjustClick();
    void drawButtonDidClick();
    // Entering the painter as one step of the undo history, and its inverse.
    void enterToPainter();
    void exitFromPainter();
    // The crop view holds a rotation that has not yet become the current image.
    bool needApplyRotateChanges() const { return needApplyRotateChanges_; }
    void setNeedApplyRotateChanges(bool value) { needApplyRotateChanges_ = value; }
    // Zoom commands: the canvas in the painter, the crop view in the other tools.
    void zoomInClick();
    void zoomOutClick();
    void zoomToActualSizeClick();
    void zoomToFitClick();
    void validateResizebleButtons();
    void moveImageButtonClick();
    void scrollWheel(QWheelEvent* event);
    TLButton* zoomInButton() const { return zoomInButton_; }
    TLButton* zoomOutButton() const { return zoomOutButton_; }
    TLButton* actualSizeButton() const { return actualSizeButton_; }
    TLButton* fitToScreenButton() const { return fitToScreenButton_; }
    TLButton* moveImageButton() const { return moveImageButton_; }

    // ---- Views (the nib's outlets)
    QWidget* contentView() const;
    TLImageView* responderView() const { return responderView_; }
    TLDisablingView* topBarView() const { return topBarView_; }
    QKView* backgroundView() const { return backgroundView_; }
    SkinImageView* shadowLeftView() const { return shadowLeftView_; }
    SkinImageView* shadowRightView() const { return shadowRightView_; }
    TLButton* cropModeButton() const { return cropModeButton_; }
    QWidget* hidingView() const { return hidingView_; }
    QWidget* pluginsView() const { return pluginsView_; }
    TLButton* frameButton() const { return frameButton_; }
    TLButton* fullScreenButton() const { return fullScreenButton_; }
    TLButton* advancedCompareButton() const { return advancedCompareButton_; }
    TLButton* undoButton() const { return undoButton_; }
    TLButton* redoButton() const { return redoButton_; }
    IndeterminateProgressControl* effectCenterProgress() const { return effectCenterProgress_; }
    TLButtonController* buttonController() const { return buttonController_.get(); }
    TLPopoverWindow* sharingPopoverWindow() const;
    // The share popover's border and arrow.
    void customizeSharingPopoverWindow();
    WindowFrameAutosave* frameAutosave() const { return frameAutosave_; }

    // ---- Start panel
    QKView* splashView() const { return splashView_; }
    QKView* splashViewBackground() const { return splashViewBackground_; }
    QKDropView* splashViewContent() const { return splashViewContent_; }
    TLButton* splashOpenImageButton() const { return splashOpenImageButton_; }
    TLButton* splashOpenRecentButton() const { return splashOpenRecentButton_; }
    QLabel* recentsButtonImageView() const { return recentsButtonImageView_; }
    TLAttributedTextField* versionLabel() const { return versionLabel_; }
    // The start panel is up (in the content view, not hidden).
    bool isSplashViewShown() const;
    void _showSplashView();
    void _hideSplashView();
    // Forgets a start panel scheduled to show on the next turn.
    void cancelDelayedSplashView() { showSplashCall_.cancel(); }
    void delayedAlphaAnimation();
    void openImageFromSplashClick();
    void openRecentFromSplashClick();

    // ---- Backgrounds
    static QStringList _backgroundsArray();
    static QBrush getBackgroundColorForIndex(int index);
    int currentBackgroundIndex() const;
    QBrush currentBackgroundColor() const;
    void validateBackgroundForIndex(int index);
    void validateBackgroundForIndex();
    void onBackgroundMenuItemClick(QAction* sender);
    void _createBackgroundsMenu();
    // The background list of the View menu; nullptr without a main menu.
    QMenu* _backgroundMenu() const;

    // ---- Interactions, keys and overlays
    void setDisabledInteractions(bool disabled) override;
    bool isDisabledInteraction() const { return isDisabledInteraction_; }
    void keyDown(QKeyEvent* event) override;
    // Leaves compare and quick help when they show.
    void closeAdditionalView();
    void exitFromCompare();
    void exitFromHelp();
    // Quick help over the content view (made by the help overlay's code); null when none shows.
    QWidget* helpView() const { return helpView_; }
    void showQuickHelp(QWidget* overlay);
    void applicationWillHide();
    void applicationDidUnhide();
    // One step of both spinners.
    void spinnerAnimation();
    QTimer& spinnerTimer() { return theTimer_; }

    // ---- Pasteboard and drops
    static QStringList readableFileTypes();
    static QStringList readablePasteboardTypes();
    bool canReadDataFromPasteboard(const QMimeData& pasteboard) const override;
    void readDataFromPasteboard(const QMimeData& pasteboard) override;
    bool canReadDataFromPasteboard(const QMimeData* data) override;
    void readDataFromPasteboard(const QMimeData* data) override;

    // ---- The canvas's owner
    QObject* ownerObject() override { return this; }
    bool progressIsActive() const override { return progressViewController_ != nullptr; }
    void startProgress() override;
    void stopProgress() override;
    void updateProgress(double percent) override;
    void startSmallProgress() override;
    void stopSmallProgress() override;
    bool isShowedSmallProgress() const;
    void setContinueAfterApplyingBlock(std::function<void()> block) override;
    bool hasContinueAfterApplyingBlock() const { return static_cast<bool>(continueAfterApplyingBlock_); }
    void didFinishGeneratingImageInBackround();
    // Also the palette's Erase; the canvas's retry sends it without a palette.
    void applyEraseDrawingToolbarController(CanvasPalette* palette, int method) override;
    // The undo target of the canvas's mask steps, and every new current image for the canvas.
    void applyMask(const ci::Image& mask) override;
    void applyNewImage(const Picture& image);
    CanvasPalette* drawingToolbar() const override;
    void fastHelpClick(const QVariantList& helps) override;
    bool validateMoveButton() override;
    // The end of the erase progress pane (cancelled: Cancel was pressed) and of the review request.
    void modalViewControllerDidFinish(ProgressViewController* controller, bool isCanceled) override;
    void modalViewControllerDidFinish(QWidget* reviewView, bool isCanceled) override;
    ProgressViewController* progressViewController() const { return progressViewController_.get(); }
    QKDialog* currentDialog() const { return currentDialog_.get(); }
    // The review request overlay while it shows over the content view.
    QWidget* reviewAppViewController() const { return reviewAppViewController_; }
    void setReviewAppViewController(QWidget* reviewView) { reviewAppViewController_ = reviewView; }

    // ---- The tool palette of the current photo (made with the canvas; nullptr before)
    // Makes the palette with this controller as its delegate; the painter places its view.
    PaletteParts makeDrawingToolbar();
    DrawingToolbarController* drawingToolbarController() const;
    // The extra source photos of the erase, in the order they were added.
    const ImagesForErasing& imagesForErasing() const { return imagesForErasingArray_; }
    void continueAddImageIntoErasingArray(const Picture& image);

    // ---- What the palette reports (its delegate); calls of another palette are ignored
    void cancelCropButtonClick() override;
    void validateCropButton() override;
    bool isMaskClear() override;
    bool isMaskCleared() override;
    void invertMaskForDrawingToolbarController(Palette* palette) override;
    void applyRetouchClickDrawingToolbarController(Palette* palette) override;
    void drawingToolbarControllerShowMask(Palette* palette, bool show) override;
    void addImageForErasingDrawingToolbarController(Palette* palette) override;
    void drawingToolbarControllerEraseMask(Palette* palette, bool eraseMask) override;
    void drawingToolbarControllerMoveImage(Palette* palette, bool moveImage) override;
    void drawingToolbarControllerLassoStateChange(Palette* palette, bool on) override;
    void drawingToolbarControllerPoligonalLassoStateChange(Palette* palette, bool on) override;
    void clearMaskForDrawingToolbarController(Palette* palette) override;
    void drawingToolbarControllerShowHelpVideoWithName(Palette* palette,
                                                       const QString& name) override;
    void compareDidClickInDrawingToolbarController(Palette* palette) override;
    void showAdvancedCompareDidClickInDrawingToolbarController(Palette* palette) override;
    void hideAdvancedCompareDidClickInDrawingToolbarController(Palette* palette) override;
    QCursor brushCursorForDrawingToolbarController(Palette* palette) override;
    QImage previewImageForDrawingToolbarController(Palette* palette, QSizeF size, double brushSize,
                                                   double brushSoftness,
                                                   double brushOpacity) override;
    void drawingToolbarControllerApplyMask(Palette* palette, const ci::Image& mask) override;
    void drawingToolbarControllerApplyNewImage(Palette* palette, const Picture& image) override;
    void drawingToolbarControllerSetTool(Palette* palette, qint64 tool) override;
    void drawingToolbarControllerSetMode(Palette* palette, qint64 mode) override;
    void resetCropProportions() override;
    void applyCropClick(QObject* sender) override;
    void lockProportionsClick(QObject* sender) override;
    void proportionsComboBoxDidChange(QObject* sender) override;
    // The brush, erase precision, adjustment and retouch values: each goes to the canvas setter
    // its member names in one table.
    void drawingToolbarControllerBrushSizeDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerSoftnessDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerOpacityDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerEraseQualityDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerExposureDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerBrightnessDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerSaturationDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerContrastDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerHueDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerBlurDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerTemperatureDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerTintDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerHighlightDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerClarityDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerShadowDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerSharpenDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerNoiseDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerBrightnessBackgroundDidChange(Palette* palette,
                                                               double value) override;
    void drawingToolbarControllerSaturationBackgroundDidChange(Palette* palette,
                                                               double value) override;
    void drawingToolbarControllerHueBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerClarityBackgroundDidChange(Palette* palette,
                                                            double value) override;
    void drawingToolbarControllerContrastBackgroundDidChange(Palette* palette,
                                                             double value) override;
    void drawingToolbarControllerBlurBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerSharpenBackgroundDidChange(Palette* palette,
                                                            double value) override;
    void drawingToolbarControllerLightenBackgroundDidChange(Palette* palette,
                                                            double value) override;
    void drawingToolbarControllerDarkenBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerExposureBackgroundDidChange(Palette* palette,
                                                             double value) override;
    void drawingToolbarControllerShadowBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerTemperatureBackgroundDidChange(Palette* palette,
                                                                double value) override;
    void drawingToolbarControllerTintBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerHighlightBackgroundDidChange(Palette* palette,
                                                              double value) override;
    void drawingToolbarControllerRedBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerGreenBackgroundDidChange(Palette* palette, double value) override;
    void drawingToolbarControllerBlueBackgroundDidChange(Palette* palette, double value) override;

    // ---- Menus
    bool respondsToAction(const QString& action) const override;
    bool validateUserInterfaceItem(QAction* item) override;
    void performAction(const QString& action, QAction* sender) override;

private:
    // A menu action the controller performs: when it is available (always, without a test), and
    // what it does.
    struct MenuAction {
        std::function<bool()> available;
        std::function<void(QAction*)> perform;
    };

    // The nib: the window and its views.
    void loadViews();
    void makeTopBar();
    void makeStartPanel();
    void makeSmallProgressView();
    TLButton* makeTopBarButton(QWidget* parent, const QString& titleKey, int width);
    TLButton* makeZoomButton(const QString& nameKey, const QString& icon, void (VanteloViewController::*action)());
    void layoutTopBar();
    void layoutContentView();
    void layoutStartPanel();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The set-up.
    void awakeFromNib();
    void applyLaunchArguments();
    void registerObservers();
    void setUpTitleBar();
    void setUpSpinner();
    void setUpShadowsAndBackground();
    void noteVersion();
    void insertWelcomeMenuItem();
    void registerMenuActions();

    // The start panel.
    void showRecentThumbnail(const QUrl& url);

    // Deletes the pane shown in the in-window dialog, hides the dialog and deletes it once hidden.
    void hideCurrentDialog(std::unique_ptr<ProgressViewController> pane);
    // Cancel of the running erase: the method buttons told, the canvas's cancel flag set.
    void cancelErase();
    // The end of a finished erase: its dialog closed (only that one), the pane released.
    void closeProgressDialog();
    // Canvas enabled, the palette's erase method buttons shown as selected.
    void enableCanvasAfterModalView();

    // The palette's calls (...Palette.cpp): the canvas when the call comes from the current
    // palette, else nullptr.
    CIZuradEriraView* canvasFor(Palette* palette) const;
    using PaletteValueMessage = void (DrawingToolbarControllerDelegate::*)(Palette*, double);
    void forwardValue(PaletteValueMessage message, Palette* palette, double value);

    // Extra source photos (...Erase.cpp).
    void readImageForErasing(const QUrl& url, const QPointer<DrawingToolbarController>& asking);
    void finishReadingImageForErasing(const Picture& source,
                                      const QPointer<DrawingToolbarController>& asking);
    void refuseImageForErasing(const Picture& source);
    // Drops the extra sources that no longer fit the current photo (the count and the canvas's
    // results follow).
    void dropStaleImagesForErasing();
    void showCountOfImagesForErasing();

    // Undo and the current image.
    void setImage(const Picture& image);
    // The work of resultImage that may run off the main thread (what needs it runs here first).
    std::function<Picture()> resultImageJob();
    void resetToolsForNewPhoto();
    void dropPainter();
    CIZuradEriraView* painterView() const;
    void clearUndoAdditionalFolder();
    void undoClick();
    void redoClick();
    void zoomCropView(const std::function<void()>& zoom);

    AppContext context_;
    MyDocument& document_;
    UserDefaults& defaults_;
    std::unique_ptr<TLWindow> window_;
    UndoManager* undoManager_ = nullptr;
    std::unique_ptr<ImageOpeningService> imageOpening_;
    std::unique_ptr<DocumentSavingService> documentSaving_;
    std::unique_ptr<PainterToolsService> painterTools_;
    std::map<QString, MenuAction> actions_;
    ImagesForErasing imagesForErasingArray_;
    QPointer<DrawingToolbarController> drawingToolbar_;

    // Launch state and flags.
    bool pluginMode_ = false;
    bool isPhotoshopPlugin_ = false;
    bool fullScreen_ = false;
    bool isLiveResize_ = false;
    bool cropProportionsPopupActive_ = false;
    bool isUndoDisabled_ = false;
    bool isDisabledInteraction_ = false;
    bool closing_ = false;
    bool askingToClose_ = false; // the window asked whether it may close
    bool needApplyRotateChanges_ = false;
    int tool_ = kNoTool;

    // The current photo.
    Picture image_;
    Picture originalImage_;
    Picture imageForCompare_;
    QVariantMap imageProperties_;
    QString imageUTType_;
    QUrl currentImageURL_;

    // Views (children of the window, which owns them).
    QPointer<TLDisablingView> topBarView_;
    QPointer<TLImageView> responderView_;
    QPointer<QKView> backgroundView_;
    QPointer<SkinImageView> shadowLeftView_;
    QPointer<SkinImageView> shadowRightView_;
    QPointer<TLButton> undoButton_;
    QPointer<TLButton> redoButton_;
    QPointer<TLButton> moveImageButton_;
    QPointer<TLButton> zoomInButton_;
    QPointer<TLButton> zoomOutButton_;
    QPointer<TLButton> actualSizeButton_;
    QPointer<TLButton> fitToScreenButton_;
    QPointer<QWidget> helpView_;
    QPointer<TLButton> eraseButton_;
    QPointer<TLButton> retouchButton_;
    QPointer<TLButton> adjustButton_;
    QPointer<TLButton> cropModeButton_;
    QPointer<TLButton> advancedCompareButton_;
    QPointer<TLButton> frameButton_;
    QPointer<TLButton> fullScreenButton_;
    QPointer<QWidget> hidingView_;
    QPointer<QWidget> pluginsView_;
    QPointer<IndeterminateProgressControl> effectCenterProgress_;
    QPointer<IndeterminateProgressControl> resizeSpinner_;
    std::unique_ptr<TLButtonController> buttonController_;
    std::unique_ptr<TLPopoverWindowController> sharingPopoverController_;
    WindowFrameAutosave* frameAutosave_ = nullptr; // a child of the window

    // Start panel.
    QPointer<QKView> splashView_;
    QPointer<QKView> splashViewBackground_;
    QPointer<QKDropView> splashViewContent_;
    QPointer<TLButton> splashOpenRecentButton_;
    QPointer<TLButton> splashOpenImageButton_;
    QPointer<QLabel> recentsButtonImageView_;
    QPointer<TLAttributedTextField> versionLabel_;
    geo::Rect splashOpenImageFrame_; // the open button's place beside a recent document
    DelayedCall showSplashCall_;
    DelayedCall splashFadeInCall_;
    DelayedCall validateUndoCall_;

    // Waiting.
    QTimer theTimer_;
    std::unique_ptr<ProgressViewController> progressViewController_;
    std::unique_ptr<QKDialog> currentDialog_;
    QPointer<QKDialog> progressDialog_; // the dialog startProgress opened
    QPointer<QWidget> reviewAppViewController_;
    QPointer<QKView> smallProgressView_;
    std::function<void()> continueAfterApplyingBlock_;
};
