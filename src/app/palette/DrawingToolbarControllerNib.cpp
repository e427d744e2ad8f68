// The palette's views, as its interface file would hold them: the column with its three tab pages,
// the tool and mask buttons, the erase controls, the histogram and the slider rows. The column is
// anchored at its top, so frames here are measured from the top (Qt coordinates); only the retouch
// sliders' box is placed y-up, by the set-up. Every control gets an accessible name from its title
// or tooltip, made distinct where titles repeat.
#include "app/palette/DrawingToolbarController.h"
#include "app/palette/PaletteControls.h"

#include "canvas/TLHistogramView.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinDrawing.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "kit/TLDrawingToolbarLineView.h"
#include "kit/TLSlider.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/ZoomMetrics.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using PaletteControls::describe;
using PaletteControls::label;
using PaletteControls::pictureButton;
using PaletteControls::textButton;

// The column's first height, before the main window gives it the content view's.
constexpr int kInitialHeight = 640;
// Left and right margins; the width left for controls between them.
constexpr int kMargin = 12;
// With kMargin 12 this is the column width less 24. Each row's right edge, kMargin + kInnerWidth,
// lines up with the right edges of the help button and the erase tips button.
const int kInnerWidth = int(ZoomMetrics::kPaletteColumnWidth) - 2 * kMargin;
// Tool buttons: size and the distance from one to the next; the first row's top.
constexpr QSize kToolSize(36, 32);
// Tool buttons start at x 12, 52, 92 and 132, with 4 pixels between the 36-wide buttons. The mask
// buttons use the same step, so each one sits under a tool.
constexpr int kToolStep = 40;
constexpr int kToolRowY = 12;
// The help button, at the top right of the column.
const QRect kHelpFrame(int(ZoomMetrics::kPaletteColumnWidth) - kMargin - 22, 17, 22, 22);
// Slider rows: height, title width and the gap before the slider; the slider's value field width.
constexpr int kRowHeight = 24;
// With the 2-pixel gap this puts every slider at x 12 + 86 + 2 = 100, which leaves kInnerWidth -
// 88 for the slider itself.
constexpr int kTitleWidth = 86;
constexpr int kTitleGap = 2;
constexpr double kValueFieldWidth = 34.0;
// The slider is 4 less than kRowHeight, so sliderRow centres it in its row with 2 pixels above and
// below.
constexpr int kSliderHeight = 20;
// Text buttons (precision, Reset, Apply, the lasso kinds).
constexpr int kTextButtonHeight = 24;
// The two lasso buttons widen this by 16 to 116 each. Reset and Apply use it unchanged.
constexpr int kHalfButtonWidth = 100;
// Erase tab: the mask row, the tool item box, the erase controls box and what is in it.
constexpr int kMaskRowY = 52;
constexpr int kMaskButtonHeight = 28;
constexpr int kFirstSeparatorY = 92;
// The tool item box spans y 100 to 192, between the separators at 92 and 198. Its 92 pixels hold
// the clone item's three rows, which end at 6 + 2 * 26 + 24 = 82.
const QRect kEraseCloneFrame(0, 100, int(ZoomMetrics::kPaletteColumnWidth), 92);
constexpr int kSecondSeparatorY = 198;
// The controls box runs from y 204 to 390. The method row, precision row and Erase button frames
// are measured inside it.
const QRect kEraseControlsFrame(0, 204, int(ZoomMetrics::kPaletteColumnWidth), 186);
constexpr QSize kMethodButtonSize(75, 52);
constexpr int kMethodRowY = 24;
constexpr int kPrecisionRowY = 104;
// The Erase button spans x 12 to 195, the image count 199 to 217 and the add-image button 219 to
// 251, so that row ends at x 251.
const QRect kEraseButtonFrame(kMargin, 140, 183, 32);
const QRect kImagesCountFrame(199, 146, 18, 20);
const QRect kAddImageFrame(219, 140, 32, 32);
// The erase tips' button, at the right end of the erase method row's title.
const QRect kEraseTipsFrame(kMargin + kInnerWidth - 20, 1, 20, 20);
// Adjust tab: the histogram under the help button, and the sliders below it.
const QRect kHistogramFrame(kMargin, 48, kInnerWidth, 80);
// The sliders start 12 below the histogram, which ends at 48 + 80 = 128.
constexpr int kAdjustSlidersY = 140;
// Retouch tab: the brush rows under the tools.
constexpr int kRetouchBrushRowY = 56;
// Rows of the retouch sliders' box: shown ones in this order, then the row of Reset and Apply,
// then the three the set-up hides.
constexpr std::array kRetouchRows = {
    PaletteValue::BrightnessBackground, PaletteValue::SaturationBackground,
    PaletteValue::HueBackground,        PaletteValue::ClarityBackground,
    PaletteValue::ContrastBackground,   PaletteValue::SharpenBackground,
    PaletteValue::LightenBackground,    PaletteValue::DarkenBackground,
    PaletteValue::ExposureBackground,   PaletteValue::ShadowBackground,
    PaletteValue::HighlightBackground,  PaletteValue::RedBackground,
    PaletteValue::GreenBackground,      PaletteValue::BlueBackground,
};
// These rows come after a gap of two row heights, which holds the Reset and Apply buttons (see
// makeRetouchSliders).
constexpr std::array kRetouchRowsShownLater = {PaletteValue::BlurBackground,
                                               PaletteValue::TemperatureBackground,
                                               PaletteValue::TintBackground};

