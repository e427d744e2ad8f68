// The palette's life cycle: making the view and setting it up, the notifications it follows, the
// keys it takes, the undo plumbing, and the small calls of the main window.
#include "app/palette/DrawingToolbarController.h"

#include "app/imageview/TLImageView.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "kit/TLSlider.h"
#include "kit/TLSliderValueField.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UndoSteps.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/EventKeyEquivalent.h"
#include "platform/ui/YFlip.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The dimming of the column while it is disabled, and of the erase controls under the clone stamp.
constexpr double kDisablingAlpha = 0.6;
// The retouch sliders' box starts this far below the top of the retouch tab.
constexpr double kRetouchSlidersTop = 155.0;
// The precision tag when none was stored.
constexpr long kDefaultPrecisionTag = 1;

// Brush sliders: range, start and double-click value, display flags.
const SliderSettings kMarkingBrushSize{10, 400, 60, 60, true, false};
const SliderSettings kCloneBrushSize{10, 250, 60, 60, true, false};
const SliderSettings kRetouchBrushSize{10, 400, 60, 60, true, false};
const SliderSettings kCloneSoftness{0, 100, 50, 50, std::nullopt, false};
const SliderSettings kRetouchSoftness{0, 100, 100, 100, true, false};
// One setting serves both the clone and the retouch opacity sliders: from 0.01 to 1, starting at
// 1.
const SliderSettings kOpacity{0.01, 1, 1, 1, false, false};

// How far the highest precision button moves left where its neighbours' titles run longer.
double precisionNudgeForLanguage(const QString& language)
{
    // Codes are matched exactly, except that any code beginning with "es" counts as Spanish. So
    // "de-AT" or "pt-PT" get no nudge.
    if (language == QStringLiteral("de"))
        return 2.0;
    if (language == QStringLiteral("it"))
        return 10.0;
    if (language == QStringLiteral("pt-BR") || language.startsWith(QStringLiteral("es")))
        return 5.0;
    return 0.0;
}

// The field where a slider's value can be typed is named after the slider (once the settings
// have made the field for good).
void nameValueField(TLSlider& slider)
{
    // Nothing happens when the slider has no value field or the field has no text field. The name
    // is built from the slider's accessible name, so that name must be set first.
    if (TLSliderValueField* field = slider.valueLabel(); field && field->valueTextField())
        field->valueTextField()->setAccessibleName(
            tr_key("DrawingToolbarControllerSliderValue").arg(slider.accessibleName()));
}

int askInMessageBox(QWidget* parent, const QString& message, const QString& yes, const QString& no)
{
    QMessageBox box(parent);
    box.setText(message);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
    box.addButton(no, QMessageBox::NoRole);
    box.setDefaultButton(yesButton);
    box.exec();
    // Only the yes button answers 1. The no button, or closing the box without choosing, answers
    // 0.
    return box.clickedButton() == yesButton ? 1 : 0;
}

} // namespace

const std::array<QString, 3>& DrawingToolbarController::methodNames()
{
    // The array is built once, on the first call. Its order matches methodButtons_ 0, 1 and 2.
    static const std::array<QString, 3> names = {
        QStringLiteral("velmar"), QStringLiteral("dorvish"), QStringLiteral("quennet")};
    return names;
}

DrawingToolbarController::DrawingToolbarController(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), retouchDefaults_(RetouchDefaultValues::bundled())
{
    // values_ is filled with the stored defaults here, so value() answers before the view exists.
    for (const PaletteValueSpec& spec : PaletteValueSpec::all())
        storeValue(spec.value, spec.stored);
    alertRunner_ = [this](const QString& message, const QString& yes, const QString& no) {
        // The box gets the column's window as its parent while the view is loaded, and no parent
        // before then.
        return askInMessageBox(view_ ? view_->window() : nullptr, message, yes, no);
    };
}

DrawingToolbarController::~DrawingToolbarController()
{
    // Observers are removed first, so no notification reaches the controller while it is being
    // torn down.
    NotificationCenter::defaultCenter().removeObservers(this);
    delete eraseHelpWindowController_.data();
    // The column has no parent, so the controller deletes it. A null QPointer gives a null
    // pointer, and deleting null does nothing.
    delete view_.data();
}

QKView* DrawingToolbarController::view()
{
    // The column is built and set up on the first call. If something else destroys it, the
    // QPointer turns null and the next call builds it again.
    if (!view_) {
        loadView();
        awakeFromNib();
    }
    return view_;
}

// Set-up.

