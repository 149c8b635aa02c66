#pragma once

// A 1-bit bitmap with the row layout of a glyph's store: rows padded to 16 bits, most significant
// bit first, a 1 bit an inked (set) dot. It stands in for the platform's monochrome bitmaps: the
// canvas paints from it, pastes are composed in it, and colour images are converted into it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nubo {

class CGlyph;

class MonoBitmap {
public:
    // An empty bitmap (0 × 0).
    MonoBitmap() = default;

    // A blank bitmap of width × height; false (bitmap left empty) when a side is negative or the
    // rows cannot be allocated.
    bool Create(int width, int height);
    // A bitmap of the glyph's size holding its dots.
    static MonoBitmap FromGlyph(const CGlyph &glyph);
    // Converts a colour image of 32-bit 0xAARRGGBB pixels: white (RGB 0xFFFFFF, alpha ignored)
    // becomes a clear dot, anything else a set dot. rowPixels is the distance between rows in
    // pixels (at least width). False (bitmap left empty) when the pixels do not cover the image or
    // the rows cannot be allocated.
    bool FromArgb(std::span<const uint32_t> pixels, int width, int height, size_t rowPixels);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool IsEmpty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
    // Bytes per row: ((width + 15) / 16) × 2.
    size_t Stride() const { return m_stride; }
    std::span<const uint8_t> Bits() const { return m_bits; }

    // Outside the bitmap: GetDot answers false and SetDot does nothing.
    bool GetDot(int x, int y) const;
    void SetDot(int x, int y, bool set);
    // Every dot to value.
    void Fill(bool set);

    friend bool operator==(const MonoBitmap &, const MonoBitmap &) = default;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    size_t m_stride = 0;
    std::vector<uint8_t> m_bits;
};

} // namespace nubo
