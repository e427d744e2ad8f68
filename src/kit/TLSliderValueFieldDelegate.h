#pragma once
// What a slider's value field asks of its slider, and tells it.
#include "kit/DelegatePointer.h"

#include <cstdint>

class TLSliderValueFieldDelegate : public KitDelegate {
public:
    virtual double maxValue() const = 0;
    virtual double minValue() const = 0;
    virtual double curentValue() const = 0;
    // Each change of the typed number (a percentage, or the value in real display).
    virtual void textFieldValueWasChangedTo(int number) = 0;
    // The typed number is committed.
    virtual void textFieldValueChangingWasFinished(int number) = 0;
    virtual std::uint64_t maxValueRange() const = 0;
    virtual bool isShowRealValue() const = 0;
    virtual bool isShowNegativeValue() const = 0;
};
