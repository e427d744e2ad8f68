// Layer animations on QVariantAnimation: the animation only produces an eased progress from 0 to
// 1; each kind of animation turns it into presentation values of its layer.
#include "app/imageview/LayerAnimator.h"

#include "platform/ui/Animation.h"

namespace {

double mix(double from, double to, double t)
{
    // t 0 gives from and t 1 gives to.
    return from + (to - from) * t;
}

QTransform rotation(double radians)
{
    QTransform t;
    t.rotateRadians(radians);
    return t;
}

} // namespace

LayerAnimator::LayerAnimator(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
}

LayerAnimator::~LayerAnimator()
{
    // Disconnecting keeps any animation still alive from reaching complete() or changed_ while
    // this object is being destroyed.
    for (auto& [key, running] : running_) {
        if (running.animation)
            running.animation->disconnect(this);
    }
}

void LayerAnimator::run(const QString& key, double seconds, QEasingCurve::Type curve, Step step,
                        Completion completion)
{
    // Any animation already under this key jumps to its end and runs its completion first, so a
    // key never holds two animations.
    finish(key);
    const int milliseconds = Animation::scaledMilliseconds(seconds);
    // With a zero scaled duration, no animation object is made. The end state is applied and the
    // completion runs before run returns.
    if (milliseconds == 0) {
        step(1.0);
        changed_();
        if (completion)
            completion();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(milliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(curve);
    // The entry is stored before start, so the finished signal's complete(key) finds it.
    running_[key] = Running{animation, step, std::move(completion)};
    connect(animation, &QVariantAnimation::valueChanged, this, [this, step](const QVariant& value) {
        step(value.toDouble());
        changed_();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, key] { complete(key); });
    // The start value is applied at once, before the first valueChanged. changed_ is not called
    // here.
    step(0.0);
    animation->start();
}

void LayerAnimator::complete(const QString& key)
{
    auto found = running_.find(key);
    if (found == running_.end())
        return;
    // The entry is moved out and erased before step and completion run. A completion that calls
    // run again with the same key therefore starts cleanly, and its new entry is not removed.
    Running ended = std::move(found->second);
    running_.erase(found);
    if (ended.animation) {
        // Disconnecting before stop keeps a finished signal from re-entering complete().
        // deleteLater is used because this may run inside that animation's own finished signal.
        ended.animation->disconnect(this);
        ended.animation->stop();
        ended.animation->deleteLater();
    }
    ended.step(1.0);
    changed_();
    if (ended.completion)
        ended.completion();
}

void LayerAnimator::finish(const QString& key)
{
    // Does nothing when nothing runs under key.
    complete(key);
}

bool LayerAnimator::isRunning(const QString& key) const
{
    return running_.count(key) != 0;
}

void LayerAnimator::animateToModelFrame(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                                        const LayerGeometry& from, double seconds,
                                        QEasingCurve::Type curve, Completion completion)
{
    run(
        key, seconds, curve,
        [layer, from](double t) {
            const LayerGeometry& to = layer->model;
            // Clearing the presentation overrides at the end makes the layer show its model. The
            // model is read on every step, so a model change during the animation is followed.
            if (t >= 1.0) {
                layer->presentation.position.reset();
                layer->presentation.size.reset();
                return;
            }
            layer->presentation.position = geo::Point{mix(from.position.x, to.position.x, t),
                                                      mix(from.position.y, to.position.y, t)};
            layer->presentation.size = geo::Size{mix(from.size.width, to.size.width, t),
                                                 mix(from.size.height, to.size.height, t)};
        },
        std::move(completion));
}

void LayerAnimator::animateRotation(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                                    const QTransform& mirroring, double fromRadians,
                                    double toRadians, double seconds, QEasingCurve::Type curve,
                                    Completion completion)
{
    run(
        key, seconds, curve,
        [layer, mirroring, fromRadians, toRadians](double t) {
            // mirroring is applied before the rotation. The final transform stays in the
            // presentation; it is not cleared at the end.
            layer->presentation.transform = mirroring * rotation(mix(fromRadians, toRadians, t));
        },
        std::move(completion));
}

void LayerAnimator::animateToModelTransform(const std::shared_ptr<ViewLayer>& layer,
                                            const QString& key, const QTransform& from,
                                            double seconds, Completion completion)
{
    run(
        key, seconds, QEasingCurve::InOutQuad,
        [layer, from](double t) {
            if (t >= 1.0) {
                layer->presentation.transform.reset();
                return;
            }
            const QTransform& to = layer->model.transform;
            // Only the 2x2 linear part is interpolated, component by component, and the
            // translation is set to 0.
            layer->presentation.transform =
                QTransform(mix(from.m11(), to.m11(), t), mix(from.m12(), to.m12(), t),
                           mix(from.m21(), to.m21(), t), mix(from.m22(), to.m22(), t), 0, 0);
        },
        std::move(completion));
}

void LayerAnimator::animateOpacity(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                                   double opacity, double seconds, QEasingCurve::Type curve,
                                   Completion completion)
{
    // The start is what is shown now, read before run finishes an earlier fade on the same key. An
    // interrupted fade therefore continues from the visible opacity.
    const double from = layer->presented().opacity;
    run(
        key, seconds, curve,
        [layer, from, opacity](double t) {
            if (t >= 1.0) {
                layer->presentation.opacity.reset();
                return;
            }
            layer->presentation.opacity = mix(from, opacity, t);
        },
        std::move(completion));
}
