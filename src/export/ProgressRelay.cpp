// ProgressRelay: the last percent sent is kept atomically, so two reports of the same percent
// never both reach the main thread.
#include "export/ProgressRelay.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>

ProgressRelay::ProgressRelay(QObject* context, std::function<void(int percent)> show)
    : state_(std::make_shared<State>())
{
    state_->context = context;
    state_->show = std::move(show);
}

void ProgressRelay::report(double fraction) const
{
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
    if (state_->lastPercent.exchange(percent) == percent)
        return;
    Dispatch::main().async([state = state_, percent] {
        if (state->context && state->show)
            state->show(percent);
    });
}