// Draws a one-pixel-high line across the inner width at height y of its parent. The parent owns
// the line, so no pointer is kept.
void separator(QWidget* parent, int y)
{
    auto* line = new TLDrawingToolbarLineView(parent);
    line->setGeometry(kMargin, y, kInnerWidth, 1);
}

// A slider with its title at the left of a row whose top is y.
TLSlider* sliderRow(QWidget* parent, int y, const QString& name, const QString& titleKey)
{
    auto* slider = new TLSlider(parent);
    slider->setObjectName(name);
    // For a row whose top is y, the slider spans y + 2 to y + 22 and its title label spans y + 4
    // to y + 20, so both are centred on the 24-pixel row.
    slider->setGeometry(kMargin + kTitleWidth + kTitleGap, y + (kRowHeight - kSliderHeight) / 2,
                        kInnerWidth - kTitleWidth - kTitleGap, kSliderHeight);
    slider->setValueTextFieldWidthNumber(kValueFieldWidth);
    // The title label is made in the same parent as the slider, from the title key, and then
    // handed to the slider.
    slider->setSliderTitle(label(parent, QRect(kMargin, y + 4, kTitleWidth, 16), titleKey));
    // awakeFromNib is called last, after the geometry, the value field width and the title are in
    // place.
    slider->awakeFromNib();
    return slider;
}

// A vertical layout with no margins makes child fill parent and follow its size. That is how the
// column's later height, given by the main window, reaches the tab pages.
QWidget* fill(QWidget* parent, QWidget* child)
{
    // addWidget reparents child to parent, so the caller's parentless widgets end up owned by the
    // tree.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return child;
}

} // namespace

// Builds the view tree once. view_ is filled by backgroundView_, which is filled by the stacked
// tab pages. Each page is then filled by its own maker, and the help button is laid over all three
// pages.
void DrawingToolbarController::loadView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("drawingToolbarView"));
    view_->resize(int(ZoomMetrics::kPaletteColumnWidth), kInitialHeight);
    backgroundView_ = new TLDisablingView;
    backgroundView_->setObjectName(QStringLiteral("backgroundView"));
    fill(view_, backgroundView_);
    tabModesView_ = new QStackedWidget;
    tabModesView_->setObjectName(QStringLiteral("tabModesView"));
    fill(backgroundView_, tabModesView_);
    // The pages must be added in this order, because the makers below fetch them by the EraseTab,
    // AdjustTab and RetouchTab indices.
    for (const char* name : {"eraseTab", "adjustTab", "retouchTab"}) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        tabModesView_->addWidget(page);
    }
    makeEraseTab(tabModesView_->widget(EraseTab));
    makeAdjustTab(tabModesView_->widget(AdjustTab));
    makeRetouchTab(tabModesView_->widget(RetouchTab));
    // The help button belongs to backgroundView_, not to a tab page, so it keeps its top-right
    // frame whichever tab shows. It is not added to the layout, so its frame is kept as set.
    helpButton_ = pictureButton(backgroundView_, kHelpFrame, QStringLiteral("helpButton"),
                                QStringLiteral("palette_help"));
    describe(helpButton_, QStringLiteral("DrawingToolbarControllerHelpButton"));
    connect(helpButton_, &TLButton::clicked, this, [this] { helpButtonClick(); });
    // It shares its parent with tabModesView_, which fills that parent. Raising it keeps it drawn
    // above the pages and able to take clicks.
    helpButton_->raise();
    tabModesView_->setCurrentIndex(EraseTab);
}

