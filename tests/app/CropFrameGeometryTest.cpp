// The crop frame's hit areas, editing and limits, on a frame of 300 x 200 points at (100, 100).
#include "app/imageview/CropFrameGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace CropFrameGeometry;

// The frame spans x 100 to 400 and y 100 to 300; the hit cases below treat y 300 as the top edge
// and y 100 as the bottom edge.
const geo::Rect kFrame(100, 100, 300, 200);

// Each rotation zone lies just outside one corner: kTLRotation near (100, 300), kBLRotation near
// (100, 100), kBRRotation near (400, 100) and kTRRotation near (400, 300). With a preset, edge
// points give kNoHandle, while corners and rotation zones still hit.
TEST(CropFrameGeometry, HitsCornersThenEdgesThenRotationZones)
{
    // Each point is checked twice, once without a proportion preset and once with one, since a
    // preset turns edge handles off.
    struct Case {
        geo::Point point;
        int free; // without a preset
        int withPreset;
    };
    const Case cases[] = {
        {{100, 100}, kLtCorner, kLtCorner},     {{405, 95}, kRtCorner, kRtCorner},
        {{400, 300}, kRbCorner, kRbCorner},     {{95, 305}, kLbCorner, kLbCorner},
        {{95, 95}, kLtCorner, kLtCorner}, // corner before the edge it overlaps
        {{100, 200}, kLeftEdge, kNoHandle},     {{400, 200}, kRightEdge, kNoHandle},
        {{250, 300}, kTopEdge, kNoHandle},      {{250, 100}, kBottomEdge, kNoHandle},
        {{80, 320}, kTLRotation, kTLRotation},  {{75, 290}, kTLRotation, kTLRotation},
        {{120, 75}, kBLRotation, kBLRotation},  {{75, 120}, kBLRotation, kBLRotation},
        {{380, 80}, kBRRotation, kBRRotation},  {{420, 120}, kBRRotation, kBRRotation},
        {{380, 320}, kTRRotation, kTRRotation}, {{420, 290}, kTRRotation, kTRRotation},
        {{250, 200}, kNoHandle, kNoHandle},     {{10, 10}, kNoHandle, kNoHandle},
    };
    // The third argument of hitTest says whether a preset is active; the point is printed so a
    // failing case can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(hitTest(c.point, kFrame, false), c.free) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(hitTest(c.point, kFrame, true), c.withPreset) << c.point.x << ", " << c.point.y;
    }
}

// Only lt and rb are pinned to coordinates here. The edges start from lb and rb on the sides, from
// rb at the top edge and from lt at the bottom edge.
TEST(CropFrameGeometry, DragsStartFromTheCornerTheyMove)
{
    const Corners c = cornersOf(kFrame);
    EXPECT_EQ(c.lt, (geo::Point{100, 100}));
    EXPECT_EQ(c.rb, (geo::Point{400, 300}));
    EXPECT_EQ(dragReference(kLeftEdge, kFrame), c.lb);
    EXPECT_EQ(dragReference(kRightEdge, kFrame), c.rb);
    EXPECT_EQ(dragReference(kTopEdge, kFrame), c.rb);
    EXPECT_EQ(dragReference(kBottomEdge, kFrame), c.lt);
}