void DrawingToolbarController::awakeFromNib()
{
    backgroundView_->setDisablingAlpha(kDisablingAlpha);
    disablingView_->setDisablingAlpha(kDisablingAlpha);
    hideRetouchRowsShownLater();
    placeBackgroundSlidersBox();
    nudgePrecisionButtonsForLanguage();
    precisionButtonController_.addButtons(
        {precisionButtons_[0], precisionButtons_[1], precisionButtons_[2]});
    // The marking brush is the remembered tool when the palette starts.
    tempButton_ = drawMaskButton_;
    view_->setPatternImageName(QStringLiteral("sidebar_back"));
    tempSelectedButton_ = methodButtons_[1];
    // Erase method 1 is preselected without leaving an undo step.
    withUndoRegistrationDisabled([this] { setSelectedButton(); });
    selectedModeIndex_ = EraseTab;
    setUpSliders();
    // This is set only after setUpSliders, so the "[" and "]" keys act on a slider whose range is
    // already set.
    currentSizeSlider_ = brushSizeSlider_;
    validateAllBrushes();
    observeNotifications();
    setToolTipsForEraseMethodButtons();
    applyRetouchButton_->setEnabled(false);
    previousSelectedSegment_ = precisionButtonController_.selectedButtonTag();
    resetButton_->setEnabled(false);
    // This runs last, so the stored precision and the retouch reset act on sliders that are fully
    // set up.
    applyStoredPrecision();
}

void DrawingToolbarController::hideRetouchRowsShownLater()
{
    for (PaletteValue which : {PaletteValue::TemperatureBackground, PaletteValue::TintBackground,
                               PaletteValue::BlurBackground}) {
        TLSlider* slider = valueSlider(which);
        slider->hide();
        // A slider may have no title label; only an existing one is hidden.
        if (slider->sliderTitle())
            slider->sliderTitle()->hide();
    }
}

void DrawingToolbarController::placeBackgroundSlidersBox()
{
    const double pageHeight = tabModesView_->widget(RetouchTab)->height();
    const double boxHeight = backgroundSlidersBox_->height();
    // The box's y is pageHeight − boxHeight − 155. For a 500-high page and a 200-high box, that is
    // 500 − 200 − 155 = 145.
    geo::setFrame(*backgroundSlidersBox_, {0.0, pageHeight - boxHeight - kRetouchSlidersTop,
                                           double(backgroundSlidersBox_->width()), boxHeight});
}

void DrawingToolbarController::nudgePrecisionButtonsForLanguage()
{
    const double nudge = precisionNudgeForLanguage(ServiceUtils::currentLocalization());
    TLButton* highest = precisionButtons_[2];
    // Only the third button moves, by the nudge truncated to whole pixels; in Italian that is 10
    // to the left.
    highest->move(highest->x() - int(nudge), highest->y());
}

void DrawingToolbarController::setUpSliders()
{
    const std::pair<TLSlider*, const SliderSettings*> brushes[] = {
        {brushSizeSlider_, &kMarkingBrushSize},
        {brushSizeCloneSlider_, &kCloneBrushSize},
        {brushSizeRetouchSlider_, &kRetouchBrushSize},
        {softnessCloneSlider_, &kCloneSoftness},
        {softnessRetouchSlider_, &kRetouchSoftness},
        {opacityCloneSlider_, &kOpacity},
        {opacityRetouchSlider_, &kOpacity},
    };
    for (const auto& [slider, settings] : brushes) {
        settings->applyTo(*slider);
        // The field is named after the settings are applied, because the settings make the field.
        nameValueField(*slider);
    }
    for (const PaletteValueSpec& spec : PaletteValueSpec::all()) {
        spec.slider.applyTo(*valueSlider(spec.value));
        nameValueField(*valueSlider(spec.value));
        // Each value is stored again once its slider has its range.
        storeValue(spec.value, spec.stored);
    }
}

void DrawingToolbarController::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kStartDrawingRetouch, nullptr,
                       [this](const Notification&) { validateRetouchApplyButtons(); });
    center.addObserver(
        this, kUnselectMethodButtons, nullptr, [this](const Notification& notification) {
            const QVariant object = notification.userInfo.value(QStringLiteral("object"));
            // A notification without an "object" entry counts as true.
            unselectEraseButtons(object.isValid() ? object.toBool() : true);
        });
    center.addObserver(this, kValidateMethodButtons, nullptr,
                       [this](const Notification&) { validateEraseButtons(); });
}

void DrawingToolbarController::setToolTipsForEraseMethodButtons()
{
    for (std::size_t method = 0; method < methodButtons_.size(); ++method) {
        const QString tip =
            tr_key(QStringLiteral("DrawingToolbarControllerHelpText%1").arg(method + 1));
        methodButtons_[method]->setToolTip(tip);
        // The tooltip doubles as the button's accessible name.
        methodButtons_[method]->setAccessibleName(tip);
    }
}