// Every tool button starts at the origin with the tool size. The callers move it into its row.
TLButton* DrawingToolbarController::makeToolButton(QWidget* parent, const QString& name,
                                                   const QString& icon, const QString& tip)
{
    auto* button = pictureButton(parent, QRect(QPoint(0, 0), kToolSize), name, icon);
    describe(button, tip);
    // The action is looked up through toolActionOf each time the button is clicked. The button is
    // passed along so the handler knows which tool was chosen.
    connect(button, &TLButton::clicked, this,
            [this, button] { (this->*toolActionOf(button))(button); });
    return button;
}

// Erase tab.

void DrawingToolbarController::makeEraseTab(QWidget* page)
{
    // Makes the page from top to bottom: tool and mask rows, a separator, the tool item box, a
    // separator, then the erase controls.
    makeEraseToolRows(page);
    separator(page, kFirstSeparatorY);
    makeEraseCloneTabView(page);
    separator(page, kSecondSeparatorY);
    makeEraseControls(page);
}

void DrawingToolbarController::makeEraseToolRows(QWidget* page)
{
    // Tags: the item of the tool view each tool shows (0 brush size, 1 lasso kinds, 2 clone).
    drawMaskButton_ =
        makeToolButton(page, "drawMaskButton", "palette_draw", "DrawingToolbarControllerDrawMask");
    eraseMaskButton_ = makeToolButton(page, "eraseMaskButton", "palette_erase",
                                      "DrawingToolbarControllerEraseMask");
    lassoButton_ =
        makeToolButton(page, "lassoButton", "palette_lasso", "DrawingToolbarControllerLasso");
    cloneButton_ =
        makeToolButton(page, "cloneButton", "palette_clone", "DrawingToolbarControllerClone");
    const std::array<TLButton*, 4> tools = {drawMaskButton_, eraseMaskButton_, lassoButton_,
                                            cloneButton_};
    // Draw and erase both show item 0, so they share the brush size slider. The lasso shows item 1
    // and the clone item 2, matching the order of pages in eraseCloneTabView_.
    const std::array<int, 4> tags = {0, 0, 1, 2};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        tools[i]->move(kMargin + int(i) * kToolStep, kToolRowY);
        tools[i]->setTag(tags[i]);
    }
    drawMaskButton_->setState(1);

    // The mask buttons sit under the first three tools, at x 12, 52 and 92, and are 28 high.
    showMaskButton_ =
        pictureButton(page, QRect(kMargin, kMaskRowY, kToolSize.width(), kMaskButtonHeight),
                      "showMaskButton", "palette_show_mask");
    // As a toggle the button keeps its state between clicks. The button itself is passed to
    // showMaskButtonClick.
    showMaskButton_->setButtonType(TLButton::ButtonType::Toggle);
    describe(showMaskButton_, "Show Mask");
    connect(showMaskButton_, &TLButton::clicked, this,
            [this] { showMaskButtonClick(showMaskButton_); });
    auto* invert = pictureButton(
        page, QRect(kMargin + kToolStep, kMaskRowY, kToolSize.width(), kMaskButtonHeight),
        "invertMaskButton", "palette_invert_mask");
    describe(invert, "Invert Mask");
    // Invert and clear keep no member pointer: the page owns them, and their lambdas need only
    // this.
    connect(invert, &TLButton::clicked, this, [this] { invertMaskButtonClick(); });
    auto* clear = pictureButton(
        page, QRect(kMargin + 2 * kToolStep, kMaskRowY, kToolSize.width(), kMaskButtonHeight),
        "clearMaskButton", "palette_clear_mask");
    describe(clear, "Clear Mask");
    connect(clear, &TLButton::clicked, this, [this] { clearMaskButtonClick(); });
}

