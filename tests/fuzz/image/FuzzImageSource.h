// The fuzzing entry for opening arbitrary bytes as a photo, kept free of any fuzzing engine so
// that a fuzzer's main and the seed replay test under `make test` share it.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the bytes to a file of this process (the reader works on paths), opens it as a photo,
// decodes it whole and as a thumbnail, and removes the file. Returns 0, as fuzzers expect;
// crashes, hangs and memory beyond the small decoding budget set here are what it finds.
int fuzzImageSource(const std::uint8_t* data, std::size_t size);
