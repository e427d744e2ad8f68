#pragma once
// What a request reported of its progress, with the time each report arrived: the bytes moved
// so far against time, whose slope (least squares) is the rate achieved. The slope is not fooled
// by where the transfer starts or ends within a measuring second, as bytes over elapsed time is.
#include "sharing/http/QNProgressDelegate.h"

#include <chrono>
#include <vector>

class ProgressSamples : public QNProgressDelegate {
public:
    ProgressSamples();

    void requestDidReceiveBytes(QNHTTPRequest&, long long amount) override { add(amount); }
    void requestDidSendBytes(QNHTTPRequest&, long long amount) override { add(amount); }

    // Bytes per second; 0 with fewer than two reports.
    double slope() const;
    long long total() const { return total_; }

private:
    void add(long long amount);

    std::chrono::steady_clock::time_point start_;
    long long total_ = 0;
    std::vector<std::pair<double, double>> samples_; // seconds since start, bytes so far
};
