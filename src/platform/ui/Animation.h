#pragma once
// Animations of widget properties and fades, with durations in seconds as the callers give them.
// A process-wide scale multiplies every duration; tests set it to 0, and then every animation
// jumps to its end value and calls its completion before returning.
#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <functional>

class QWidget;

class Animation {
public:
    using Completion = std::function<void()>;

    static double durationScale();
    static void setDurationScale(double scale);
    // Milliseconds for a duration in seconds, after the scale.
    static int scaledMilliseconds(double seconds);

    // Animates property of target to value; completion (optional) runs once at the end, not when
    // the target goes first. A running animation of the same property of the same target is
    // stopped first, and its completion is then never called.
    static void animate(QObject* target, const QByteArray& property, const QVariant& value,
                        double seconds, Completion completion = {});
    // Fades widget to opacity (0 transparent .. 1 opaque) through an opacity effect; opacity 1 at
    // the end removes the effect again.
    static void fade(QWidget* widget, double opacity, double seconds, Completion completion = {});
    // The opacity a fade left on widget (1 without one).
    static double opacity(const QWidget* widget);
};

// Sets the duration scale for as long as it lives (tests: AnimationScale instant(0);).
class AnimationScale {
public:
    explicit AnimationScale(double scale) : previous_(Animation::durationScale())
    {
        Animation::setDurationScale(scale);
    }
    ~AnimationScale() { Animation::setDurationScale(previous_); }
    AnimationScale(const AnimationScale&) = delete;
    AnimationScale& operator=(const AnimationScale&) = delete;

private:
    double previous_;
};
