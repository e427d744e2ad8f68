// ProgressSamples: an ordinary least-squares line through the cumulative byte counts.
#include "ProgressSamples.h"

// The start time is taken here, so every sample's seconds count from construction. Time spent
// before the first report only moves the fitted line's intercept, not its slope.
ProgressSamples::ProgressSamples() : start_(std::chrono::steady_clock::now())
{
}

void ProgressSamples::add(long long amount)
{
    total_ += amount;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    samples_.emplace_back(seconds, double(total_));
}

double ProgressSamples::slope() const
{
    const double n = double(samples_.size());
    if (samples_.size() < 2)
        return 0;
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const auto& [x, y] : samples_) {
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    // This is zero when every sample has the same time, such as two reports in one clock tick; the
    // method then returns 0 instead of dividing by zero. Example: samples (0 s, 0 B) and (1 s, 100
    // B) give n=2, sumX=1, sumXX=1, sumXY=100 and sumY=100. The denominator is 2·1−1=1 and the
    // numerator 2·100−1·100=100, so the slope is 100 B/s.
    const double denominator = n * sumXX - sumX * sumX;
    return denominator > 0 ? (n * sumXY - sumX * sumY) / denominator : 0;
}
