// Helpers of the lasso's outline path.
#include "canvas/BezierPathQuartzUtilities.h"

namespace BezierPathQuartzUtilities {

void removeLastPoint(QPainterPath& path)
{
    const int count = path.elementCount();
    // With zero or one element there is no earlier vertex, so the whole path is reset.
    if (count <= 1) {
        path = QPainterPath();
        return;
    }
    // The last element takes the previous element's position. With three elements, the third lands
    // on the second, so the count stays at three.
    const QPainterPath::Element before = path.elementAt(count - 2);
    path.setElementPositionAt(count - 1, before.x, before.y);
}

} // namespace BezierPathQuartzUtilities
