#pragma once

// The 1-bit dot image that the glyph editor edits, and the byte layout of a glyph entry.
//
// Store layout: row y starts at byte y × stride, stride = ((width + 15) / 16) × 2 (rows padded to
// 16 bits); dot (x, y) is bit 0x80 >> (x % 8) of byte y × stride + x / 8; a 1 bit is an inked dot.
// The store always has 288 bytes, enough for 48 × 48 dots. Every read and write of a dot checks both
// the glyph's size and the store, so a glyph never touches memory outside its own store.
//
// A glyph entry's payload: 0x10 0x01, the reading (even number of Shift-JIS bytes, no terminator),
// four zero bytes, seven stored bitmap blocks (16, 24, 30, 32, 36, 40, 48 dots square, in that order),
// then 0x0D 0x0A. The printer keeps glyphs turned a quarter turn clockwise; a stored block holds that
// turned image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "GlyphPoint.h"
#include "GlyphRect.h"
#include "model/MemoryImage.h"

namespace nubo {

class MonoBitmap;

constexpr int kGlyphSizeCount = 7;
inline constexpr int kGlyphSizes[kGlyphSizeCount] = {16, 24, 30, 32, 36, 40, 48};
constexpr int kMaxGlyphDots = 48;
constexpr int kGlyphStoreBytes = 288;
// A size mask with every standard size (bits 0 to 6).
constexpr int kAllGlyphSizesMask = 0x7F;
// Byte length of a glyph entry with an empty reading.
constexpr int kGlyphEntryBaseLength = 1140;

class CGlyph {
public:
    // 48 × 48, blank, not modified.
    CGlyph() = default;
    CGlyph(const CGlyph &) = default;
    CGlyph &operator=(const CGlyph &) = default;
    virtual ~CGlyph() = default;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Bytes per row of the store for the current width.
    int Stride() const { return StrideFor(m_nWidth); }
    static int StrideFor(int width) { return ((width + 15) / 16) * 2; }

    // The whole 288-byte store, in the layout above.
    std::span<const uint8_t, kGlyphStoreBytes> Store() const { return m_bits; }
    // Sets the size and copies the store from bytes (at most 288; the rest is cleared). False, and
    // the glyph unchanged, when the size is not 1 … 48 on both sides.
    bool LoadStore(int width, int height, std::span<const uint8_t> bytes);

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    // Sets the two size fields only; the dots are untouched.
    void SetSize(int width, int height);
    // All 288 bytes to 0; the size is kept.
    void Clear();

    bool GetDot(int x, int y) const;
    void SetDot(int x, int y);
    void ClearDot(int x, int y);
    bool IsBlank() const;
    // Same size and the same dots; the modified flag and store bits outside the glyph do not count.
    bool SameDots(const CGlyph &other) const;

    void DrawLine(int x1, int y1, int x2, int y2, int thickness);
    void DrawPolyline(std::span<const GlyphPoint> points, int thickness);
    void ErasePolyline(std::span<const GlyphPoint> points);
    void DrawBox(int x1, int y1, int x2, int y2);
    void FillBox(int x1, int y1, int x2, int y2);
    void DrawEllipse(int x1, int y1, int x2, int y2);
    void FillEllipse(int x1, int y1, int x2, int y2);

    void InvertArea(const GlyphRect &rect);
    void InvertAll();
    void ClearArea(const GlyphRect &rect);

    void RotateLeft();
    void RotateRight();

    // dest becomes the dots of rect (the whole glyph when there is no rect); rect may lie partly
    // outside, the dots there read as clear. The copy is cut to 48 × 48.
    void CopyArea(CGlyph &dest, const std::optional<GlyphRect> &rect = std::nullopt) const;
    void PasteArea(const CGlyph &content, int x, int y);
    void MoveArea(GlyphPoint from, GlyphPoint to, const CGlyph &content);
    // rect is a selection in half-dot units, updated to the rotated selection; content is turned.
    void RotateAreaLeft(GlyphRect &rect, CGlyph &content);
    void RotateAreaRight(GlyphRect &rect, CGlyph &content);

    // Copies the dots of a monochrome bitmap of the glyph's own size into the store (a bitmap of
    // another size gives the overlapping dots, the rest cleared).
    void SetBitsFromBitmap(const MonoBitmap &bitmap);

    // Decodes stored rows: h rows of (w + 7) / 8 bytes from src, then a quarter turn counter-clockwise
    // so the glyph ends upright, h wide and w high. With no source, a size outside 1 … 48, or too few
    // source bytes, the glyph stays as it was and the answer is false.
    bool LoadStoredRows(int w, int h, std::optional<std::span<const uint8_t>> src);
    // Finds the w × h block of a glyph entry payload and decodes it; false (glyph unchanged) when the
    // block is missing.
    bool LoadStoredBlock(PayloadView payload, int w, int h);

    friend bool operator==(const CGlyph &, const CGlyph &) = default;

private:
    // Where dot (x, y) lives; false outside the glyph or the store.
    bool InStore(int64_t x, int64_t y, size_t &byte, uint8_t &mask) const;
    bool Dot(int64_t x, int64_t y) const;
    void Put(int64_t x, int64_t y, bool set);
    void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t n);
    template <class Plot> void WalkEllipse(int x1, int y1, int x2, int y2, Plot plot);
    void RotateArea(GlyphRect &rect, CGlyph &content, bool clockwise);

    int32_t m_nWidth = kMaxGlyphDots;
    int32_t m_nHeight = kMaxGlyphDots;
    std::array<uint8_t, kGlyphStoreBytes> m_bits{};
    bool m_bModified = false;
};

// Byte count of the stored block written for a glyph (14 + rows + 2).
size_t StoredBlockSize(const CGlyph &glyph);
// Writes one stored bitmap block for glyph at out[pos…]; returns the position after it, or none
// (nothing written) when the block does not fit into out.
std::optional<size_t> WriteStoredBlock(std::span<uint8_t> out, size_t pos, const CGlyph &glyph);

// Rebuilds a glyph entry from the seven glyphs (standard sizes, standard order) and the reading.
// The entry becomes present with length reading + 1140; its group is kept. False, and the entry
// unchanged, when a glyph is not of its standard size, the reading has an odd byte count or a zero
// byte, or the block cannot be allocated.
bool BuildGlyphEntry(MEMORYENTRY &entry, std::span<const CGlyph, kGlyphSizeCount> glyphs,
                     std::string_view reading);

// Offset of the stored rows of the w × h block in a glyph entry payload, or none when there is no
// such block, the block is larger than 48 × 48, or its rows would run past the payload.
PayloadPos FindStoredBlock(PayloadView payload, int w, int h);
// Which standard sizes have a block (bit i for kGlyphSizes[i]).
int GetGlyphSizeMask(PayloadView payload);
int GetGlyphSizeMask(const MEMORYENTRY &entry);

} // namespace nubo
