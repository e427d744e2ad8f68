// A filter input: nothing, a number, a vector, a colour, an image or an affine transform.
#pragma once

#include "platform/ci/Color.h"
#include "platform/ci/Image.h"
#include "platform/ci/Vector.h"

#include <QTransform>

#include <variant>

namespace ci {

using Value = std::variant<std::monostate, double, Vector, Color, Image, QTransform>;

} // namespace ci
