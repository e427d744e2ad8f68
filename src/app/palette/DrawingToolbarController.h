#pragma once
// The tool palette: the 263-point column beside the canvas with three tabs. Erase: the marking
// brush, the lasso (free or polygonal), the clone stamp, the mask buttons, the three erase methods
// and precisions and the Erase button. Adjust: the histogram and thirteen global adjustments.
// Retouch: a brush that paints an area and seventeen adjustments of that area, with Reset and
// Apply. It holds no picture and never talks to the canvas: every choice goes to its delegate
// (the main window controller), and each slider gesture or button choice is one undo step on the
// document's undo manager.
//
// Make it, set the delegate and the undo manager, then ask for view(): the column is built on
// first use and set up (undo registration off, so the set-up leaves no step). Everything but the
// wiring expects the view to be loaded; the canvas's calls do nothing before.
//
// Controls carry object names after their roles ("eraseButton", "eraseMethod1Button",
// "exposureSlider", ...). Its files: DrawingToolbarController.cpp (life cycle, set-up,
// notifications, keyboard), ...Nib.cpp (the views), ...Tabs.cpp (tabs), ...Tools.cpp (tools, hand,
// mask), ...Erase.cpp (erase methods and precision), ...Values.cpp (brush, adjustment and retouch
// values), ...Help.cpp (the erase tips). The crop strip (PaletteCropStrip) is the palette's too:
// the main window shows it under the crop view while the crop tool is on.
#include "app/painter/PainterPalette.h"
#include "app/palette/DrawingToolbarControllerDelegate.h"
#include "app/palette/PaletteCropStrip.h"
#include "app/palette/PaletteValueTable.h"
#include "app/palette/RetouchDefaultValues.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/TLHistogramView.h"
#include "export/TLEraseHelpWindowController.h"
#include "kit/DelegatePointer.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLSlider.h"
#include "platform/foundation/UndoManager.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QKTextView;
class QKeyEvent;
class QStackedWidget;
class TLDisablingView;
class TLImageView;
class UserDefaults;

