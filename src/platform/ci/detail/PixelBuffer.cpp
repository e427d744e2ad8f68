// Working-space pixel blocks.
#include "platform/ci/detail/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

PixelBuffer::PixelBuffer(const PixelRect& rect)
    : m_rect(rect), m_stride(std::ptrdiff_t(std::max(rect.width(), 0)) * channels)
{
    const std::size_t count = std::size_t(rect.area()) * channels;
    m_storage.reset(new float[std::max<std::size_t>(count, 1)]);
    m_origin = m_storage.get();
}

PixelBuffer PixelBuffer::viewOf(const PixelBuffer& other, const PixelRect& rect)
{
    PixelBuffer view;
    view.m_rect = rect;
    view.m_stride = other.m_stride;
    view.m_origin = rect.isEmpty() ? other.m_origin : other.pixel(rect.x0, rect.y0);
    return view;
}

void PixelBuffer::fill(float value)
{
    for (int y = m_rect.y0; y < m_rect.y1; ++y)
        std::fill_n(mutableRow(y), std::size_t(m_rect.width()) * channels, value);
}

void PixelBuffer::clearRect(const PixelRect& rect)
{
    const PixelRect inside = m_rect.intersected(rect);
    for (int y = inside.y0; y < inside.y1; ++y)
        std::memset(mutablePixel(inside.x0, y), 0,
                    std::size_t(inside.width()) * channels * sizeof(float));
}

void PixelBuffer::clearOutside(const PixelRect& keep)
{
    const PixelRect inside = m_rect.intersected(keep);
    for (int y = m_rect.y0; y < m_rect.y1; ++y) {
        float* r = mutableRow(y);
        if (y < inside.y0 || y >= inside.y1) {
            std::memset(r, 0, std::size_t(m_rect.width()) * channels * sizeof(float));
            continue;
        }
        std::memset(r, 0, std::size_t(inside.x0 - m_rect.x0) * channels * sizeof(float));
        std::memset(r + std::ptrdiff_t(inside.x1 - m_rect.x0) * channels, 0,
                    std::size_t(m_rect.x1 - inside.x1) * channels * sizeof(float));
    }
}

void PixelBuffer::copyFrom(const PixelBuffer& source)
{
    const PixelRect overlap = m_rect.intersected(source.rect());
    for (int y = overlap.y0; y < overlap.y1; ++y)
        std::memcpy(mutablePixel(overlap.x0, y), source.pixel(overlap.x0, y),
                    std::size_t(overlap.width()) * channels * sizeof(float));
}

} // namespace ci::detail