void DrawingToolbarController::applyStoredPrecision()
{
    // A stored tag that names no precision button counts as none stored.
    const QVariant stored = defaults_.object(kEraseQualityTagKey);
    const long storedTag = stored.isValid() ? long(stored.toLongLong()) : kDefaultPrecisionTag;
    // A missing value or a tag outside 0–2, such as 5, falls back to 1. A value that is not a
    // number reads as 0 and so selects tag 0.
    const long tag = storedTag >= 0 && storedTag <= 2 ? storedTag : kDefaultPrecisionTag;
    // Both steps share one block with registration off, so starting up leaves no undo step.
    withUndoRegistrationDisabled([this, tag] {
        eraseQualitySegmentClicked(tag);
        resetButtonRetouchClick();
    });
}

// Keys.

void DrawingToolbarController::keyDown(QKeyEvent* event)
{
    // Keys are ignored until the view is loaded.
    if (!event || !view_)
        return;
    // Only the first character of the key equivalent is compared.
    const QString key = EventKeyEquivalent::keyEquivalent(*event).left(1);
    if (key == QStringLiteral("/")) {
        showHideMask();
    } else if (key == QStringLiteral("[") || key == QStringLiteral("]")) {
        if (currentSizeSlider_) {
            if (key == QStringLiteral("["))
                currentSizeSlider_->decrease();
            else
                currentSizeSlider_->increase();
        }
        // The change is reported, with a null sender, even when no size slider is current.
        currentSizeSliderValueChanged(nullptr);
    } else if (key == QStringLiteral("x") && selectedModeIndex_ != AdjustTab) {
        switchPaintErase();
    }
}

// Calls of the main window.

void DrawingToolbarController::setCountOfImagesForErase(qint64 count)
{
    // A count of zero or below hides the label and clears its text.
    imagesCountTextView_->setVisible(count > 0);
    imagesCountTextView_->setString(count > 0 ? QString::number(count) : QString());
}

TLImageView* DrawingToolbarController::imageView() const
{
    return imageView_;
}

void DrawingToolbarController::setImageView(TLImageView* imageView)
{
    imageView_ = imageView;
    // The crop strip acts on the same crop view.
    cropStrip_.setImageView(imageView);
}

void DrawingToolbarController::disable()
{
    // Only interaction with the background view is switched off here.
    backgroundView_->setEnableInteractions(false);
}

void DrawingToolbarController::enable()
{
    backgroundView_->setEnableInteractions(true);
}

void DrawingToolbarController::helpButtonClick()
{
    // With no delegate set, send does nothing.
    send(&Delegate::fastHelpClick, ServiceUtils::getHelpArray());
}

void DrawingToolbarController::addImageForErasingButtonClick()
{
    send(&Delegate::addImageForErasingDrawingToolbarController, this);
}

// Delegate and undo plumbing.

bool DrawingToolbarController::delegateIsMaskClear() const
{
    Delegate* target = delegate_.get();
    // With no delegate, the mask counts as not clear.
    return target && target->isMaskClear();
}

bool DrawingToolbarController::delegateIsMaskCleared() const
{
    Delegate* target = delegate_.get();
    // With no delegate, the mask counts as not cleared.
    return target && target->isMaskCleared();
}

void DrawingToolbarController::sendToolAndMode(qint64 mode)
{
    // The tool is sent before the mode, so the delegate switches to the painter tool first.
    send(&Delegate::drawingToolbarControllerSetTool, this, kPainterTool);
    send(&Delegate::drawingToolbarControllerSetMode, this, mode);
}

void DrawingToolbarController::registerUndo(std::function<void()> inverse)
{
    // With no undo manager, the inverse is simply dropped.
    if (undoManager_)
        undoManager_->registerUndo(this, std::move(inverse));
}

bool DrawingToolbarController::isUndoingOrRedoing() const
{
    // With no undo manager, this is always false.
    return undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing());
}

void DrawingToolbarController::beginUndoGroup()
{
    if (undoManager_)
        undoManager_->beginUndoGrouping();
}

void DrawingToolbarController::endUndoGroup()
{
    if (undoManager_)
        undoManager_->endUndoGrouping();
}

void DrawingToolbarController::withUndoRegistrationDisabled(const std::function<void()>& work)
{
    UndoSteps::withoutRegistration(undoManager_, work);
}

void DrawingToolbarController::post(const QString& name)
{
    // The notification goes out with only its name.
    NotificationCenter::defaultCenter().post(name);
}
