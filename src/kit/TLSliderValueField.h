#pragma once
// The value field at a slider's right end: one styled text view (style 4) that shows the slider's
// value and lets the user type a number, bounded by what the slider's display allows. Every change
// of the typed number goes to the delegate, and so does its commit (when the text view posts
// "QKTextViewStartIntValueUserDidChange").
#include "kit/QKTextView.h"
#include "kit/TLSliderValueFieldDelegate.h"

#include <QPointer>
#include <QWidget>

class TLSliderValueField : public QWidget, public QKTextViewTextDelegate {
    Q_OBJECT
public:
    explicit TLSliderValueField(QWidget* parent = nullptr);
    // Builds the text view for the field's current size (the slider's layout sets the size
    // first).
    void layOut();

    QKTextView* valueTextField() const { return valueTextField_; }
    TLSliderValueFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLSliderValueFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);

    QString stringValue() const;
    void setStringValue(const QString& text);
    QColor textColor() const;
    void setTextColor(const QColor& color);
    void setMinIntValue(qint64 value);

    // QKTextViewTextDelegate.
    void textDidChangeInTextView(QKTextView* textView) override;
    bool answersParamsDictionaryForSlider() const override { return true; }
    QVariantMap getParamsDictionaryForSlider() override;

private:
    void textFieldValueChangingWasFinished(const void* sender);

    QPointer<QKTextView> valueTextField_;
    DelegatePointer<TLSliderValueFieldDelegate> delegate_;
    bool editable_ = true;
};
