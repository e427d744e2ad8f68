#pragma once
// Where the parts of the before-and-after view go in a content view of a given size (y-up, in
// points): the close button at the top right, the two pictures side by side under it, and the
// "Before" and "After" labels centred over them. The view is first laid out with a 10-point
// margin; when the window is resized afterwards the pictures keep a 15-point margin.
#include "platform/ui/Geometry.h"

class CompareLayout {
public:
    static constexpr geo::Size kLabelSize{94.0, 31.0};

    struct Frames {
        geo::Rect closeButton;
        geo::Rect firstImage;
        geo::Rect secondImage;
        geo::Rect beforeLabel;
        geo::Rect afterLabel;
    };

    // content: the content view's size; closeImage: the close button's image size; resized: the
    // layout after a window resize rather than the first one.
    static Frames frames(geo::Size content, geo::Size closeImage, bool resized);

private:
    static geo::Rect labelOver(const geo::Rect& image, double closeY);
};
