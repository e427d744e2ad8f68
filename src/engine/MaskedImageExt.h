#pragma once
// The masked image with what the multi-scale filler needs: the patch distance, the table turning
// distances into similarity weights, and a run-length list of the clear pixels from which random
// candidates are drawn.
//
// Run coordinates are 32-bit so that tall stacks of frames and wide panoramas stay addressable.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/MaskedImage.h"

class MaskedImageExt;
using MaskedImageExtPtr = Loki::SmartPtr<MaskedImageExt>;

class MaskedImageExt : public MaskedImage {
public:
    // A run of clear pixels on row y from column x.
    struct rle_t {
        int32_t x;
        int32_t y;
        uint16_t length;
    };

    struct Point {
        int x;
        int y;
    };

    // Runs never grow longer than this, so a random draw is spread over the runs' count.
    static constexpr int kMaxRunLength = 100;
    // The distance of patches that cannot be compared.
    static constexpr int kMaxDistance = 65535;

    // Similarity weight of each patch distance 0-65535, built by the first image constructed.
    static std::array<float, 65536> similarity;
    // Whether the patch distance includes the gradient bytes; set by the multi-scale filler.
    static bool use_gradients;

    MaskedImageExt(int width, int height);
    explicit MaskedImageExt(const MaskedImage& other);
    // Takes over the pixels of a plain image, leaving it empty.
    explicit MaskedImageExt(MaskedImage&& other);
    MaskedImageExt(const MaskedImageExt& other);

    // A deep copy of the pixels with an empty point list.
    MaskedImageExtPtr copy() const;

    // Rebuilds the point list.
    void commit_changes() override;
    void init_points();

    // A random clear pixel from the point list. With no clear pixel there is nothing to draw:
    // raises CImageInpainterBase::ExceptionCannotInpaint.
    Point getRandomPoint() const;

    const std::vector<rle_t>& points() const { return points_; }

    // Distance 0-65535 between the patch of the given radius around (x, y) in source and the one
    // around (xp, yp) in target; 65535 when either centre lies outside or a pixel is not clear.
    // A search that only wants distances below a limit passes it: the sum stops growing into
    // rows once it reaches the limit, and 65535 comes back. Finished sums are the same either way.
    static int _distance(const MaskedImage& source, int x, int y, const MaskedImage& target, int xp,
                         int yp, int radius, int limit = kMaxDistance + 1);

    // Fills the similarity table once per process; safe to call again.
    static void init_similarity();

private:
    std::vector<rle_t> points_;
};
