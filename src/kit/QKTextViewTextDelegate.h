#pragma once
// What a styled text view tells its owner: every change of its text. A slider's value field also
// hands the view its bounds dictionary (QKTextEditFilter's keys) each time editing begins.
#include "kit/DelegatePointer.h"

#include <QVariantMap>

class QKTextView;

class QKTextViewTextDelegate : public KitDelegate {
public:
    virtual void textDidChangeInTextView(QKTextView* textView) = 0;
    // Whether getParamsDictionaryForSlider is answered; without it the view has no bounds.
    virtual bool answersParamsDictionaryForSlider() const { return false; }
    virtual QVariantMap getParamsDictionaryForSlider() { return {}; }
};
