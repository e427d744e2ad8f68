#pragma once
// How one of the palette's sliders is set up: its range, the value it starts with, the value a
// double click restores, and the two display flags, each left as the slider has it unless given.
#include <optional>

class TLSlider;

struct SliderSettings {
    double minimum = 0.0;
    double maximum = 1.0;
    double start = 0.0;
    double defaultValue = 0.0;
    // The label shows the value itself.
    std::optional<bool> showRealValue;
    // The label shows a signed percentage around the middle of the range.
    std::optional<bool> showNegativeValue;

    // Flags first: turning the real value off lays the slider out again and resets its range.
    void applyTo(TLSlider& slider) const;
};