void DrawingToolbarController::makeEraseCloneTabView(QWidget* page)
{
    eraseCloneTabView_ = new QStackedWidget(page);
    eraseCloneTabView_->setObjectName(QStringLiteral("eraseCloneTabView"));
    eraseCloneTabView_->setGeometry(kEraseCloneFrame);
    auto* brushItem = new QWidget;
    auto* lassoItem = new QWidget;
    auto* cloneItem = new QWidget;
    // The items are added in brush, lasso, clone order, so their indices 0, 1 and 2 are the tags
    // the tool buttons carry.
    for (QWidget* item : {brushItem, lassoItem, cloneItem})
        eraseCloneTabView_->addWidget(item);

    brushSizeSlider_ = makeBrushRow(brushItem, 6, "brushSizeSlider", "Size",
                                    "DrawingToolbarControllerMarkingBrushSize");
    // The size slider shares brushSliderValueChanged with the clone and retouch size sliders. The
    // slider is passed so the handler can tell them apart.
    connectBrushSlider(brushSizeSlider_, &DrawingToolbarController::brushSliderValueChanged);

    // Freehand sits at x 12 and Polygonal is right-aligned to the inner right edge; both are 116
    // wide.
    freeLassoButton_ =
        textButton(lassoItem, QRect(kMargin, 6, kHalfButtonWidth + 16, kTextButtonHeight),
                   "freeLassoButton", "Freehand");
    poligonalLassoButton_ = textButton(lassoItem,
                                       QRect(kMargin + kInnerWidth - kHalfButtonWidth - 16, 6,
                                             kHalfButtonWidth + 16, kTextButtonHeight),
                                       "poligonalLassoButton", "Polygonal");
    freeLassoButton_->setState(1);
    connect(freeLassoButton_, &TLButton::clicked, this,
            [this] { freeLassoButtonClick(freeLassoButton_); });
    connect(poligonalLassoButton_, &TLButton::clicked, this,
            [this] { poligonalLassoButtonClick(poligonalLassoButton_); });

    brushSizeCloneSlider_ = makeBrushRow(cloneItem, 6, "brushSizeCloneSlider", "Size",
                                         "DrawingToolbarControllerCloneSize");
    // The clone rows are 26 apart, at 6, 32 and 58.
    softnessCloneSlider_ = makeBrushRow(cloneItem, 6 + kRowHeight + 2, "softnessCloneSlider",
                                        "Softness", "DrawingToolbarControllerCloneSoftness");
    opacityCloneSlider_ = makeBrushRow(cloneItem, 6 + 2 * (kRowHeight + 2), "opacityCloneSlider",
                                       "Opacity", "DrawingToolbarControllerCloneOpacity");
    connectBrushSlider(brushSizeCloneSlider_, &DrawingToolbarController::brushSliderValueChanged);
    connectBrushSlider(softnessCloneSlider_, &DrawingToolbarController::softnessSliderValueChanged);
    connectBrushSlider(opacityCloneSlider_, &DrawingToolbarController::opacitySliderValueChanged);
}

// The whole erase block lives in one TLDisablingView at the controls frame. Its children are the
// titles, method and precision buttons, the Erase button and the image controls.
void DrawingToolbarController::makeEraseControls(QWidget* page)
{
    disablingView_ = new TLDisablingView(page);
    disablingView_->setObjectName(QStringLiteral("disablingView"));
    disablingView_->setGeometry(kEraseControlsFrame);
    label(disablingView_, QRect(kMargin, 4, kInnerWidth, 16), "Erase Method");
    // In the box's coordinates this sits at y 1 and ends at the inner right edge, beside the Erase
    // Method title at y 4.
    eraseTipsButton_ =
        pictureButton(disablingView_, kEraseTipsFrame, "eraseTipsButton", "palette_movie");
    describe(eraseTipsButton_, "DrawingToolbarControllerEraseTips");
    connect(eraseTipsButton_, &TLButton::clicked, this, [this] { showEraseTips(); });
    makeMethodButtons(disablingView_);
    // The precision title sits 20 above its row, at y 84, below the method buttons, which end at
    // 24 + 52 = 76.
    label(disablingView_, QRect(kMargin, kPrecisionRowY - 20, kInnerWidth, 16), "Precision");
    makePrecisionButtons(disablingView_);

    // The Erase button has a three-part background and its own disabled picture. That picture
    // shows while unselectEraseButtons keeps the button on and disabled, which is while erase
    // results show.
    eraseButton_ = new TLButton(disablingView_);
    eraseButton_->setObjectName(QStringLiteral("eraseButton"));
    eraseButton_->setGeometry(kEraseButtonFrame);
    eraseButton_->setThreePartImageName(QStringLiteral("button"));
    eraseButton_->setDisabledImageName(QStringLiteral("erase_button_disabled"));
    eraseButton_->setTitle(QStringLiteral("Erase"));
    // The top bar has an Erase mode button too: this one says what it does.
    describe(eraseButton_, "DrawingToolbarControllerEraseButton");
    eraseButton_->initialize();
    connect(eraseButton_, &TLButton::clicked, this, [this] { eraseButtonClick(); });

    // The image count starts hidden and read-only.
    imagesCountTextView_ = new QKTextView(disablingView_);
    imagesCountTextView_->setObjectName(QStringLiteral("imagesCountTextView"));
    imagesCountTextView_->setGeometry(kImagesCountFrame);
    imagesCountTextView_->setStyle(0);
    imagesCountTextView_->setReadOnly(true);
    imagesCountTextView_->setAccessibleName(tr_key("DrawingToolbarControllerImagesCount"));
    imagesCountTextView_->hide();
    addImageButton_ =
        pictureButton(disablingView_, kAddImageFrame, "addImageButton", "palette_add_image");
    describe(addImageButton_, "DrawingToolbarControllerAddImage");
    connect(addImageButton_, &TLButton::clicked, this, [this] { addImageForErasingButtonClick(); });
}

