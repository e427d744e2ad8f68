// The process-wide random generator of the nearest-neighbour field's random search.
// Marsaglia's xorshift with a period of 2^96 - 1 on three 64-bit words. Its state starts at fixed
// values and is never reset, so a run's draws depend on the runs made before it in the process.
#pragma once

#include <cstdint>

// Next value of the process-wide generator. Called from the engine's thread only.
std::uint64_t xorshf96();
