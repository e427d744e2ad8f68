// The system's image currency: an immutable picture whose pixels are shared, so copies are cheap
// and a picture can be handed between threads freely.
//
// Pixels are RGBA with premultiplied alpha, 8 or 16 bits per component unsigned or 32-bit float
// (native byte order), rows stored top row first, tightly packed or with a larger row stride.
// Equality is identity: two pictures are equal when they share the same pixel buffer with the
// same layout and colour-space tag. A default-constructed picture is null.
#pragma once

#include "platform/image/ColorSpace.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Picture {
public:
    static constexpr int kComponentsPerPixel = 4;

    // 8, 16 or 32 (float).
    static bool isSupportedDepth(int bitsPerComponent);

    Picture() = default;

    // Adopts a shared buffer that nobody writes to any more. bytesPerRow 0 means tightly packed.
    // Throws std::invalid_argument for an unsupported depth, a non-positive size, a row stride
    // too small for a row or a null buffer.
    Picture(int width, int height, int bitsPerComponent, std::shared_ptr<const std::uint8_t> pixels,
            std::size_t bytesPerRow = 0, ColorSpace colorSpace = {});

    // Takes over a buffer the caller filled; same rules and errors, and the buffer must hold
    // bytesPerRow * height bytes (the last row may be tight).
    static Picture fromPixels(int width, int height, int bitsPerComponent,
                              std::vector<std::uint8_t> pixels, std::size_t bytesPerRow = 0,
                              ColorSpace colorSpace = {});

    // Copies the caller's pixels into a tightly packed buffer of its own.
    static Picture copyOf(int width, int height, int bitsPerComponent, const void* pixels,
                          std::size_t bytesPerRow = 0, ColorSpace colorSpace = {});

    // A picture of the QImage at 8, 16 or 32 bits per component (chosen from the image's format,
    // or forced by bitsPerComponent), premultiplied, with the image's colour space as its tag.
    // A null QImage gives a null picture.
    static Picture fromQImage(const QImage& image, int bitsPerComponent = 0);

    bool isNull() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    QSize size() const { return {width_, height_}; }
    int bitsPerComponent() const { return bitsPerComponent_; }
    bool isFloat() const { return bitsPerComponent_ == 32; }
    int bytesPerComponent() const { return bitsPerComponent_ / 8; }
    int bytesPerPixel() const { return bytesPerComponent() * kComponentsPerPixel; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    bool isTightlyPacked() const;
    const ColorSpace& colorSpace() const { return colorSpace_; }

    const std::uint8_t* bits() const { return pixels_.get(); }
    const std::uint8_t* scanLine(int y) const { return bits() + std::size_t(y) * bytesPerRow_; }
    // A row as components of the picture's type (std::uint8_t, std::uint16_t or float).
    template <class Component> const Component* row(int y) const
    {
        return reinterpret_cast<const Component*>(scanLine(y));
    }

    // The same pixels under another colour-space tag.
    Picture withColorSpace(ColorSpace colorSpace) const;

    // The picture at another depth (8, 16 or 32), tightly packed; the same picture when the depth
    // already matches. Float components are clamped to 0..1 when going to integers.
    Picture convertedToDepth(int bitsPerComponent) const;

    // A QImage of the same depth (RGBA8888, RGBA64 or RGBA32FPx4, premultiplied) sharing these
    // pixels read-only (writing to it detaches), with the colour space when it is tagged.
    QImage toQImage() const;

    friend bool operator==(const Picture& a, const Picture& b);

private:
    std::shared_ptr<const std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    int bitsPerComponent_ = 0;
    std::size_t bytesPerRow_ = 0;
    ColorSpace colorSpace_;
};