// Buttons are stored in methodButtons_ by method, not by place. So firstMethodOn returns the
// method number that doErase sends to the delegate.
void DrawingToolbarController::makeMethodButtons(QWidget* box)
{
    // Places from the left show methods 0, 2 and 1; each place has its own picture.
    const std::array<int, 3> methodAtPlace = {0, 2, 1};
    // The spare width is split into two equal gaps. For an inner width of 261, gap = (261 - 225) /
    // 2 = 18, which puts the places at x 12, 105 and 198.
    const int gap = (kInnerWidth - 3 * kMethodButtonSize.width()) / 2;
    for (int place = 0; place < 3; ++place) {
        // The middle place shows method 2 and the right place method 1. For example, the middle
        // button is named eraseMethod3Button and uses the picture erase_method_place2.
        const int method = methodAtPlace[std::size_t(place)];
        const QRect frame(QPoint(kMargin + place * (kMethodButtonSize.width() + gap), kMethodRowY),
                          kMethodButtonSize);
        TLButton* button =
            pictureButton(box, frame, QStringLiteral("eraseMethod%1Button").arg(method + 1),
                          QStringLiteral("erase_method_place%1").arg(place + 1));
        connect(button, &TLButton::clicked, this, [this, button] { eraseMethodClick(button); });
        methodButtons_[std::size_t(method)] = button;
    }
}

void DrawingToolbarController::makePrecisionButtons(QWidget* box)
{
    const std::array<const char*, 3> names = {"normalErasePrecision", "highErasePrecision",
                                              "highestErasePrecision"};
    const std::array<const char*, 3> titles = {"Normal", "High", "Highest"};
    const std::array<const char*, 3> spoken = {"DrawingToolbarControllerPrecisionNormal",
                                               "DrawingToolbarControllerPrecisionHigh",
                                               "DrawingToolbarControllerPrecisionHighest"};
    // Three equal widths with 4 pixels between them. Integer division can leave up to 2 pixels
    // unused on the right: an inner width of 261 gives width 84 and buttons at 12, 100 and 188,
    // ending at 272.
    const int width = (kInnerWidth - 8) / 3;
    for (int tag = 0; tag < 3; ++tag) {
        const QRect frame(kMargin + tag * (width + 4), kPrecisionRowY, width, kTextButtonHeight);
        TLButton* button =
            textButton(box, frame, names[std::size_t(tag)], titles[std::size_t(tag)]);
        describe(button, spoken[std::size_t(tag)]);
        // The tag (0 Normal, 1 High, 2 Highest) is what eraseQualityControlClicked passes on. It
        // is also what setEraseQuality stores under kEraseQualityTagKey and what
        // PaletteValueMapping turns into the precision value.
        button->setTag(tag);
        connect(button, &TLButton::clicked, this,
                [this, button] { eraseQualityControlClicked(button); });
        precisionButtons_[std::size_t(tag)] = button;
    }
}

// Adjust tab.

