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
// backgrounds and their menu), ...Popovers.cpp (the background list), ...Hub.cpp (auxiliary
// windows, media browser), ...Progress.cpp (the erase progress and the small spinner),
// ...Palette.cpp (the palette's calls handed on to the canvas), ...Erase.cpp (the erase and its
// extra source photos), ...Menu.cpp (menu actions), ...Validation.cpp (when each menu item is
// enabled), ...Saving.cpp (saving and the plug-in round trip), ...Closing.cpp (closing the window,
// which ends the application), ...Crop.cpp (crop, rotate and flip), ...Undo.cpp (undo, redo and
// revert), ...Pasteboard.cpp (copy, paste and drops), ...Sharing.cpp (the share popover and the
// sharing dialog), ...Export.cpp (export to photo managers and editors), ...Modes.cpp (the mode
// buttons), ...Compare.cpp (before and after), ...Keys.cpp (keys no control took),
// ...FullScreen.cpp (the program's full screen) and ...WindowEvents.cpp (resizing, minimising,
// hiding).
#include "app/AppContext.h"
#include "app/LaunchArguments.h"
#include "app/MenuActionTarget.h"
#include "app/ReviewRequestDelegate.h"
#include "app/compare/CompareImageView.h"
#include "app/cropping/CropProportionsList.h"
#include "app/erasing/ImagesForErasing.h"
#include "app/imageview/CropRendering.h"
#include "app/imageview/TLImageView.h"
#include "app/imageview/TLImageViewDelegate.h"
#include "app/painter/PaletteParts.h"
#include "app/palette/DrawingToolbarControllerDelegate.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "export/ExportController.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/ProgressViewController.h"
#include "kit/QKDialog.h"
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
#include "kit/services/TLWindowControllerDelegate.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QBrush>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AuxiliaryWindowHub;
class BackgroundListPopover;
class CIZuradEriraView;
class HelpVideoWindows;
class HelpViewController;
class CompareDisplayCopies;
class DocumentSavingService;
class DrawingToolbarController;
class PaletteCropStrip;
class ImageOpeningService;
class MediaBrowserOwner;
class MyDocument;
class PainterToolsService;
class QAction;
class QMenu;
class QWheelEvent;
class SharePopoverMonitor;
class SharePopoverView;
class SharingDialog;
class TLButtonController;
class TLPopoverWindow;
class TLPopoverWindowController;
class TLExifViewController;
class TLImageInfoView;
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
                              public ReviewRequestDelegate,
                              public TLWindowControllerDelegate,
                              public DrawingToolbarControllerDelegate {
    Q_OBJECT
public:
    // Main window tools.
    // 4 and 6 are requests that never stay while a photo is open (6 is also the start-up value).
    enum Tool {
        kNoTool = 0,
        kCropViewTool = 1,
        kCropTool = 2,
        kTransientTool = 4,
        kPainterTool = 5,
        kStartUpTool = 6
    };

    static inline const QString kFrameAutosaveName = QStringLiteral("VanteloSavedFrame");
    static inline const QString kWillHideNotification =
        QStringLiteral("NSApplicationWillHideNotification");
    static inline const QString kDidUnhideNotification =
        QStringLiteral("NSApplicationDidUnhideNotification");
    static inline const QString& kValidationMenuItemNotification =
        CanvasNotifications::kValidationMenuItem;
    static inline const QString kFullScreenFrameAutosaveName = QStringLiteral("Fullscreen");
    static inline const QString kWindowDidResizeNotification = QStringLiteral("kWindowDidResize");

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
    // Closes the window, after which the application ends (in plug-in mode telling the host
    // that nothing was written back, and with exit status 1). Runs once; later calls do nothing.
    void close();
    // The window's close has begun: the application is ending.
    bool isClosing() const { return closing_; }
    // Whether the window may close now; otherwise the save prompt runs and answers later.
    bool shouldCloseDocument();

    // ---- Services of later parts (the controller owns them)
    void setImageOpening(std::unique_ptr<ImageOpeningService> service);
    ImageOpeningService* imageOpening() const { return imageOpening_.get(); }
    void setDocumentSaving(std::unique_ptr<DocumentSavingService> service);
    void setPainterTools(std::unique_ptr<PainterToolsService> service);
    PainterToolsService* painterTools() const { return painterTools_.get(); }

    // ---- Saving and closing (VanteloViewControllerSaving.cpp, ...Closing.cpp)
    DocumentSavingService* documentSaving() const { return documentSaving_.get(); }
    // The Save command (in plug-in mode the OK), the plug-in mode's OK and Cancel buttons.
    void saveImage();
    void onOk();
    void onCancel();
    // The Quit command: the save prompt first when the window is edited, then close.
    void closeApplication();
    void closeDocumentWithSaving();
    // The path of the current photo's file; empty for a pasted photo.
    QString representedFilePath() const;
    // A save succeeded: the window is clean, the saved picture is the current image, and the
    // saved file (of the chosen type) is the photo's file and a recent document.
    void imageDidSave(const Picture& result, const QUrl& url, const QString& type);
    // The alert of a failed save: the message and the reason.
    void showSavingAlert(const QString& message, const QString& reason);
    // The review request after saves, over the content view; the window's controls and the
    // canvas are off until it is answered.
    void showWriteReviewAlert();
    // Plug-in mode: the host's file was written back; tells the host, closes the window and ends
    // the application with exit status 0.
    void closeAfterWritingBack();
    // The application's exit status after the plug-in mode's Cancel or close.
    static constexpr int kPluginCancelExitStatus = 1;

    // ---- Launch state
    bool isPluginMode() const { return pluginMode_; }
    bool isPhotoshopPlugin() const { return isPhotoshopPlugin_; }

    // ---- Undo and revert (VanteloViewControllerUndo.cpp)
    void setUndoManager(UndoManager* undoManager);
    UndoManager* undoManager() const { return undoManager_; }
    bool isUndoDisabled() const { return isUndoDisabled_; }
    void enableUNDO();
    void disableUNDO();
    // The buttons follow the undo manager, both off while "disableUNDO" holds. While an undo or
    // redo runs the state is read once it has ended.
    void validateUndoRedoButtonsState() override;
    // A revalidation waits for the next turn of the event loop.
    bool isUndoValidationPending() const { return validateUndoCall_.isPending(); }
    // The Undo and Redo buttons, menu items and keys; ignored while the window's interactions are
    // off or the buttons are.
    void buttonUndoClick();
    void buttonRedoClick();
    // Revert to Original: asks first, then the photo as it was opened comes back as if newly
    // opened (no undo history, not edited), keeping its file, properties and type.
    void revertToOriginalButtonClick();
    void revertImageToOriginal();
    // The question while it shows; null otherwise.
    QMessageBox* revertAlert() const { return revertAlert_; }

    // ---- The current photo
    const Picture& image() const { return image_; }
    bool isPhotoOpen() const { return !image_.isNull(); }
    // The photo as it was opened (after any down-scaling): what revert goes back to.
    const Picture& originalImage() const { return originalImage_; }
    const Picture& imageForCompare() const { return imageForCompare_; }
    // The opened file's image properties as saving writes them back; empty for a pasted photo.
    const QVariantMap& imageProperties() const { return imageProperties_; }
    void setImageProperties(const QVariantMap& properties) { imageProperties_ = properties; }
    QVariantMap sharedImageProperties() override { return imageProperties_; }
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
    // The same with more work on the worker thread: work gets the result image there, and what
    // it returns runs on the main thread once the sheet has ended (unless the window is gone).
    using ResultImageWork = std::function<std::function<void()>(const Picture&)>;
    void continueWithResultImageInBackground(ResultImageWork work);
    // A photo is open and either edited or without its file on disk.
    bool needSaveDocument() const;
    // A file exists at the current photo's path.
    bool getCurrentSaveDestination() const;
    // Offers to save an edited photo, then runs continuation unless the user cancels; without a
    // saving service it runs at once.
    void saveDocumentIfUserNeededWithContinueSelector(std::function<void()> continuation);

    // ---- Alerts and notices of opening
    // A warning sheet on the window with one button; ended runs when it is dismissed. Returns
    // the sheet, which deletes itself when it closes.
    QMessageBox* showAlertSheet(const QString& message, const QString& informative,
                                const QString& button, std::function<void()> ended = {});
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
    void validateResizebleButtons() override;
    void moveImageButtonClick();
    void scrollWheel(QWheelEvent* event);
    TLButton* zoomInButton() const { return zoomInButton_; }
    TLButton* zoomOutButton() const { return zoomOutButton_; }
    TLButton* actualSizeButton() const { return actualSizeButton_; }
    TLButton* fitToScreenButton() const { return fitToScreenButton_; }
    TLButton* moveImageButton() const { return moveImageButton_; }

    // ---- Views (the nib's outlets)
    QWidget* contentView() const override;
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
    // The Open command.
    void openImage();
    void openRecentFromSplashClick();

    // ---- Backgrounds
    static QStringList _backgroundsArray();
    static QBrush getBackgroundColorForIndex(int index);
    int currentBackgroundIndex() const;
    QBrush currentBackgroundColor() const;
    void validateBackgroundForIndex(int index);
    void validateBackgroundForIndex();
    void onBackgroundMenuItemClick(QAction* sender);
    // Stores the background and shows it (the menu's and the background list's choice).
    void chooseBackground(int index);
    void _createBackgroundsMenu();
    // The background list of the View menu; nullptr without a main menu.
    QMenu* _backgroundMenu() const;
    // 1 when index is the stored background (the tick of its menu item), else 0.
    int getStateForBackgroundWithIndex(int index) const;

    // ---- Popovers and auxiliary windows (VanteloViewControllerPopovers.cpp, ...Hub.cpp)
    // Available once the window is loaded.
    // The crop view's right click: the background list at point (y-up in the content view).
    void showBackgroundPopUpFromPoint(geo::Point point, TLImageView* view) override;
    BackgroundListPopover* backgroundPopover() const { return backgroundPopover_.get(); }
    // Closes the open lists (the window was resized, miniaturised, or changed full screen).
    void removePopovers();
    // The preferences, about, acknowledgements and import windows, one controller of each; about
    // and import run modally, their commands returning once they end.
    void preferencesMenuItemClick();
    void aboutMenuItemClick();
    void acknowledgementsMenuItemClick();
    void importItemClick();
    AuxiliaryWindowHub* auxiliaryWindows() const { return auxiliaryWindows_.get(); }
    // Ends the modal import and about windows (the document is closing).
    void closeModalWindows();
    // The media browser: shown, or hidden when it shows.
    void importFromIMediaMenuItemClick();
    MediaBrowserOwner* mediaBrowser() const { return mediaBrowser_.get(); }
    // Opens the support page ("kStringSupportLink") in the browser.
    void supportMenuItemClick();

    // ---- Interactions, keys and overlays
    // The top bar follows the flag unless quick help or compare shows (they hold it off).
    void setDisabledInteractions(bool disabled) override;
    bool isDisabledInteraction() const { return isDisabledInteraction_; }
    // Keys no control took (...Keys.cpp): space for the hand, backslash for the before picture,
    // Escape, the palette's keys. Auto-repeated space and backslash are ignored.
    void keyDown(QKeyEvent* event) override;
    void keyUp(QKeyEvent* event) override;
    void escapeDetectorClick();
    // Leaves compare and quick help when they show.
    void closeAdditionalView();
    void exitFromCompare();
    void exitFromHelp();
    void applicationWillHide();
    void applicationDidUnhide();

    // ---- Modes (...Modes.cpp): the erase, retouch and adjust buttons, tags 0, 1 and 2
    // Each click is one undo step; the palette switches its tab (and the canvas its mode).
    void eraseButtonClick();
    void retouchButtonClick();
    void adjustButtonClick();
    // Selects the button of the tag, registering the previous tag as the undo.
    void selectModeWithTag(int tag);
    int selectedTag() const { return selectedTag_; }
    // The canvas mode of the selected button: 2 retouch, 3 adjust, 0 for any other tag.
    int selectedMode() const;
    static int modeForTag(long tag);
    int selectedTool() const { return kPainterTool; }
    // The mode buttons are usable while the painter and its palette are.
    void validateModeButtons();
    TLButton* eraseButton() const { return eraseButton_; }
    TLButton* retouchButton() const { return retouchButton_; }
    TLButton* adjustButton() const { return adjustButton_; }

    // ---- Before and after (...Compare.cpp)
    // Opens the side-by-side compare view over the content view, or closes it when it shows.
    // While the canvas bakes, it waits (small spinner) and opens once the result is ready.
    void buttonCompareClick();
    void showCompare();
    bool isCompareShown() const { return compareView_ != nullptr; }
    QKView* compareView() const { return compareView_; }
    CompareImageView* firstImageView() const { return firstImageView_; }
    CompareImageView* secondImageView() const { return secondImageView_; }
    TLButton* closeCompareButton() const { return closeCompareButton_; }
    TLButton* compareButton() const { return compareButton_; }
    // The zoom of the live view: the canvas's relative to the full-size photo, or the crop
    // view's; 0 without a picture. The information bar shows it.
    int scalePercent() const;

    // ---- Full screen (...FullScreen.cpp): the window manager's, entered and left by the
    // program (F11, the title bar's button, Escape) or by the window manager alike
    bool isFullScreen() const override { return fullScreen_; }
    // Toggles full screen.
    void enterFullScreenMode() override;
    void toggleFullScreen() { enterFullScreenMode(); }
    void windowWillEnterFullScreen(QWidget* window) override;
    void windowDidEnterFullScreen(QWidget* window) override;
    void windowWillExitFullScreen(QWidget* window) override;
    void windowDidExitFullScreen(QWidget* window) override;

    // ---- Window events (...WindowEvents.cpp)
    // The first resize of a burst posts "kWindowDidResize"; a quiet spell ends the burst.
    void windowDidResize(QWidget* window) override;
    bool isLiveResize() const { return isLiveResize_; }
    void windowDidMiniaturize(QWidget* window) override;
    void windowDidDeminiaturize(QWidget* window) override;
    // Brings the content view's topmost view back on top.
    void rearrangeTopView();
    // The in-window dialog of the sharing pane while it is open.
    QKDialog* qkDialogSharing() const { return qkDialogSharing_; }
    void setQkDialogSharing(QKDialog* dialog) { qkDialogSharing_ = dialog; }

    // ---- Mask menu items
    void invertMask();
    void clearMask();
    // Toggles showing the mask; the item's state follows.
    void showMask(QAction* item);
    // One step of both spinners.
    void spinnerAnimation();
    QTimer& spinnerTimer() { return theTimer_; }

    // ---- Quick help, help movies and photo details (...Help.cpp, ...Exif.cpp, ...InfoBar.cpp)
    // The quick-help overlay while it shows, and its view; null otherwise.
    HelpViewController* helpViewController() const;
    QWidget* helpView() const;
    // A stored help movie by file name (the empty name: the erase tutorial), and an online one by
    // its identifier (not without a network).
    void showHelpVideoWithVideoName(const QString& name);
    void showHelpVideoWithYouTubeVideoName(const QString& name);
    HelpVideoWindows* helpVideoWindows() const;
    // The EXIF panel of the photo opened from a file: made anew for each such photo (the old one
    // hidden), dropped for a photo without a file.
    void makeExifViewController(const QVariantMap& fileProperties);
    void releaseExifViewController();
    TLExifViewController* exifViewController() const;
    void showEXIFInfoForCurrentImage();
    // The information bar: hidden, fed the zoom of whichever view shows the photo.
    TLImageInfoView* infoView() const;
    void canvasScaleDidChange();

    // ---- Pasteboard and drops (VanteloViewControllerPasteboard.cpp)
    static QStringList readableFileTypes();
    static QStringList readablePasteboardTypes();
    // Whether dropped or pasted data can become the photo (never in plug-in mode), and opening
    // it: a file list's first file, else the picture.
    bool canReadDataFromPasteboard(const QMimeData& pasteboard) const override;
    void readDataFromPasteboard(const QMimeData& pasteboard) override;
    bool canReadDataFromPasteboard(const QMimeData* data) override;
    void readDataFromPasteboard(const QMimeData* data) override;
    // Copy: the edited picture at full size onto the clipboard (not in plug-in mode), as TIFF at
    // its depth and as image data.
    void copy();
    // Paste: the clipboard's file or picture opens as a dropped one would.
    void paste();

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
    bool hasContinueAfterApplyingBlock() const
    {
        return static_cast<bool>(continueAfterApplyingBlock_);
    }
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

    // ---- Crop, rotate and flip (...Crop.cpp)
    // The crop strip of the current palette; nullptr before the palette is made.
    PaletteCropStrip* cropStrip() const;
    // Toggles the crop mode; sender: the user's control, nullptr for a replay or a command.
    void cropButtonClick(QObject* sender);
    void rotateLeftButtonClick();
    void rotateRightButtonClick();
    void flipHorizontalClick();
    void flipVerticalClick();
    void updateProportion();
    void setCropProportionTitleForIndex(int index);
    CropProportionsList* cropProportionsList() const { return cropProportionsList_.get(); }
    void showCropToolbarAnimated(bool animated);
    void hideCropToolbarAnimated(bool animated);
    // Keeps the shown crop strip along the bottom and the crop view above it as the window resizes.
    void layoutCropToolbar();
    // An Apply is under way (its crop being rendered).
    bool isApplyingCrop() const { return applyingCrop_; }
    // How Apply renders the crop, on a worker thread (tests slow it down).
    using CropRenderer =
        std::function<std::optional<CropRendering::CropResult>(const CropRendering::CropRequest&)>;
    void setCropRenderer(CropRenderer renderer);
    // The crop view's reports.
    void finalizeRotationGesture() override;
    void showCropErrorWithMessage(const QString& message, const QString& info) override;
    void cropResolutionWidth(unsigned width, unsigned height, TLImageView* view) override;
    void imageScaleDidChange(double scale, TLImageView* view) override;
    void setStateForCropButton(bool enabled) override;
    // ---- Sharing (VanteloViewControllerSharing.cpp): the share button's popover, its actions and
    // the sharing pane's dialog
    TLButton* shareButton() const { return shareButton_; }
    SharePopoverView* sharePopoverView() const;
    // The share button: toggles the popover, unless a sharing dialog shows.
    void buttonShareClick();
    // Opens the popover under sender, or closes it when it is open (sender may then be null).
    void showSharingPane(QWidget* sender);
    // The popover's actions. Each closes the popover; Tumblr acts only while it is open.
    void shareToFacebookClick();
    void shareToTwitterClick();
    void shareToTumblrClick();
    void shareToFlikrClick();
    void shareToMailClick();
    void shareToPrintClick();
    // No system sharing service on this platform: the program's own pane serves every service.
    static constexpr bool isSystemSharingAvailible() { return false; }
    // Shows the sharing pane for the type in its dialog over the content view.
    void showSharingWindowService(int sharingType);
    SharingDialog* sharingController() const { return sharingController_.get(); }
    // The dialog's close button, the pane's log-out and the Mail panel close the sharing dialog.
    void destructiveButtonClickInDialog(QKDialog* dialog) override;
    void likeToFacebookButtonClick();
    static inline const QString kFacebookPageURLKey = QStringLiteral("FacebookPageURL");

    // ---- Export (VanteloViewControllerExport.cpp): photo managers get the picture as a JPEG,
    // editors the photo's saved file
    void exportToIPhotoItemClick();
    void exportToApertureItemClick();
    void exportToPhotoshopItemClick();
    void exportToPhotoshopElementsItemClick();
    void exportToLightroomClick();

    // ---- Menus (...Menu.cpp performs, ...Validation.cpp enables)
    bool respondsToAction(const QString& action) const override;
    bool validateUserInterfaceItem(QAction* item) override;
    void performAction(const QString& action, QAction* sender) override;
    // Whether the clipboard holds a photo or a photo file the window can open.
    bool canPaste() const;

private:
    // When a menu item is enabled: always, outside plug-in mode while its test holds, or in both
    // modes while its test holds. The test may also set the item's check mark.
    enum class MenuStep { Always, OutsidePluginMode, BothModes };
    struct MenuRule {
        MenuStep step;
        std::function<bool(const VanteloViewController&, QAction*)> enabled;
    };
    // The rules by action; an action without one is disabled.
    static const std::map<QString, MenuRule>& menuRules();

    // A menu action the controller performs: when it is available (always, without a test), and
    // what it does.
    struct MenuAction {
        std::function<bool()> available;
        std::function<void(QAction*)> perform;
    };

    // Sharing and export.
    void setUpSharing();
    void registerExportMenuActions();
    void closeSharingPopover();
    void shareToService(int sharingType);
    // The picture to share or export: the crop view's in the crop tools, else the canvas's
    // full-size result. Null while the canvas is still making it: retry then runs once it is
    // ready, under the small spinner.
    Picture sharingImageOrContinuation(std::function<void()> retry);
    // The same without the crop view (the exports).
    Picture resultImageOrContinuation(std::function<void()> retry);
    void setCropViewDisabled(bool disabled);
    void setWindowResizable(bool resizable);
    using PhotoManagerExport = void (ExportController::*)(ExportController::Completion) const;
    void exportToPhotoManager(PhotoManagerExport exportCall,
                              void (VanteloViewController::*command)());
    // Runs the export to an editor, after the photo was saved when it needs to be.
    void preExportWithAdditionalSelector(std::function<void()> exportStep);
    void preExportAlertDidEnd(bool save, std::function<void()> exportStep);
    void exportToPhotoshop();
    void exportToPhotoshopElements();
    void exportToLightroom();
    void exportFileToApplication(const QString& bundleIdentifier);
    geo::Rect cropToolbarFrame(const QWidget& toolbar) const;
    // Modes, compare, window events.
    void modeButtonClick(TLButton* button, void (DrawingToolbarController::*selectTab)(TLButton*));
    void layoutCompareView(bool resized);
    void showCompareImages();
    void windowWillStartLiveResize();
    void windowDidEndLiveResize();
    void moveSharePopover();
    // Compare, quick help and the sharing dialog step aside for a window change, and come back.
    void leaveCompareForWindowChange();
    void takeSharingDialogDown(bool keepView);
    void returnToCompare();
    void restoreAfterWindowChange();
    void restoreSharingDialog();

    // Closing: the window goes, then the application ends with the exit status.
    void closeWindowAndQuit(int exitStatus);
    void removeImportPhotosFolder();

    // The nib: the window and its views.
    void loadViews();
    void makeTopBar();
    void makeStartPanel();
    void makeSmallProgressView();
    TLButton* makeTopBarButton(QWidget* parent, const QString& titleKey, int width);
    TLButton* makeZoomButton(const QString& nameKey, const QString& icon,
                             void (VanteloViewController::*action)());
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
    void registerHelpMenuActions();
    void makeInfoView();
    // The popovers, the auxiliary windows and the media browser, with their menu actions.
    void setUpAuxiliaryWindows();
    // Opens a photo that the import window or the media browser hands over, after the offer to
    // save an edited photo.
    void openHandedOverImage(const QUrl& url);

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

    // Crop, rotate and flip (...Crop.cpp).
    void setUpCropCommands();
    bool isReplayingUndo() const;
    int askCropQuestion(const QString& messageKey, const QString& yesKey, const QString& noKey);
    // The "apply the crop?" question of leaving; true when the answer applied the crop.
    bool askToApplyCropBeforeLeaving(QObject* sender);
    void askToApplyRetouchBeforeCropping();
    void enterCropMode();
    void leaveCropMode();
    void setCropModeControlsEnabled(bool enabled);
    int canvasModeOfSelectedButton() const;
    void renderCropWhenTurnsAreIn();
    void installRenderedCrop(const CropRendering::CropRequest& request,
                             const std::optional<CropRendering::CropResult>& crop);
    void finishCropApply();
    void rotateByQuarter(double (TLImageView::*turn)(bool), const QString& actionKey,
                         void (VanteloViewController::*inverse)());
    void registerRotateStep(const QString& actionKey, std::function<void()> inverse);
    // The stored proportion index; -1 when none is stored.
    int storedProportionIndex() const;
    int selectedProportionRow() const;
    void showLock(bool locked);

    // Undo and the current image.
    void setImage(const Picture& image);
    // The work of resultImage that may run off the main thread (what needs it runs here first).
    std::function<Picture()> resultImageJob();
    void resetToolsForNewPhoto();
    void dropPainter();
    CIZuradEriraView* painterView() const;
    void clearUndoAdditionalFolder();
    // The undo manager's replay has ended: the buttons can be read again.
    void undoReplayDidEnd();
    void alertRevertImageToOriginalDidEnd(bool revert);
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
    bool needBackToCompare_ = false;
    bool isSharingShowed_ = false;
    int tool_ = kNoTool;
    int selectedTag_ = 0;
    QRect previouseWindowFrame_;

    // The current photo.
    Picture image_;
    Picture originalImage_;
    Picture imageForCompare_;
    Picture compareResult_; // the edited picture the compare view shows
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
    QPointer<TLButton> eraseButton_;
    QPointer<TLButton> retouchButton_;
    QPointer<TLButton> adjustButton_;
    QPointer<TLButton> cropModeButton_;
    QPointer<TLButton> advancedCompareButton_;
    QPointer<TLButton> frameButton_;
    QPointer<TLButton> fullScreenButton_;
    QPointer<TLButton> compareButton_;
    QPointer<QKView> compareView_;
    QPointer<TLButton> closeCompareButton_;
    QPointer<CompareImageView> firstImageView_;
    QPointer<CompareImageView> secondImageView_;
    QPointer<QKDialog> qkDialogSharing_;
    std::unique_ptr<CompareDisplayCopies> compareCopies_;
    DelayedCall showCompareCall_;
    DelayedCall liveResizeEndCall_;
    QPointer<QWidget> hidingView_;
    QPointer<QWidget> pluginsView_;
    QPointer<IndeterminateProgressControl> effectCenterProgress_;
    QPointer<IndeterminateProgressControl> resizeSpinner_;
    std::unique_ptr<TLButtonController> buttonController_;
    std::unique_ptr<TLPopoverWindowController> sharingPopoverController_;
    std::unique_ptr<BackgroundListPopover> backgroundPopover_;
    std::unique_ptr<AuxiliaryWindowHub> auxiliaryWindows_;
    std::unique_ptr<MediaBrowserOwner> mediaBrowser_;
    QPointer<TLButton> shareButton_;
    std::unique_ptr<SharePopoverMonitor> sharePopoverMonitor_;
    std::unique_ptr<SharingDialog> sharingController_;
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
    // The revalidation of this undo or redo was put off once already.
    bool undoValidationDeferred_ = false;
    QMetaObject::Connection undoEndedConnection_;
    QMetaObject::Connection redoEndedConnection_;
    QPointer<QMessageBox> revertAlert_;

    // Waiting.
    QTimer theTimer_;
    std::unique_ptr<ProgressViewController> progressViewController_;
    std::unique_ptr<QKDialog> currentDialog_;
    QPointer<QKDialog> progressDialog_; // the dialog startProgress opened
    QPointer<QWidget> reviewAppViewController_;
    QPointer<QKView> smallProgressView_;
    std::function<void()> continueAfterApplyingBlock_;

    // Help and photo details: children of the controller.
    QPointer<HelpViewController> helpVC_;
    QPointer<HelpVideoWindows> helpVideoWindows_;
    QPointer<TLExifViewController> exifViewController_;
    QPointer<TLImageInfoView> infoView_;

    // Crop.
    std::unique_ptr<CropProportionsList> cropProportionsList_;
    CropRenderer cropRenderer_;
    bool applyingCrop_ = false;
    QMetaObject::Connection cropTurnsWait_;
};
