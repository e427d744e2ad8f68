// The photo-opening fuzz target: libFuzzer's entry over the engine-free function it shares with
// the seed replay.
#include "FuzzImageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageSource(data, size);
}