class DrawingToolbarController : public QObject,
                                 public PainterPalette,
                                 public TLEraseHelpWindowControllerDelegate {
    Q_OBJECT
public:
    using Delegate = DrawingToolbarControllerDelegate;
    // Asks a question with two answers (message, default button, alternate button) and answers 1
    // for the default button.
    using AlertRunner = std::function<int(const QString&, const QString&, const QString&)>;

    static inline const QString kEraseQualityTagKey =
        QStringLiteral("DrawingToolbarControllerEraseQualityTag");
    // The palette's own notification, and those it shares with the canvas.
    static inline const QString kValidateMethodButtons = QStringLiteral("kValidateMethodButtons");
    static inline const QString& kUnselectMethodButtons =
        CanvasNotifications::kUnselectMethodButtons;
    static inline const QString& kResetEraseDictionary = CanvasNotifications::kResetEraseDictionary;
    static inline const QString& kRetouchApplyButtonsReseted =
        CanvasNotifications::kRetouchApplyButtonsReseted;
    static inline const QString& kStartDrawingRetouch = CanvasNotifications::kStartDrawingRetouch;
    static inline const QString& kUndoManagerStackChanged =
        CanvasNotifications::kUndoManagerStackChanged;
    // Tabs.
    enum Tab : unsigned { EraseTab = 0, AdjustTab = 1, RetouchTab = 2 };
    // The main window's painter tool, and the canvas modes the palette asks for.
    static constexpr qint64 kPainterTool = 5;
    enum CanvasMode : qint64 { MarkMode = 0, CloneMode = 1, RetouchMode = 2, AdjustMode = 3 };
    // The engine's names of the erase methods 0, 1 and 2.
    static const std::array<QString, 3>& methodNames();

    explicit DrawingToolbarController(UserDefaults& defaults, QObject* parent = nullptr);
    ~DrawingToolbarController() override;

    // Wiring, before the view is loaded.
    Delegate* delegate() const { return delegate_.get(); }
    void setDelegate(Delegate* delegate) { delegate_ = delegate; }
    UndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(UndoManager* undoManager) { undoManager_ = undoManager; }
    // How the "Apply Retouch Changes?" question is asked (a modal message box unless replaced).
    void setAlertRunner(AlertRunner runner) { alertRunner_ = std::move(runner); }
    // The main window asks its crop questions through the same runner.
    const AlertRunner& alertRunner() const { return alertRunner_; }
    // The values a retouch reset returns to (the bundled resource unless replaced).
    void setRetouchDefaults(const RetouchDefaultValues& defaults) { retouchDefaults_ = defaults; }

    // The column, built and set up on first use; the caller places it (it has no parent).
    QKView* view();
    bool isViewLoaded() const { return view_ != nullptr; }

    // ---- What the canvas and the shared services ask
    unsigned selectedTabIndex() const override { return selectedModeIndex_; }
    QString selectedMethodName() const override;
    void setSelectedButton() override;
    void setEraseQuality() override;
    void resetButtonClick() override;
    void setBrushSize(double size) override;

    // ---- Tabs (the main window's mode buttons; a given sender is turned on)
    void selectDrawingMode(TLButton* sender = nullptr);
    void selectAdjustMode(TLButton* sender = nullptr);
    void selectRetouchMode(TLButton* sender = nullptr);
    void setSelectedModeIndex(unsigned index);

    // ---- Tools
    void lassoButtonClick(TLButton* sender);
    void freeLassoButtonClick(TLButton* sender);
    void poligonalLassoButtonClick(TLButton* sender);
    void cloneButtonClick(TLButton* sender);
    void drawMaskButtonClick(TLButton* sender);
    void eraseMaskButtonClick(TLButton* sender);
    void movingImageButtonClick(TLButton* sender);
    // Toggles the tab's brush between adding and removing marks.
    void switchPaintErase();
    // The hand tool: while on, no tool button is on.
    bool moveImage() const { return moveImage_; }
    void setMoveImage(bool moveImage);
    void validateMove();
    void activateCloneIfNeaded() override;
    // Tells the delegate which tool is live.
    void validateEraseDrawMovingDelegate();
    // The tab's tool buttons (nullptr where the tab has none).
    TLButton* drawMaskButton() const;
    TLButton* eraseMaskButton() const;
    TLButton* freeLassoButton() const;
    TLButton* poligonalLassoButton() const;

    // ---- Mask
    void showMaskButtonClick(TLButton* sender);
    void showHideMask();
    void invertMaskButtonClick();
    void clearMaskButtonClick();

    // ---- Erase methods and precision
    void eraseMethodClick(TLButton* sender);
    void eraseButtonClick();
    void applyEraseButtonClick();
    void doErase();
    void setSelectedButton(TLButton* button);
    void validateEraseButtons();
    // flag: the notification's object; none counts as true (Erase off and enabled).
    void unselectEraseButtons(bool flag);
    void eraseQualityControlClicked(TLButton* sender);
    void eraseQualitySegmentClicked(long tag);
    void setEraseQuality(long tag);
    void eraseQualityValueChanged();
    double currentQualityValue() const;

    // ---- Keys the main window leaves to the palette: "/", "[", "]" and "x"
    void keyDown(QKeyEvent* event);

    // ---- Other calls of the main window
    void setCountOfImagesForErase(qint64 count);
    void disable();
    void enable();
    void customizeAsPhotoshopPlugin() override {}
    // The crop strip, and the crop view of the main window it acts on.
    PaletteCropStrip& cropStrip() { return cropStrip_; }
    TLImageView* imageView() const;
    void setImageView(TLImageView* imageView) override;
    void helpButtonClick();
    void addImageForErasingButtonClick();
    // The erase-tips window (DrawingToolbarControllerHelp.cpp), opened by the tips button of the
    // erase controls and made on first use; a chosen topic's movie is asked of the delegate, and
    // the window is let go once it closes.
    void showEraseTips();
    TLEraseHelpWindowController* eraseHelpWindowController() const
    {
        return eraseHelpWindowController_;
    }
    void tlEraseHelpWindowControllerClose(TLEraseHelpWindowController* controller, bool modal,
                                          const std::optional<QString>& videoName) override;

    // ---- Brush
    TLSlider* currentBrushSlider() const;
    double currentBrushSize() const;
    double currentSoftness() const;
    double currentOpacity() const;
    void validateAllBrushes() override;
    void brushSliderValueChanged(TLSlider* sender);
    void currentSizeSliderValueChanged(TLSlider* sender) { brushSliderValueChanged(sender); }
    void softnessSliderValueChanged(TLSlider* sender);
    void opacitySliderValueChanged(TLSlider* sender);

    // ---- Adjustment and retouch values
    double value(PaletteValue which) const
    {
        return values_[std::size_t(PaletteValueSpec::index(which))];
    }
    // The setter of a value: one undo step unless a slider gesture goes on, the slider moved, the
    // delegate told, Reset and Apply revalidated.
    void setValue(PaletteValue which, double value);
    void valueSliderChanged(PaletteValue which);
    // The slider's value, held to its range when it shows signed values.
    static double validateValueForSlider(const TLSlider& slider);
    void resetButtonRetouchClick();
    void applyRetouchButtonClick();
    void setEnabledStateForRetouchApplyButtons(bool enabled);
    bool isHaveRetouchSliderChanges() const;
    void validateRetouchApplyButtons();
    void validateRetouchValues();

    // ---- Outlets the main window and the canvas read
    TLButton* showMaskButton() const { return showMaskButton_; }
    TLSlider* brushSizeSlider() const { return brushSizeSlider_; }
    TLButton* addImageButton() const { return addImageButton_; }
    TLButton* applyRetouchButton() const { return applyRetouchButton_; }
    TLHistogramView* histogram() const { return histogram_; }

private:
    using ToolAction = void (DrawingToolbarController::*)(TLButton*);
    // The brush sliders of the current tab and tool; null where a value is fixed.
    struct BrushSliders {
        TLSlider* size = nullptr;
        TLSlider* softness = nullptr;
        TLSlider* opacity = nullptr;
    };

    // Sends a message to the delegate, when there is one.
    template <class... Params, class... Args>
    void send(void (Delegate::*message)(Params...), Args&&... args)
    {
        if (Delegate* target = delegate_.get())
            (target->*message)(std::forward<Args>(args)...);
    }
    bool delegateIsMaskClear() const;
    bool delegateIsMaskCleared() const;
    void sendToolAndMode(qint64 mode);

    // Undo (each does nothing without an undo manager).
    void registerUndo(std::function<void()> inverse);
    bool isUndoingOrRedoing() const;
    void beginUndoGroup();
    void endUndoGroup();
    void withUndoRegistrationDisabled(const std::function<void()>& work);
    static void post(const QString& name);

    // Views (...Nib.cpp).
    void loadView();
    void makeEraseTab(QWidget* page);
    void makeEraseToolRows(QWidget* page);
    void makeEraseCloneTabView(QWidget* page);
    void makeEraseControls(QWidget* page);
    void makeMethodButtons(QWidget* box);
    void makePrecisionButtons(QWidget* box);
    void makeAdjustTab(QWidget* page);
    void makeRetouchTab(QWidget* page);
    void makeRetouchSliders(QWidget* page);
    TLButton* makeToolButton(QWidget* parent, const QString& name, const QString& icon,
                             const QString& tip);
    TLSlider* makeValueRow(QWidget* box, int row, PaletteValue which);
    TLSlider* makeBrushRow(QWidget* parent, int y, const QString& name, const QString& title,
                           const QString& spoken);
    void connectBrushSlider(TLSlider* slider, void (DrawingToolbarController::*action)(TLSlider*));

    // Set-up, in order (DrawingToolbarController.cpp).
    void awakeFromNib();
    void hideRetouchRowsShownLater();
    void placeBackgroundSlidersBox();
    void nudgePrecisionButtonsForLanguage();
    void setUpSliders();
    void observeNotifications();
    void setToolTipsForEraseMethodButtons();
    void applyStoredPrecision();

    // Tabs.
    void askToApplyRetouchChanges();
    void hideMaskDisplay();
    void enterTab(unsigned index);
    void enterEraseTab();
    void enterRetouchTab();
    void resetTabLeft(unsigned index);

    // Tools.
    ToolAction toolActionOf(const TLButton* button) const;
    void beginToolChange(TLButton* sender);
    void endToolChange(TLButton* sender);
    void brushButtonClick(TLButton* sender);
    void showEraseCloneItem(const TLButton* sender);
    void setButtonStateForEraseTab(TLButton* sender);
    void turnToolButtonsOff();
    bool isEraseTabTool(const TLButton* button) const;

    // Erase methods.
    const std::array<QPointer<TLButton>, 3>& methodButtons() const { return methodButtons_; }
    int firstMethodOn() const;
    bool validationForSelectedButton(TLButton* button);
    void validateButton(TLButton* button);
    void setTempSelectedButton(TLButton* button);

    // Values.
    BrushSliders currentBrushSliders() const;
    void showBrushCursor(TLSlider* sender);
    TLSlider* valueSlider(PaletteValue which) const;
    void storeValue(PaletteValue which, double value);
    void tellDelegateValue(PaletteValue which);
    void valueChangedAfterSetting(PaletteValue which);

    UserDefaults& defaults_;
    DelegatePointer<Delegate> delegate_;
    QPointer<UndoManager> undoManager_;
    AlertRunner alertRunner_;
    RetouchDefaultValues retouchDefaults_;
    PaletteCropStrip cropStrip_{[this] { return delegate_.get(); }};

    // State.
    unsigned selectedModeIndex_ = EraseTab;
    QPointer<TLButton> tempButton_;
    QPointer<TLSlider> currentSizeSlider_;
    bool moveImage_ = false;
    QPointer<TLButton> selectedButton_;
    QPointer<TLButton> tempSelectedButton_;
    long previousSelectedSegment_ = -1;
    std::array<double, PaletteValueSpec::kCount> values_{};
    TLButtonController precisionButtonController_;

    // Structure.
    QPointer<QKView> view_;
    QPointer<TLDisablingView> backgroundView_;
    QPointer<TLDisablingView> disablingView_;
    QPointer<QStackedWidget> tabModesView_;
    QPointer<QStackedWidget> eraseCloneTabView_;
    QPointer<QWidget> slidersBox_;
    QPointer<QWidget> backgroundSlidersBox_;
    QPointer<TLButton> helpButton_;
    QPointer<TLHistogramView> histogram_;
    QPointer<TLEraseHelpWindowController> eraseHelpWindowController_;
    QPointer<TLButton> eraseTipsButton_;
    QPointer<TLImageView> imageView_;
    // Erase tab tools.
    QPointer<TLButton> drawMaskButton_;
    QPointer<TLButton> eraseMaskButton_;
    QPointer<TLButton> lassoButton_;
    QPointer<TLButton> freeLassoButton_;
    QPointer<TLButton> poligonalLassoButton_;
    QPointer<TLButton> cloneButton_;
    QPointer<TLButton> showMaskButton_;
    // Retouch tab tools and buttons; the adjust tab's reset.
    QPointer<TLButton> drawMaskRetouchButton_;
    QPointer<TLButton> eraseMaskRetouchButton_;
    QPointer<TLButton> movingImageRetouchButton_;
    QPointer<TLButton> applyRetouchButton_;
    QPointer<TLButton> resetButton2_;
    QPointer<TLButton> resetButton_;
    // Erase.
    QPointer<TLButton> eraseButton_;
    std::array<QPointer<TLButton>, 3> methodButtons_;    // methods 0, 1, 2
    std::array<QPointer<TLButton>, 3> precisionButtons_; // tags 0, 1, 2
    QPointer<QKTextView> imagesCountTextView_;
    QPointer<TLButton> addImageButton_;
    // Sliders.
    QPointer<TLSlider> brushSizeSlider_;
    QPointer<TLSlider> brushSizeCloneSlider_;
    QPointer<TLSlider> brushSizeRetouchSlider_;
    QPointer<TLSlider> softnessCloneSlider_;
    QPointer<TLSlider> softnessRetouchSlider_;
    QPointer<TLSlider> opacityCloneSlider_;
    QPointer<TLSlider> opacityRetouchSlider_;
    std::array<QPointer<TLSlider>, PaletteValueSpec::kCount> valueSliders_;
};