void DrawingToolbarController::makeAdjustTab(QWidget* page)
{
    histogram_ = new TLHistogramView(page);
    histogram_->setObjectName(QStringLiteral("histogram"));
    histogram_->setGeometry(kHistogramFrame);
    histogram_->setAccessibleName(tr_key("Histogram"));
    slidersBox_ = new QWidget(page);
    slidersBox_->setObjectName(QStringLiteral("slidersBox"));
    // The box is one row high for each entry of adjustResetOrder. The rows themselves are made for
    // each spec in all() whose retouch flag is off, in all()'s order, each at row * 24.
    const auto& order = PaletteValueSpec::adjustResetOrder();
    slidersBox_->setGeometry(0, kAdjustSlidersY, int(ZoomMetrics::kPaletteColumnWidth),
                             int(order.size()) * kRowHeight);
    int row = 0;
    for (const PaletteValueSpec& spec : PaletteValueSpec::all()) {
        if (!spec.retouch)
            makeValueRow(slidersBox_, row++, spec.value);
    }
    // row now counts the adjust sliders made, so Reset sits 8 below the last one, right-aligned.
    // With 10 rows, for example, it is at y 140 + 240 + 8 = 388.
    resetButton_ = textButton(page,
                              QRect(kMargin + kInnerWidth - kHalfButtonWidth,
                                    kAdjustSlidersY + row * kRowHeight + 8, kHalfButtonWidth,
                                    kTextButtonHeight),
                              "resetButton", "Reset");
    describe(resetButton_, "DrawingToolbarControllerResetAdjustments");
    connect(resetButton_, &TLButton::clicked, this, [this] { resetButtonClick(); });
}

// Retouch tab.

void DrawingToolbarController::makeRetouchTab(QWidget* page)
{
    // The retouch tools use the erase tab's row positions and are made by makeToolButton, so their
    // clicks also go through toolActionOf.
    drawMaskRetouchButton_ = makeToolButton(page, "drawMaskRetouchButton", "palette_draw",
                                            "DrawingToolbarControllerDrawRetouch");
    eraseMaskRetouchButton_ = makeToolButton(page, "eraseMaskRetouchButton", "palette_erase",
                                             "DrawingToolbarControllerEraseRetouch");
    movingImageRetouchButton_ = makeToolButton(page, "movingImageRetouchButton", "palette_hand",
                                               "DrawingToolbarControllerHand");
    const std::array<TLButton*, 3> tools = {drawMaskRetouchButton_, eraseMaskRetouchButton_,
                                            movingImageRetouchButton_};
    for (std::size_t i = 0; i < tools.size(); ++i)
        tools[i]->move(kMargin + int(i) * kToolStep, kToolRowY);
    drawMaskRetouchButton_->setState(1);

    // Invert and clear follow after an extra 8-pixel gap, at x 140 and 180. They call the same
    // handlers as the erase tab's mask buttons.
    auto* invert =
        pictureButton(page, QRect(QPoint(kMargin + 3 * kToolStep + 8, kToolRowY), kToolSize),
                      "invertMaskRetouchButton", "palette_invert_mask");
    describe(invert, "DrawingToolbarControllerInvertRetouch");
    connect(invert, &TLButton::clicked, this, [this] { invertMaskButtonClick(); });
    auto* clear =
        pictureButton(page, QRect(QPoint(kMargin + 4 * kToolStep + 8, kToolRowY), kToolSize),
                      "clearMaskRetouchButton", "palette_clear_mask");
    describe(clear, "DrawingToolbarControllerClearRetouch");
    connect(clear, &TLButton::clicked, this, [this] { clearMaskButtonClick(); });

    // The brush rows are 26 apart, which leaves 2 pixels between rows.
    const int step = kRowHeight + 2;
    brushSizeRetouchSlider_ = makeBrushRow(page, kRetouchBrushRowY, "brushSizeRetouchSlider",
                                           "Size", "DrawingToolbarControllerRetouchSize");
    softnessRetouchSlider_ = makeBrushRow(page, kRetouchBrushRowY + step, "softnessRetouchSlider",
                                          "Softness", "DrawingToolbarControllerRetouchSoftness");
    opacityRetouchSlider_ = makeBrushRow(page, kRetouchBrushRowY + 2 * step, "opacityRetouchSlider",
                                         "Opacity", "DrawingToolbarControllerRetouchOpacity");
    connectBrushSlider(brushSizeRetouchSlider_, &DrawingToolbarController::brushSliderValueChanged);
    connectBrushSlider(softnessRetouchSlider_,
                       &DrawingToolbarController::softnessSliderValueChanged);
    connectBrushSlider(opacityRetouchSlider_, &DrawingToolbarController::opacitySliderValueChanged);
    makeRetouchSliders(page);
}

