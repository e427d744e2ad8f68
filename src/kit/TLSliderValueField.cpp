// The slider's value field. Its text view is placed by the design's y-up frame within the field.
#include "kit/TLSliderValueField.h"

#include "kit/SkinFont.h"
#include "kit/TLSliderScale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/YFlip.h"

#include <cmath>

namespace {
// The text view: its font size, height, grey text and how far it reaches past the field's sides.
constexpr double kPointSize = 13.0;
// The text view is 15 high but centred as a 13-point line (see layOut), so it reaches past the
// line above and below.
constexpr double kTextHeight = 15.0;
constexpr double kTextLineHeight = 13.0;
constexpr double kSideOverhang = 3.0;
constexpr float kTextGrey = 0.682f;
// Bounds of the text view's own integer.
constexpr qint64 kMinInt = -100;
constexpr qint64 kMaxInt = 20000;
} // namespace

TLSliderValueField::TLSliderValueField(QWidget* parent) : QWidget(parent)
{
    valueTextField_ = new QKTextView(this);
    valueTextField_->setObjectName(QStringLiteral("sliderValueText"));
    valueTextField_->setFont(SkinFont::font(kPointSize));
    valueTextField_->setStyle(4);
    valueTextField_->setTextColor(QColor::fromRgbF(kTextGrey, kTextGrey, kTextGrey, 1.0f));
    valueTextField_->setMinIntValue(kMinInt);
    valueTextField_->setMaxIntValue(kMaxInt);
    valueTextField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueTextField_->setTextContainerInset({0.0, 2.0});
    valueTextField_->setTextDelegate(this);
    // A null sender means the handler runs for this notification from any text view, so
    // textFieldValueChangingWasFinished checks the sender itself.
    NotificationCenter::defaultCenter().addObserver(
        this, QKTextView::kStartIntValueUserDidChange, nullptr,
        [this](const Notification& notification) {
            textFieldValueChangingWasFinished(notification.sender);
        });
    // Places the text view for the size the field has now; calling layOut again after the field is
    // resized re-places it.
    layOut();
}

void TLSliderValueField::layOut()
{
    const double w = width();
    const double h = height();
    // In the y-up frame, y is the spare height above a 13-point line, halved in single precision
    // and rounded: a field 20 high gives (20 - 13) / 2 = 3.5, so y = 4. The view is 6 points wider
    // than the field, 3 past each side.
    const geo::Rect frame(-kSideOverhang,
                          std::round(static_cast<float>((h - kTextLineHeight) / 2.0)),
                          w + 2 * kSideOverhang, kTextHeight);
    // YFlip(h) turns the y-up frame into Qt's y-down coordinates within the field.
    valueTextField_->setGeometry(geo::YFlip(h).toQt(frame).toRect());
}

void TLSliderValueField::setEditable(bool editable)
{
    editable_ = editable;
    // editable_ only records the flag for isEditable; the text view's read-only state is what
    // blocks typing.
    valueTextField_->setReadOnly(!editable);
}

QString TLSliderValueField::stringValue() const
{
    return valueTextField_->string();
}

void TLSliderValueField::setStringValue(const QString& text)
{
    valueTextField_->setString(text);
    valueTextField_->update();
}

QColor TLSliderValueField::textColor() const
{
    return valueTextField_->color();
}

void TLSliderValueField::setTextColor(const QColor& color)
{
    valueTextField_->setTextColor(color);
}

void TLSliderValueField::setMinIntValue(qint64 value)
{
    valueTextField_->setMinIntValue(value);
}

void TLSliderValueField::textDidChangeInTextView(QKTextView* textView)
{
    // Without a delegate the change is dropped; with one, the text is read as an integer on each
    // change.
    if (TLSliderValueFieldDelegate* delegate = delegate_.get())
        delegate->textFieldValueWasChangedTo(QKTextEditFilter::intValue(textView->string()));
}

QVariantMap TLSliderValueField::getParamsDictionaryForSlider()
{
    // With no delegate the text view gets an empty map and so no bounds from the slider.
    const TLSliderValueFieldDelegate* delegate = delegate_.get();
    if (delegate == nullptr)
        return {};
    // A fresh scale is filled from the delegate's current values, leaving format at its default,
    // so the bounds follow whatever the slider holds now.
    TLSliderScale scale;
    scale.minValue = delegate->minValue();
    scale.maxValue = delegate->maxValue();
    scale.maxValueRange = delegate->maxValueRange();
    scale.showRealValue = delegate->isShowRealValue();
    scale.showNegativeValue = delegate->isShowNegativeValue();
    return scale.valueFieldBounds();
}

void TLSliderValueField::textFieldValueChangingWasFinished(const void* sender)
{
    // Commits from other text views reach this handler too and are ignored here.
    if (sender != valueTextField_.data())
        return;
    if (TLSliderValueFieldDelegate* delegate = delegate_.get())
        delegate->textFieldValueChangingWasFinished(
            QKTextEditFilter::intValue(valueTextField_->string()));
}
