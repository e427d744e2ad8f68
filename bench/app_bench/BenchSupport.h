#pragma once
// What the main window benchmarks share: their temporary folder, photo-like pictures painted in
// code, and running the event loop until a condition holds.
#include "platform/image/Picture.h"

#include <QTemporaryDir>

#include <functional>

namespace appbench {

// Threads the figures are quoted for.
inline constexpr int kThreads = 2;

// Photo files and settings of the run.
QTemporaryDir& folder();

// A photo-like opaque picture: a painted radial gradient with a grid of soft discs on it.
Picture paintedPhoto(int width, int height, int depth);

void processEventsUntil(const std::function<bool()>& done);

// A benchmark program's main: an offscreen application named applicationName whose settings,
// snapshots and caches stay in a temporary home, the benchmarks chosen on the command line, and
// the main window released before the application goes.
int runBenchmarks(int argc, char** argv, const char* applicationName);

} // namespace appbench