// The box gets only a size here, not a position; the set-up places it.
void DrawingToolbarController::makeRetouchSliders(QWidget* page)
{
    backgroundSlidersBox_ = new QWidget(page);
    backgroundSlidersBox_->setObjectName(QStringLiteral("backgroundSlidersBox"));
    int row = 0;
    for (PaletteValue which : kRetouchRows)
        makeValueRow(backgroundSlidersBox_, row++, which);
    // With the 14 shown rows this is 14 * 24 + 8 = 344. Reset goes at the left and Apply at the
    // right.
    const int buttonsY = row * kRowHeight + 8;
    resetButton2_ = textButton(backgroundSlidersBox_,
                               QRect(kMargin, buttonsY, kHalfButtonWidth, kTextButtonHeight),
                               "resetButton2", "Reset");
    describe(resetButton2_, "DrawingToolbarControllerResetRetouch");
    connect(resetButton2_, &TLButton::clicked, this, [this] { resetButtonRetouchClick(); });
    applyRetouchButton_ = textButton(backgroundSlidersBox_,
                                     QRect(kMargin + kInnerWidth - kHalfButtonWidth, buttonsY,
                                           kHalfButtonWidth, kTextButtonHeight),
                                     "applyRetouchButton", "Apply");
    describe(applyRetouchButton_, "DrawingToolbarControllerApplyRetouch");
    connect(applyRetouchButton_, &TLButton::clicked, this, [this] { applyRetouchButtonClick(); });
    // Rows 14 and 15 (y 336 to 384) hold the button row, so the last three values take rows 16 to
    // 18, at y 384, 408 and 432.
    row += 2;
    for (PaletteValue which : kRetouchRowsShownLater)
        makeValueRow(backgroundSlidersBox_, row++, which);
    // With 14 + 2 + 3 = 19 rows the box is 456 high.
    backgroundSlidersBox_->resize(int(ZoomMetrics::kPaletteColumnWidth), row * kRowHeight);
}

// Slider rows.

TLSlider* DrawingToolbarController::makeValueRow(QWidget* box, int row, PaletteValue which)
{
    const PaletteValueSpec& spec = PaletteValueSpec::of(which);
    // row * kRowHeight is the row's top inside box, so rows are packed with no gap.
    TLSlider* slider = sliderRow(box, row * kRowHeight, spec.sliderName, spec.titleKey);
    // A value whose neutral is its minimum (blur) reads as a plain percentage, not as -50.
    if (spec.slider.defaultValue == spec.slider.minimum)
        slider->setShowNegativeValue(false);
    // Retouch rows get an accessible name built from a template holding the title. This keeps them
    // distinct from adjust rows with the same title.
    const QString title = tr_key(spec.titleKey);
    slider->setAccessibleName(
        spec.retouch ? tr_key("DrawingToolbarControllerRetouchValue").arg(title) : title);
    // The handler receives the value kind, not the slider. The slider is kept in valueSliders_ at
    // that kind's spec index.
    connect(slider, &TLSlider::action, this, [this, which] { valueSliderChanged(which); });
    valueSliders_[std::size_t(PaletteValueSpec::index(which))] = slider;
    return slider;
}

// Brush rows take their visible title and their spoken name separately, because several tabs have
// rows titled Size, Softness and Opacity.
TLSlider* DrawingToolbarController::makeBrushRow(QWidget* parent, int y, const QString& name,
                                                 const QString& title, const QString& spoken)
{
    TLSlider* slider = sliderRow(parent, y, name, title);
    slider->setAccessibleName(tr_key(spoken));
    return slider;
}

void DrawingToolbarController::connectBrushSlider(
    TLSlider* slider, void (DrawingToolbarController::*action)(TLSlider*))
{
    // action points to a member that takes the slider, so one connection serves the size, softness
    // and opacity handlers. The slider and action are captured by value.
    connect(slider, &TLSlider::action, this, [this, slider, action] { (this->*action)(slider); });
}
