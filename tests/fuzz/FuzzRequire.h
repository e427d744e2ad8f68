#pragma once
// What a fuzz entry function checks beyond "no crash": a property that fails makes the input a
// finding, so the process stops at once (libFuzzer keeps the input; the seed replay test fails).
#include <cstdio>
#include <cstdlib>

inline void fuzzRequire(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property failed: %s\n", property);
    std::abort();
}
