#pragma once
// Runs the crop view's layer animations: moves, turns and fades shown through a layer's
// presentation values while its model already holds the end state. Each animation has a key;
// starting another under the same key ends the running one first (its completion runs, as for an
// animation that was taken away). Durations go through the application's animation scale, so
// tests set them to 0 and everything then ends, completions included, before the call returns.
#include "app/imageview/ViewLayer.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>

#include <functional>
#include <map>
#include <memory>

class LayerAnimator : public QObject {
public:
    using Completion = std::function<void()>;
    // Shows the presentation for progress 0..1 (eased).
    using Step = std::function<void(double progress)>;

    // changed runs after every step, so the owner can repaint.
    explicit LayerAnimator(std::function<void()> changed, QObject* parent = nullptr);
    ~LayerAnimator() override;

    // The layer's presentation moves from what it showed (from, taken before its model changed)
    // to its model's frame.
    void animateToModelFrame(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                             const LayerGeometry& from, double seconds, QEasingCurve::Type curve,
                             Completion completion);
    // The layer's presentation turns from one angle to another (radians, y-up) after mirroring
    // (a transform applied first), and stays at the end angle until the presentation is cleared.
    void animateRotation(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                         const QTransform& mirroring, double fromRadians, double toRadians,
                         double seconds, QEasingCurve::Type curve, Completion completion);
    // The layer's presentation transform goes over from from to its model transform.
    void animateToModelTransform(const std::shared_ptr<ViewLayer>& layer, const QString& key,
                                 const QTransform& from, double seconds, Completion completion);
    // The layer fades to opacity (its model opacity stays).
    void animateOpacity(const std::shared_ptr<ViewLayer>& layer, const QString& key, double opacity,
                        double seconds, QEasingCurve::Type curve, Completion completion);

    // A general animation: step runs with the eased progress; completion at the end.
    void run(const QString& key, double seconds, QEasingCurve::Type curve, Step step,
             Completion completion);
    // Ends the animation of key at its end state and runs its completion.
    void finish(const QString& key);
    bool isRunning(const QString& key) const;

private:
    struct Running {
        QPointer<QVariantAnimation> animation;
        Step step;
        Completion completion;
    };
    void complete(const QString& key);

    std::function<void()> changed_;
    std::map<QString, Running> running_;
};
