// The CPU surface offscreen: what it draws, which source rectangle it draws from, the fast path,
// the clone cursor's redraws and the bounds hook.
#include "RenderHelpers.h"

#include "platform/ci/TLCIDrawingImageView.h"

#include <QImage>
#include <gtest/gtest.h>

using citest::Pixel;

namespace {

// Exposes what the surface decides and records what it marks for display.
class ProbeView : public TLCIDrawingImageView {
public:
    using TLCIDrawingImageView::frameToDraw;
    std::vector<geo::Rect> marked;
    std::vector<geo::Rect> boundsSeen;
    std::optional<geo::Rect> real;

    geo::Rect realFrame() const override { return real ? *real : frame(); }
    void viewBoundsDidChange(const geo::Rect& bounds) override { boundsSeen.push_back(bounds); }

protected:
    void didMarkForDisplay(const geo::Rect& rect) override { marked.push_back(rect); }
};

// width x height, left half red and right half blue, opaque.
ci::Image halves(int width, int height)
{
    std::vector<Pixel> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(i % width < width / 2 ? Pixel{1, 0, 0, 1} : Pixel{0, 0, 1, 1});
    return ci::Image::fromPicture(citest::floatPicture(width, height, pixels));
}

} // namespace

TEST(TLCIDrawingImageView, DrawsThePictureScaledIntoTheVisibleRect)
{
    ProbeView view;
    view.resize(40, 20);
    view.setImage(halves(80, 40));
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 10).rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(35, 10).rgb(), qRgb(0, 0, 255));
    EXPECT_EQ(view.frameToDraw()->source, ci::Rect(0, 0, 80, 40));

    // Magnified pixels stay crisp: a 2 x 1 picture over 40 x 20 view points.
    view.setImage(halves(2, 1));
    const QImage big = view.grab().toImage();
    EXPECT_EQ(big.pixelColor(19, 3).rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(big.pixelColor(20, 3).rgb(), qRgb(0, 0, 255));
}

TEST(TLCIDrawingImageView, SourceRectFollowsTheRealFrameAndStopsAtThePicture)
{
    ProbeView view;
    view.resize(100, 50);
    view.setImage(halves(200, 100));
    // The picture occupies 400 x 200 points from (-100, -50): two view points per pixel, the
    // view showing pixels from (50, 25).
    view.real = geo::Rect(-100, -50, 400, 200);
    EXPECT_EQ(view.frameToDraw()->source, ci::Rect(50, 25, 50, 25));
    // Reaching past the right and top edges: cut back to the picture.
    view.real = geo::Rect(-350, -180, 400, 200);
    EXPECT_EQ(view.frameToDraw()->source, ci::Rect(175, 90, 25, 10));
    // Nothing to draw without a picture; the small picture while fast drawing.
    view.setAdditionalSmallImage(halves(20, 10));
    view.real = geo::Rect(0, 0, 100, 50);
    view.setNeedFastDraw(true);
    EXPECT_EQ(view.frameToDraw()->source, ci::Rect(0, 0, 20, 10));
    view.setNeedFastDraw(false);
    view.setImage(ci::Image());
    EXPECT_FALSE(view.frameToDraw().has_value());
}

TEST(TLCIDrawingImageView, RedrawsOnlyWhatChanges)
{
    ProbeView view;
    view.resize(60, 40);
    const ci::Image image = halves(60, 40);
    view.setImage(image, {10, 10, 5, 5});
    ASSERT_EQ(view.marked.size(), 1u);
    EXPECT_EQ(view.marked.back(), geo::Rect(10, 10, 5, 5));
    view.setImage(image); // the image already shown
    EXPECT_EQ(view.marked.size(), 1u);
    EXPECT_EQ(view.scaledImageFromImage(image, 1.0), image);
    EXPECT_EQ(view.scaledImageFromImage(image, 0.5).extent(), ci::Rect(0, 0, 30, 20));

    view.marked.clear();
    view.hideCloneCursor(); // none shown
    EXPECT_TRUE(view.marked.empty());
    view.showCloneCursorAtPoint({20, 20});
    const geo::Rect first = view.cloneCursorRect();
    view.showCloneCursorAtPoint({40, 10});
    EXPECT_TRUE(view.isCloneCursorShown());
    EXPECT_NE(std::find(view.marked.begin(), view.marked.end(), first), view.marked.end());
    view.marked.clear();
    view.hideCloneCursor();
    EXPECT_FALSE(view.isCloneCursorShown());
    if (!view.cloneCursorRect().isEmpty()) {
        EXPECT_EQ(view.marked.back(), view.cloneCursorRect());
    }
}

TEST(TLCIDrawingImageView, TellsWhenItsBoundsChange)
{
    ProbeView view;
    view.resize(30, 20);
    view.show();
    view.resize(50, 20);
    ASSERT_FALSE(view.boundsSeen.empty());
    EXPECT_EQ(view.boundsSeen.back(), geo::Rect(0, 0, 50, 20));
}
