#pragma once
// Erase method 0: fills each connected hole region from its edge inward with 15 x 15 patches taken
// from the clear pixels around it (extra source frames included, stacked below the photo).
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/CImageInpainterBase.h"

class CImageInpainter : public CImageInpainterBase {
public:
    // A hole pixel with its depth layer, or -1.
    struct point_t {
        int x;
        int y;
        int value;
    };
    // A contour point with the count of non-hole pixels of its patch and their mean error.
    struct patch_t {
        int x;
        int y;
        int count;
        float error;
    };
    // Candidate patch centres of a search: [x0, x0 + width) x [y0, y0 + height).
    struct SearchWindow {
        int x0;
        int y0;
        int width;
        int height;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const SearchWindow&) const = default;
    };

    // Largest squared colour difference of one pixel (3 x 255 x 255).
    static constexpr float MAX_PIXELS_SSD = 195075.0f;
    static constexpr float MAX_SSD = 1.0f;
    // Patches are 2 x 7 + 1 pixels square.
    static constexpr int kPatchRadius = 7;

    CImageInpainter(int width, int height, int windowWidth, int windowHeight, int frames,
                    unsigned char* cancel, InpaintProgressCallback callback, void* context);

    // A MaskedImage of width x (height x frames).
    MaskedImagePtr createImage(int width, int height) override;
    // Fills the engine image in place and returns it.
    MaskedImagePtr inpaint() override;

    // The steps of inpaint(), callable alone once the engine image is set up (see prepare()).
    // Sizes the label, depth and error buffers to the engine image.
    void prepare();
    void find_islands(std::vector<std::vector<point_t>>& islands);
    void get_island(int x, int y, int island, std::vector<point_t>& points);
    void inpaint_islands(int radius);
    void get_contour(int x, int y, std::vector<patch_t>& contour);
    void update_contour(int radius, std::vector<patch_t>& contour);
    // Index of the best (lowest priority, first on ties) contour point in [first, last); stores
    // each point's count and mean error, and the best priority in priority.
    std::size_t get_best_contour_patch(int radius, std::vector<patch_t>& contour, std::size_t first,
                                       std::size_t last, float& priority) const;
    SearchWindow crop_search_window(int x, int y, int radius, int halfSize) const;
    // The clear source patch best matching the known pixels around (x, y); false when none.
    bool find_matching_patch(int x, int y, int& matchX, int& matchY, float& error, int radius,
                             int halfSize);
    void move_matching_patch(int x, int y, int sourceX, int sourceY, float error, int radius,
                             std::vector<point_t>& points, std::vector<point_t>& innerContour);
    // First half-size of the search around a contour point at the given depth.
    int search_half_size(int depth) const;

    int label(int x, int y) const { return labels_[index(x, y)]; }
    int depth(int x, int y) const { return depth_[index(x, y)]; }
    float error(int x, int y) const { return error_[index(x, y)]; }
    const std::vector<std::vector<point_t>>& islands() const { return islands_; }

private:
    // One offset of the target patch: where its source pixel lies relative to the candidate centre
    // in the pixel array, and the target pixel's colour when it is known.
    struct TargetOffset {
        std::ptrdiff_t delta;
        bool known;
        float red;
        float green;
        float blue;
    };

    // The first candidate with the lowest error; the sum lets later ones stop early.
    struct MatchCandidate {
        int x = -1;
        int y = -1;
        float error = FLT_MAX;
        double sum = std::numeric_limits<double>::infinity();
    };
    struct SearchPlan;
    struct tbb_find_match_t;

    static MatchCandidate searchCandidates(const SearchPlan& plan);

    std::size_t index(int x, int y) const;
    // Finds the best source patch, growing the search window after each failure; raises
    // ExceptionCannotInpaint when the window outgrows the image.
    void search_growing(int x, int y, int radius, int& matchX, int& matchY, float& error);
    void fill_region(int x, int y, int radius);
    // Labels and states of the pasted square; moves the contour inward.
    void settle_pasted_patch(std::vector<patch_t>& contour, int x, int y, int radius);
    // Priority of a contour point (lower is better), measuring its patch when it has changed.
    float contour_priority(patch_t& point, int radius) const;
    void collectTargetOffsets(int x, int y, int radius);
    // Marks the pixels whose whole patch of the given radius is clear; the fill never makes a pixel
    // clear or takes one from that state, so the marks hold for the whole fill.
    void mark_clear_patches(int radius);

    MaskedImage* image_ = nullptr;
    std::vector<int32_t> labels_;
    std::vector<int32_t> depth_;
    std::vector<float> error_;
    std::vector<std::pair<int, int>> queue_;
    std::vector<std::pair<int, int>> nextQueue_;
    std::vector<std::vector<point_t>> islands_;
    std::vector<point_t> pastedPoints_;
    std::vector<point_t> patchInnerContour_;
    std::vector<TargetOffset> targetOffsets_;
    std::vector<TargetOffset> knownOffsets_;
    // Per pixel, 1 when its patch of radius clearPatchRadius_ lies inside and is all clear; empty
    // outside a fill.
    std::vector<uint8_t> clearPatch_;
    int clearPatchRadius_ = -1;
};