// Each drag moves only its own handle. Dragging kLtCorner to (150, 120) keeps rb at (400, 300),
// giving 250 x 180. kLeftEdge ignores the point's y, so (20, 999) only moves x to 20, giving width
// 380. kTopEdge to y 250 keeps y 100, giving height 150.
TEST(CropFrameGeometry, EditingKeepsTheOppositeSideAndEdgesAreRefusedWithAPreset)
{
    // The side limit is far above any frame here, so only the handle's own rule shapes the
    // results.
    CropLimits free;
    free.scale = 0.5;
    free.maxCropWidthHeight = 10000;
    struct Case {
        int handle;
        geo::Point p;
        geo::Rect expected;
    };
    const Case cases[] = {
        {kLtCorner, {150, 120}, {150, 120, 250, 180}},
        {kRtCorner, {450, 50}, {100, 50, 350, 250}},
        {kRbCorner, {300, 250}, {100, 100, 200, 150}},
        {kLbCorner, {50, 350}, {50, 100, 350, 250}},
        {kLeftEdge, {20, 999}, {20, 100, 380, 200}},
        {kRightEdge, {500, 0}, {100, 100, 400, 200}},
        {kTopEdge, {0, 250}, {100, 100, 300, 150}},
        {kBottomEdge, {0, 150}, {100, 150, 300, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editedFrame(c.handle, c.p, kFrame, free), c.expected) << "handle " << c.handle;

    // With a 1:1 preset, an edge drag returns no frame at all. The kRbCorner drag to (300, 250)
    // would give 200 x 150 and becomes 200 x 200.
    CropLimits square = free;
    square.aspect = geo::Point{1, 1};
    EXPECT_FALSE(editedFrame(kLeftEdge, {20, 200}, kFrame, square));
    EXPECT_EQ(editedFrame(kRbCorner, {300, 250}, kFrame, square), geo::Rect(100, 100, 200, 200));
    // With 2:3, the same 200 x 150 drag keeps the height of 150 and derives the width 150 * 2 / 3
    // = 100. The width is compared with a tolerance because that division is inexact.
    CropLimits tall = free;
    tall.aspect = geo::Point{2, 3};
    const geo::Rect tallFrame = *editedFrame(kRbCorner, {300, 250}, kFrame, tall);
    EXPECT_NEAR(tallFrame.size.width, 100, 1e-4);
    EXPECT_EQ(tallFrame.size.height, 150);
}

// Dragging kLtCorner to (395, 295) squeezes the frame to 5 x 5. Limiting it to 20 x 20 keeps rb
// (400, 300), so the origin becomes (380, 280). The kLbCorner case keeps x 400 and y 100.
TEST(CropFrameGeometry, DragStopsAtFortyPicturePixelsKeepingTheFarEdges)
{
    CropLimits limits;
    limits.scale = 0.5; // 40 pixels are 20 points
    limits.maxCropWidthHeight = 1000;
    const geo::Rect squeezedFromLt = *editedFrame(kLtCorner, {395, 295}, kFrame, limits);
    EXPECT_EQ(dragLimitedFrame(squeezedFromLt, kLtCorner, limits), geo::Rect(380, 280, 20, 20));
    const geo::Rect squeezedFromRb = *editedFrame(kRbCorner, {105, 105}, kFrame, limits);
    EXPECT_EQ(dragLimitedFrame(squeezedFromRb, kRbCorner, limits), geo::Rect(100, 100, 20, 20));
    const geo::Rect squeezedFromLb = *editedFrame(kLbCorner, {390, 110}, kFrame, limits);
    EXPECT_EQ(dragLimitedFrame(squeezedFromLb, kLbCorner, limits), geo::Rect(380, 100, 20, 20));
}

// At scale 0.5, 1000 pixels are 500 points. The free drag to (700, 350) gives exactly 500 x 250,
// which the limit leaves alone.
TEST(CropFrameGeometry, NoSideExceedsTheDiagonalAndPresetsKeepTheirAspect)
{
    CropLimits free;
    free.scale = 0.5;
    free.maxCropWidthHeight = 1000; // 500 points
    const geo::Rect wide = *editedFrame(kRbCorner, {700, 350}, kFrame, free);
    EXPECT_EQ(wide, geo::Rect(100, 100, 500, 250));
    EXPECT_EQ(dragLimitedFrame(wide, kRbCorner, free), wide);

    // With 3:2, the limited frame is 500 wide and about 333.3 high, and its origin stays at lt.
    CropLimits threeByTwo = free;
    threeByTwo.aspect = geo::Point{3, 2};
    const geo::Rect limited = dragLimitedFrame(
        *editedFrame(kRbCorner, {700, 350}, kFrame, threeByTwo), kRbCorner, threeByTwo);
    EXPECT_FLOAT_EQ(limited.size.width, 500);
    EXPECT_NEAR(limited.size.width / limited.size.height, 1.5, 1e-6);
    EXPECT_EQ(limited.origin, (geo::Point{100, 100}));

    // A width of 600 is cut to 500 about its centre at x 300, so the origin becomes 50. A width of
    // 10 is grown to 20 points about centre 105, so the origin becomes 95.
    EXPECT_EQ(validatedFrame({0, 0, 600, 300}, free), geo::Rect(50, 0, 500, 300));
    EXPECT_EQ(validatedFrame({100, 100, 10, 300}, free), geo::Rect(95, 100, 20, 300));
    EXPECT_EQ(validatedFrame(kFrame, free), kFrame);
}

// The last argument, 40, raises the lowest allowed y to 45 (40 + 5); the other sides keep a
// 5-point margin, e.g. x at most 800 - 300 - 5 = 495.
TEST(CropFrameGeometry, MovesStayFivePointsInsideAndPansKeepAHundredPointsInView)
{
    const geo::Size view{800, 600};
    EXPECT_EQ(movedFrame(kFrame, {-50, 10}, view, 40), geo::Rect(5, 45, 300, 200));
    EXPECT_EQ(movedFrame(kFrame, {700, 500}, view, 40), geo::Rect(495, 395, 300, 200));
    EXPECT_EQ(movedFrame(kFrame, {200, 200}, view, 40), geo::Rect(200, 200, 300, 200));
    // A handle point is clamped to x 5..795 and y 45..595.
    EXPECT_EQ(clampedHandlePoint({-3, 900}, view, 40), (geo::Point{5, 595}));
    EXPECT_EQ(clampedHandlePoint({900, 0}, view, 40), (geo::Point{795, 45}));

    // Panning keeps 100 points of the 400 x 300 picture visible. The lowest x is 100 - 400 = -300,
    // the lowest y is 40 + 100 - 300 = -160, and the highest origin is (800 - 100, 600 - 100).
    const geo::Size picture{400, 300};
    EXPECT_EQ(pannedOrigin({-1000, -1000}, picture, view, 40), (geo::Point{-300, -160}));
    EXPECT_EQ(pannedOrigin({2000, 2000}, picture, view, 40), (geo::Point{700, 500}));
    EXPECT_EQ(pannedOrigin({10, 20}, picture, view, 40), (geo::Point{10, 20}));
}

// Each drag goes right and up, with either dx or dy the larger. tl gives +10 either way, br gives
// -10, bl gives -10 when dx leads and +10 when dy leads, and tr gives the reverse.
TEST(CropFrameGeometry, RotationZonesTurnWithTheDragAlongTheirBars)
{
    struct Case {
        int zone;
        double dx, dy, step;
    };
    const Case cases[] = {
        {kTLRotation, 10, 2, 10}, {kTLRotation, 2, 10, 10},  {kBLRotation, 10, 2, -10},
        {kBLRotation, 2, 10, 10}, {kBRRotation, 10, 2, -10}, {kBRRotation, 2, 10, -10},
        {kTRRotation, 10, 2, 10}, {kTRRotation, 2, 10, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragRotationStep(c.zone, c.dx, c.dy), c.step) << c.zone << " " << c.dx;
}

// Two results are checked: whether cropping is enabled, and whether it clears pending changes.
// Clearing is expected only when there is no turn or flip and the crop touches the picture. A crop
// that holds the whole picture is enabled only with a turn or flip and pending changes.
TEST(CropFrameGeometry, CropButtonIsOnlyUsefulWhenCroppingChangesThePicture)
{
    const geo::Rect image(100, 100, 300, 200);
    struct Case {
        geo::Rect crop;
        bool turnedOrFlipped;
        bool haveChanges;
        bool enabled;
        bool clears;
    };
    const Case cases[] = {
        {{500, 500, 50, 50}, false, true, false, false}, // beside the picture
        {{90, 90, 320, 220}, false, true, false, true},  // holds all of it
        {{150, 150, 100, 100}, false, false, true, true},
        {{90, 90, 320, 220}, true, true, true, false},
        {{90, 90, 320, 220}, true, false, false, false},
        {{150, 150, 100, 100}, true, false, true, false},
    };
    for (const Case& c : cases) {
        const CropButtonState state =
            cropButtonState(c.crop, image, c.turnedOrFlipped, c.haveChanges);
        EXPECT_EQ(state.enabled, c.enabled) << c.crop.origin.x << " " << c.turnedOrFlipped;
        EXPECT_EQ(state.clearsPendingChanges, c.clears)
            << c.crop.origin.x << " " << c.turnedOrFlipped;
    }
}

// The first frame's top is at 500, leaving 100 points below the view's 600; a top at 576 leaves
// too little room.
TEST(CropFrameGeometry, SizeTextShowsOnlyWithRoomAboveTheFrame)
{
    const geo::Rect view(0, 0, 800, 600);
    EXPECT_TRUE(isNeedShowCropFrameSize({10, 100, 300, 400}, view));
    EXPECT_FALSE(isNeedShowCropFrameSize({10, 100, 300, 476}, view)); // top within 25 points
    EXPECT_FALSE(isNeedShowCropFrameSize({0, 100, 300, 400}, view));  // on the left edge
    // pixelLength divides points by the scale, so 150 points at 0.5 give 300 pixels; negative
    // lengths give 0.
    EXPECT_EQ(pixelLength(150, 0.5), 300u);
    EXPECT_EQ(pixelLength(-4, 0.5), 0u);
}

} // namespace
