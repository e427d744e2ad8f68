#pragma once
// The class-wide cancel byte and progress callback of one erase run. The driver sets them before
// its first step, so that every step can be cancelled, and clears them when the run ends, so that
// nothing reads the caller's byte after it may have gone.
#include "engine/CImageInpainterBase.h"

class InpaintRunScope {
public:
    InpaintRunScope(unsigned char* cancel, InpaintProgressCallback callback, void* context);
    ~InpaintRunScope();
    InpaintRunScope(const InpaintRunScope&) = delete;
    InpaintRunScope& operator=(const InpaintRunScope&) = delete;
};
