/*
 * Holds a picture at one bit per dot, the leftmost dot in the highest bit of its byte. FromGlyph
 * and FromArgb size the bitmap with Create, which clears it, and then write through SetDot, so the
 * bit layout and bounds checks stay in GetDot and SetDot.
 */
#include "MonoBitmap.h"

#include <cstdint>
#include <new>

#include "CGlyph.h"

namespace nubo {

bool MonoBitmap::Create(int width, int height)
{
    *this = MonoBitmap();
    if (width < 0 || height < 0)
        return false;
    // Rows are padded to 16 bits: width 16 takes 2 bytes, width 17 takes 4. The 64-bit sum cannot
    // overflow for widths near the int limit.
    const size_t stride = size_t((int64_t{width} + 15) / 16) * 2;
    try {
        m_bits.assign(stride * size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    // The dimensions are set only once the storage exists, because GetDot and SetDot rely on them
    // to stay inside it.
    m_nWidth = width;
    m_nHeight = height;
    m_stride = stride;
    return true;
}

MonoBitmap MonoBitmap::FromGlyph(const CGlyph &glyph)
{
    MonoBitmap bitmap;
    if (!bitmap.Create(glyph.Width(), glyph.Height()))
        return bitmap;
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x)
            bitmap.SetDot(x, y, glyph.GetDot(x, y));
    }
    return bitmap;
}

bool MonoBitmap::FromArgb(std::span<const uint32_t> pixels, int width, int height, size_t rowPixels)
{
    *this = MonoBitmap();
    if (width < 0 || height < 0 || rowPixels < size_t(width))
        return false;
    if (height > 0 && width > 0) {
        // The last pixel read is at rowPixels × (height − 1) + width − 1; rowPixels ≥ width > 0.
        if (size_t(height - 1) > (SIZE_MAX - size_t(width)) / rowPixels)
            return false;
        // The last row needs no padding: width 8, height 3 and rowPixels 10 need 28 pixels, not
        // 30.
        if (pixels.size() < rowPixels * size_t(height - 1) + size_t(width))
            return false;
    }
    MonoBitmap bitmap;
    if (!bitmap.Create(width, height))
        return false;
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = pixels.data() + size_t(y) * rowPixels;
        // The top byte is masked off, so only pure white stays clear; any other colour sets the
        // dot.
        for (int x = 0; x < width; ++x)
            bitmap.SetDot(x, y, (row[x] & 0xFFFFFFu) != 0xFFFFFFu);
    }
    *this = std::move(bitmap);
    return true;
}

bool MonoBitmap::GetDot(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return false;
    // For x = 10 this reads byte 1 of the row with mask 0x20.
    return (m_bits[size_t(y) * m_stride + size_t(x) / 8] & (0x80u >> (x % 8))) != 0;
}

void MonoBitmap::SetDot(int x, int y, bool set)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    uint8_t &byte = m_bits[size_t(y) * m_stride + size_t(x) / 8];
    const auto mask = uint8_t(0x80u >> (x % 8));
    byte = set ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

void MonoBitmap::Fill(bool set)
{
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x)
            SetDot(x, y, set);
    }
}

} // namespace nubo
