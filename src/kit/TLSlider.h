#pragma once
// The kit's horizontal value slider: a skinned track with a thin gradient line, a knob, optional
// minus and plus step buttons that repeat while held, an optional title whose double-click
// restores a default value, and an optional value field at the right end showing the value as a
// percentage, a signed percentage or the value itself, where the user can type a number.
//
// Every change the user makes is announced by the action() signal. isChangingContinue() tells the
// first action of a press (false) from the following ones of the same press (true), so an owner
// can register one undo step per press.
//
// Set-up as the interface files did it: create the slider at its size, set the appearance
// options (value field width, title width, step buttons and title as children, image names), then
// call awakeFromNib() once; configure bounds, default and value afterwards. Layout positions are
// the design's y-up frames inside the slider.
#include "kit/SkinImageView.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLSliderGradientView.h"
#include "kit/TLSliderScale.h"
#include "kit/TLSliderValueField.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/ui/Geometry.h"

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <optional>

class TLSlider : public QWidget,
                 public TLSliderValueFieldDelegate,
                 public TLAttributedTextFieldDelegate {
    Q_OBJECT
public:
    // The value of defaultValue() that means "no default" (2^63).
    static constexpr double kNoDefaultValue = 9223372036854775808.0;
    // A step of the buttons and bracket keys: this share of the range.
    static constexpr double kStepShare = 1.0 / 30.0;
    // How often a held step button repeats, in milliseconds.
    static constexpr int kRepeatIntervalMs = 100;
    // How long the knob glides to a new value, in seconds.
    static constexpr double kKnobAnimationSeconds = 0.15;
    // Extra title width in German, in points.
    static constexpr double kGermanTitleExtra = 17.0;

    explicit TLSlider(QWidget* parent = nullptr);
    ~TLSlider() override;

    // Lays the slider out (with the German title width) and sets up its title.
    void awakeFromNib();
    // Builds the whole layout and resets the value model to [0, 1], R 100, value 0.5, no default.
    virtual void validateSlider();

    // Value model.
    double minValue() const override { return scale_.minValue; }
    void setMinValue(double value);
    double maxValue() const override { return scale_.maxValue; }
    void setMaxValue(double value) { scale_.maxValue = value; }
    double doubleValue() const { return doubleValue_; }
    // Nothing when equal; otherwise stored (held to the bounds) and the knob moves, animated.
    virtual void setDoubleValue(double value);
    double curentValue() const override { return doubleValue_; }
    double defaultValue() const { return defaultValue_; }
    void setDefaultValue(double value) { defaultValue_ = value; }
    bool hasDefaultValue() const { return defaultValue_ != kNoDefaultValue; }
    std::uint64_t maxValueRange() const override { return scale_.maxValueRange; }
    void setMaxValueRange(std::uint64_t range) { scale_.maxValueRange = range; }
    const TLSliderScale& scale() const { return scale_; }

    // Display.
    bool isShowNegativeValue() const override { return scale_.showNegativeValue; }
    void setShowNegativeValue(bool show);
    bool isShowRealValue() const override { return scale_.showRealValue; }
    // Turning real display off lays the slider out again (resetting the value model).
    void setShowRealValue(bool show);
    bool isHiddenBackground() const { return hiddenBackground_; }
    void setHiddenBackground(bool hidden);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    // One step up or down (no action is sent); a held step button repeats it.
    void increase();
    void decrease();
    // A repeat step is due (the step button is held on it).
    bool isRepeating() const { return repeat_.isPending(); }
    // A press is under way and this is not its first action.
    bool isChangingContinue() const;
    bool beginChanging() const { return beginChanging_; }

    // The cursor shown while the knob is dragged; cleared when the press ends.
    std::optional<QCursor> selectionCursor() const { return selectionCursor_; }
    void setSelectionCursor(const std::optional<QCursor>& cursor) { selectionCursor_ = cursor; }

    // Appearance, in effect at the next layout.
    QString decreaseButtonImageName() const { return decreaseButtonImageName_; }
    void setDecreaseButtonImageName(const QString& name) { decreaseButtonImageName_ = name; }
    QString increaseButtonImageName() const { return increaseButtonImageName_; }
    void setIncreaseButtonImageName(const QString& name) { increaseButtonImageName_ = name; }
    QString decreaseButtonImageNameSelected() const { return decreaseButtonImageNameSelected_; }
    void setDecreaseButtonImageNameSelected(const QString& name)
    {
        decreaseButtonImageNameSelected_ = name;
    }
    QString increaseButtonImageNameSelected() const { return increaseButtonImageNameSelected_; }
    void setIncreaseButtonImageNameSelected(const QString& name)
    {
        increaseButtonImageNameSelected_ = name;
    }
    QString valueTextFieldFormat() const { return scale_.format; }
    void setValueTextFieldFormat(const QString& format) { scale_.format = format; }
    std::optional<double> valueTextFieldWidthNumber() const { return valueTextFieldWidth_; }
    void setValueTextFieldWidthNumber(std::optional<double> width) { valueTextFieldWidth_ = width; }
    std::optional<double> nameTextFieldWidthNumber() const { return nameTextFieldWidth_; }
    void setNameTextFieldWidthNumber(std::optional<double> width) { nameTextFieldWidth_ = width; }
    bool sliderReverseGradientColors() const { return reverseGradient_; }
    void setSliderReverseGradientColors(bool reverse) { reverseGradient_ = reverse; }
    bool hasHueGradient() const { return hasHueGradient_; }
    void setHasHueGradient(bool hue) { hasHueGradient_ = hue; }
    QColor gradientStartColor() const { return gradientStartColor_; }
    void setGradientStartColor(const QColor& color) { gradientStartColor_ = color; }
    QColor gradientEndColor() const { return gradientEndColor_; }
    void setGradientEndColor(const QColor& color) { gradientEndColor_ = color; }

    // Parts placed by the owner (children of the slider) and parts the layout builds.
    SkinImageView* increaseButton() const { return increaseButton_; }
    void setIncreaseButton(SkinImageView* button) { increaseButton_ = button; }
    SkinImageView* decreaseButton() const { return decreaseButton_; }
    void setDecreaseButton(SkinImageView* button) { decreaseButton_ = button; }
    TLAttributedTextField* sliderTitle() const { return sliderTitle_; }
    void setSliderTitle(TLAttributedTextField* title) { sliderTitle_ = title; }
    QColor sliderTitleDefaultColor() const { return sliderTitleDefaultColor_; }
    void setSliderTitleDefaultColor(const QColor& color) { sliderTitleDefaultColor_ = color; }
    QWidget* sliderBar() const { return sliderBar_; }
    TLSliderValueField* valueLabel() const { return valueLabel_; }
    SkinImageView* sliderMarker() const { return sliderMarker_; }
    SkinImageView* knob() const { return knob_; }
    TLSliderGradientView* gradientView() const { return gradientView_; }
    // Where the knob can be grabbed: its column over the slider's height (Qt coordinates).
    QRect knobFrame() const;

    // Value field and title.
    void textFieldValueWasChangedTo(int number) override;
    void textFieldValueChangingWasFinished(int number) override;
    bool answersDoubleClickFromTextField() const override { return true; }
    void doubleClickFromTextField(TLAttributedTextField* field) override;

    // The value under a pointer at x (slider coordinates).
    double valueForXPosition(double x) const;

signals:
    void action();

protected:
    // Places the knob for the current value; the value text is rewritten unless typing is under
    // way.
    virtual void validateKnobPositionAnimated(bool animated);
    virtual void validateThumbImage();
    void validateValueLabel();
    void sendAction();
    // The knob's y-up frame as the layout placed it, for a new x.
    void moveKnob(double x, double y, bool animated, double seconds);
    bool knobOrTrackPressed() const { return knobSelected_ || sliderSelected_; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    TLSliderScale scale_;
    double doubleValue_ = 0.0;
    double defaultValue_ = kNoDefaultValue;
    QPointer<QWidget> sliderBar_;
    QPointer<SkinImageView> knob_;
    QPointer<SkinImageView> sliderMarker_;
    QPointer<TLSliderValueField> valueLabel_;
    QPointer<TLSliderGradientView> gradientView_;
    bool isNeedSetDoubleValueWithoutValidation_ = false;

private:
    void initializeSlider();
    void layOutValueField(double W, double H, double VW);
    void layOutTrack(double W, double H, double VW, double NW);
    void layOutMarker();
    void layOutKnob(double H);
    void addGradientViewToView(QWidget* view, const geo::Rect& frame);
    void press(QPointF position, int clickCount);
    void pressStepButton(bool increasing);
    void dragStepButton(QPointF position);
    void releaseStepButton();
    void step(double delta);
    void increaseButtonClick();
    void decreaseButtonClick();
    SkinImageView* heldButton() const;
    bool hits(const QWidget* part, QPointF position) const;
    void setButtonImage(SkinImageView* button, const QString& name);
    double trackX() const;
    double trackWidth() const;
    double knobWidth() const;

    double knobY_ = 0.0;
    bool knobSelected_ = false;
    bool lastClickKnobSelected_ = false;
    bool sliderSelected_ = false;
    bool increaseSelected_ = false;
    bool decreaseSelected_ = false;
    bool pausedIncreasing_ = false;
    bool continuous_ = true;
    bool hiddenBackground_ = false;
    bool beginChanging_ = false;
    int clickCount_ = 1;
    QPointer<SkinImageView> increaseButton_;
    QPointer<SkinImageView> decreaseButton_;
    QPointer<TLAttributedTextField> sliderTitle_;
    QString decreaseButtonImageName_;
    QString increaseButtonImageName_;
    QString decreaseButtonImageNameSelected_;
    QString increaseButtonImageNameSelected_;
    std::optional<double> valueTextFieldWidth_;
    std::optional<double> nameTextFieldWidth_;
    std::optional<QCursor> selectionCursor_;
    bool reverseGradient_ = false;
    bool hasHueGradient_ = false;
    QColor gradientStartColor_;
    QColor gradientEndColor_;
    QColor sliderTitleDefaultColor_;
    QColor valueFieldDefaultColor_;
    DelayedCall repeat_;
};
