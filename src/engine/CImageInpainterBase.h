#pragma once
// What both erase engines share: the frame and work-window sizes, the quality, the engine image,
// and the process-wide progress and cancel state.
//
// Progress and cancel state is class-wide and unguarded: one erase runs in the process at a time,
// and progress steps and raising the cancel happen on the engine's thread only (worker threads
// only read the byte, to leave their rows early). The cancel byte belongs to the caller, which
// writes it from another thread; it is read atomically.
#include <cstdint>

#include "engine/MaskedImage.h"

// Progress callback: the percent done (0 to 100) and the caller's context.
using InpaintProgressCallback = void (*)(double percent, void* context);

class CImageInpainterBase {
public:
    // The cancel byte was set.
    struct ExceptionCancel {};
    // The engine found no way to fill the hole.
    struct ExceptionCannotInpaint {};

    static constexpr float QUALITY_LOW = 0.0f;
    static constexpr float QUALITY_MEDIUM = 0.5f;
    static constexpr float QUALITY_HIGH = 1.0f;

    static InpaintProgressCallback progress_callback;
    static void* user_data;
    static uint64_t progress_max;
    static uint64_t progress_curr;
    static uint64_t progress_step;
    static uint64_t progress_prev;
    static unsigned char* cancel_flag;

    // Stores cancel, callback and context into the class-wide state and resets the progress.
    CImageInpainterBase(int width, int height, int windowWidth, int windowHeight, int frames,
                        unsigned char* cancel, InpaintProgressCallback callback, void* context);
    CImageInpainterBase(const CImageInpainterBase&) = delete;
    CImageInpainterBase& operator=(const CImageInpainterBase&) = delete;
    virtual ~CImageInpainterBase();

    // Fills the holes of the engine image; returns the result image.
    virtual MaskedImagePtr inpaint() = 0;
    virtual void setQuality(float quality);
    // A new engine image of the subclass's kind, height x frames rows high.
    virtual MaskedImagePtr createImage(int width, int height) = 0;

    // The engine image, made on first call with the work window's size.
    MaskedImagePtr getImage();
    void dropImage();

    float quality() const { return quality_; }
    int frames() const { return frames_; }
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }

    // Adds n units of work done, reports the percent when a step is passed, then tests the cancel
    // byte.
    static void on_progress_step(uint64_t n);
    // Raises ExceptionCancel when the caller's cancel byte is non-zero.
    static void throw_if_cancel();
    // Whether the caller's cancel byte is non-zero. Worker threads ask this to leave their rows
    // early; the engine's thread then raises the cancel with throw_if_cancel.
    static bool is_cancel_requested();
    // Calls the progress callback, when there is one.
    static void report_progress(double percent);
    // Sets the four progress counters to 0.
    static void reset_progress();

protected:
    int width_;
    int height_;
    int windowWidth_;
    int windowHeight_;
    int frames_;
    MaskedImagePtr image_;
    float quality_ = QUALITY_MEDIUM;
};

// Forwarders for the multi-scale engine's code.
void on_inpaint_progress_step(uint64_t n);
void throw_if_inpaint_cancelled();
