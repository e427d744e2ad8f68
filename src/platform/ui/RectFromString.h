#pragma once
// Rectangles written as text, "{{x, y}, {width, height}}", as data files (the quick-help list)
// and the canvas's hints give them. Blanks around the numbers and braces are free; the numbers
// may carry a sign, a fraction and an exponent. Anything else reads as the empty rectangle, so a
// damaged entry shows nothing rather than something in the wrong place.
#include "platform/ui/Geometry.h"

#include <QString>

namespace geo {

Rect rectFromString(const QString& text);

} // namespace geo
