// FacebookSpinner: the timer runs only while the spinner spins, so an idle panel costs nothing.
#include "sharing/facebook/FacebookSpinner.h"

#include "platform/ui/YFlip.h"

namespace {

// The backdrop's side and the spinner's, in points.
constexpr double kBackgroundSide = 44.0;
// Both sides are in points; with the backdrop at 44 and the spinner at 28, the inset computed in
// the constructor is (44 - 28) / 2 = 8 on every side.
constexpr double kSpinnerSide = 28.0;
const QColor kBackgroundColor(0, 0, 0, 150);

} // namespace

FacebookSpinner::FacebookSpinner(QWidget& parent, geo::Point centre) : QObject(&parent)
{
    // The backdrop and the indicator are children in parent's widget tree, so they can be
    // destroyed with it; the QPointer members then read null, which is why every method checks
    // progressIndicator_ first.
    background_ = new QKView(&parent);
    background_->setObjectName(QStringLiteral("spinnerBackground"));
    background_->setBackgroundColor(kBackgroundColor);
    // The frame is centred on centre: a centre of (100, 100) gives an origin of (78, 78) and a 44
    // by 44 frame.
    geo::setFrame(*background_, {centre.x - kBackgroundSide / 2, centre.y - kBackgroundSide / 2,
                                 kBackgroundSide, kBackgroundSide});
    background_->hide();

    progressIndicator_ = new IndeterminateProgressControl(background_);
    progressIndicator_->setObjectName(QStringLiteral("progressIndicator"));
    const double inset = (kBackgroundSide - kSpinnerSide) / 2;
    geo::setFrame(*progressIndicator_, {inset, inset, kSpinnerSide, kSpinnerSide});
    KZIndeterminateProgressIndicatorCell& cell = progressIndicator_->cell();
    cell.setDisplayedWhenStopped(false);
    cell.setSpinning(false);

    // The interval is the cell's animation delay in milliseconds, truncated to an int: a delay of
    // 0.05 gives 50.
    timer_.setInterval(int(cell.animationDelay() * 1000.0));
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The timer can outlive the indicator, so a tick after the indicator is gone does nothing.
        if (progressIndicator_)
            progressIndicator_->advance();
    });
}

void FacebookSpinner::start()
{
    if (!progressIndicator_)
        return;
    progressIndicator_->cell().setSpinning(true);
    background_->show();
    // Raised so the backdrop lies above sibling widgets added to parent after it.
    background_->raise();
    timer_.start();
}

void FacebookSpinner::stop()
{
    // Stopped before the null check, so the ticks end even when the indicator is already gone.
    timer_.stop();
    if (!progressIndicator_)
        return;
    progressIndicator_->cell().setSpinning(false);
    // Repainted so the last frame disappears at once, since the cell is not drawn while stopped.
    progressIndicator_->update();
    background_->hide();
}

bool FacebookSpinner::isSpinning() const
{
    return progressIndicator_ && progressIndicator_->cell().isSpinning();
}
