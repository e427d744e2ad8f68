#pragma once
// Real photos from tests/data as engine buffers, every pixel kept.
#include "EngineBuffer.h"

#include <memory>
#include <string>

namespace enginetest {

// The window (x0, y0, width, height) of the photo, or the whole photo when width or height is not
// positive; null when the file cannot be read or has fewer than three channels.
std::unique_ptr<EngineBuffer> readPhoto(const std::string& name, int x0 = 0, int y0 = 0,
                                        int width = 0, int height = 0);

} // namespace enginetest
