// Animation: QPropertyAnimation owned by its target, so it dies with it. Running animations are
// found again through a dynamic property naming them, to stop one before starting another on the
// same property.
#include "platform/ui/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <atomic>
#include <cmath>

namespace {

// Atomic so any thread may read or set the scale.
std::atomic<double> scale{1.0};

QByteArray runningKey(const QByteArray& property)
{
    // One key per property, so animations of different properties on one target do not stop each
    // other.
    return "_quorvel_animation_" + property;
}

void stopRunning(QObject* target, const QByteArray& property)
{
    // The QPointer is null once the earlier animation has been deleted, so a stale property value
    // does nothing here.
    const auto running =
        target->property(runningKey(property)).value<QPointer<QPropertyAnimation>>();
    if (!running.isNull()) {
        running->stop();
        running->deleteLater();
    }
}

QGraphicsOpacityEffect* opacityEffect(QWidget* widget)
{
    // An existing opacity effect is reused, so a fade starts from the opacity left by the last
    // one.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        return effect;
    auto* effect = new QGraphicsOpacityEffect(widget);
    // A new effect starts fully opaque, matching how the widget looked without it.
    effect->setOpacity(1.0);
    widget->setGraphicsEffect(effect); // the widget owns it from here
    return effect;
}

} // namespace

double Animation::durationScale()
{
    return scale.load();
}

void Animation::setDurationScale(double value)
{
    scale.store(std::max(0.0, value));
}

int Animation::scaledMilliseconds(double seconds)
{
    // 0.25 s at scale 2 gives 500 ms; 0.0004 s at scale 1 rounds to 0, which animate treats as
    // instant.
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0 * durationScale()));
}

void Animation::animate(QObject* target, const QByteArray& property, const QVariant& value,
                        double seconds, Completion completion)
{
    if (target == nullptr)
        return;
    stopRunning(target, property);
    const int milliseconds = scaledMilliseconds(seconds);
    if (milliseconds == 0) {
        target->setProperty(property.constData(), value);
        if (completion)
            completion();
        return;
    }
    // Parented to target so it is destroyed with it; with no start value set, it runs from the
    // property's current value.
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(milliseconds);
    animation->setEndValue(value);
    // Stored through a QPointer so the next animate on this property can find and stop it.
    target->setProperty(runningKey(property),
                        QVariant::fromValue(QPointer<QPropertyAnimation>(animation)));
    QObject::connect(animation, &QPropertyAnimation::finished, animation,
                     [animation, completion = std::move(completion)] {
                         animation->deleteLater();
                         if (completion)
                             completion();
                     });
    animation->start();
}

void Animation::fade(QWidget* widget, double opacity, double seconds, Completion completion)
{
    if (widget == nullptr)
        return;
    auto* effect = opacityEffect(widget);
    QPointer<QWidget> guard(widget);
    animate(effect, "opacity", opacity, seconds,
            [guard, opacity, completion = std::move(completion)] {
                // Only a fully opaque end removes the effect; the guard skips this when the widget
                // is already gone.
                if (!guard.isNull() && opacity >= 1.0)
                    guard->setGraphicsEffect(nullptr);
                if (completion)
                    completion();
            });
}

double Animation::opacity(const QWidget* widget)
{
    if (widget == nullptr)
        return 1.0;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect != nullptr ? effect->opacity() : 1.0;
}
