/*
 * Edits a 1-bit dot image and converts it to and from the stored blocks of a glyph entry. Shapes,
 * area edits and turns set their dots through Put, whose bounds check lets them run past the
 * edges. Loading a block copies its rows and turns them left; writing one turns a copy right and
 * copies the rows out. The entry functions at the end walk or build the chain of blocks in a
 * payload. The drawing and editing calls leave the modified flag to the caller.
 */
#include "CGlyph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "GlyphBlockWalker.h"
#include "MonoBitmap.h"

namespace nubo {

namespace {

// Line offsets and ellipse error terms multiply coordinates; a wider type keeps them exact however
// far outside the glyph a shape is dragged.
__extension__ typedef __int128 Wide;

// Zero would give -1, but both callers deal with a segment of length 0 first, so the longer
// distance they pass is never 0.
int64_t Sign(int64_t v)
{
    return v > 0 ? 1 : -1;
}

Wide Abs(Wide v)
{
    return v < 0 ? -v : v;
}

// The steps k in 0 … count of a walk v = start + s·k (s = ±1) that land in 0 … size − 1; steps
// outside cannot touch the glyph, so a line dragged far outside costs nothing. An empty range has
// first > last.
std::pair<int64_t, int64_t> StepsInside(int64_t start, int64_t s, int64_t count, int64_t size)
{
    // With s = 1, start = -5, count = 12 and size = 16 the result is 5 … 12, which lands on 0 … 7.
    // With count = 3 it is 5 … 3, an empty range.
    const int64_t first = s > 0 ? -start : start - (size - 1);
    const int64_t last = s > 0 ? size - 1 - start : start;
    return {std::max<int64_t>(first, 0), std::min(last, count)};
}

int ClampDots(int64_t v)
{
    return int(std::clamp<int64_t>(v, 0, kMaxGlyphDots));
}

} // namespace

bool CGlyph::LoadStore(int width, int height, std::span<const uint8_t> bytes)
{
    if (width < 1 || height < 1 || width > kMaxGlyphDots || height > kMaxGlyphDots)
        return false;
    m_nWidth = width;
    m_nHeight = height;
    m_bits.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_bits.size()), m_bits.begin());
    return true;
}

void CGlyph::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CGlyph::Clear()
{
    m_bits.fill(0);
}

bool CGlyph::InStore(int64_t x, int64_t y, size_t &byte, uint8_t &mask) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return false;
    byte = size_t(y) * size_t(Stride()) + size_t(x / 8);
    // The leftmost dot is the highest bit: x = 10 lies in byte 1 of its row with mask 0x20.
    mask = uint8_t(0x80u >> (x % 8));
    // SetSize takes any size, so a dot inside the glyph can still lie past the store: at 64 × 48
    // the stride is 8 and row 36 would start at byte 288.
    return byte < m_bits.size();
}

void CGlyph::Put(int64_t x, int64_t y, bool set)
{
    size_t byte = 0;
    uint8_t mask = 0;
    if (!InStore(x, y, byte, mask))
        return;
    if (set)
        m_bits[byte] = uint8_t(m_bits[byte] | mask);
    else
        m_bits[byte] = uint8_t(m_bits[byte] & ~mask);
}

bool CGlyph::GetDot(int x, int y) const
{
    size_t byte = 0;
    uint8_t mask = 0;
    return InStore(x, y, byte, mask) && (m_bits[byte] & mask) != 0;
}

void CGlyph::SetDot(int x, int y)
{
    Put(x, y, true);
}

void CGlyph::ClearDot(int x, int y)
{
    Put(x, y, false);
}

bool CGlyph::IsBlank() const
{
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            if (GetDot(x, y))
                return false;
        }
    }
    return true;
}

bool CGlyph::SameDots(const CGlyph &other) const
{
    if (m_nWidth != other.m_nWidth || m_nHeight != other.m_nHeight)
        return false;
    // Comparing dot by dot skips the row padding, which operator== does compare: a row of 30 dots
    // takes 4 bytes and leaves 2 spare bits.
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            if (GetDot(x, y) != other.GetDot(x, y))
                return false;
        }
    }
    return true;
}

void CGlyph::DrawLine(int x1, int y1, int x2, int y2, int thickness)
{
    Line(x1, y1, x2, y2, thickness);
}

// Draws both end dots and thickens away from the path in one direction: downwards for flat lines,
// to the right for steep ones. A thickness below 1 draws nothing.
void CGlyph::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t n)
{
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    // Both divisions below need a distance other than 0, so a line of one dot is drawn here as an
    // n × n square.
    if (dx == 0 && dy == 0) {
        for (int64_t i = 0; i < n; ++i) {
            for (int64_t j = 0; j < n; ++j)
                Put(x1 + j, y1 + i, true);
        }
        return;
    }
    if (std::llabs(dx) > std::llabs(dy)) {
        // x-major: the y offset is rounded, with truncating divisions.
        const int64_t s = Sign(dx);
        const int64_t adx = std::llabs(dx);
        const auto [k0, k1] = StepsInside(x1, s, adx, m_nWidth);
        // Each offset is worked out from k itself, not carried over from the step before, so
        // starting at k0 instead of 0 leaves the visible dots unchanged.
        for (int64_t k = k0; k <= k1; ++k) {
            // Doubling keeps the half for the rounding: with dy = 3 and adx = 5, step 1 gives q =
            // 1 and offset 1, step 2 gives q = 2 and again offset 1.
            const int64_t q = int64_t(Wide(2) * k * dy / adx);
            const int64_t x = x1 + s * k;
            const int64_t y = y1 + (q + 1) / 2;
            for (int64_t i = 0; i < n; ++i)
                Put(x, y + i, true);
        }
    } else {
        // y-major (also for |dx| = |dy|): the x offset is truncated.
        const int64_t s = Sign(dy);
        const int64_t ady = std::llabs(dy);
        const auto [k0, k1] = StepsInside(y1, s, ady, m_nHeight);
        for (int64_t k = k0; k <= k1; ++k) {
            const int64_t y = y1 + s * k;
            // With dx = 3 and ady = 4 the offsets for k = 0 … 4 are 0, 0, 1, 2, 3.
            const int64_t x = x1 + int64_t(Wide(k) * dx / ady);
            for (int64_t j = 0; j < n; ++j)
                Put(x + j, y, true);
        }
    }
}

void CGlyph::DrawPolyline(std::span<const GlyphPoint> points, int thickness)
{
    // Writing i + 1 < size() rather than i < size() - 1 matters for an empty span, where the
    // subtraction would wrap round. Fewer than two points draw nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, thickness);
}

void CGlyph::ErasePolyline(std::span<const GlyphPoint> points)
{
    if (points.empty())
        return;
    // The first dot is cleared on its own because segments of length 0 are skipped below; without
    // this a polyline of one point, or of equal points, would clear nothing.
    Put(points[0].x, points[0].y, false);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const int64_t px = points[i].x;
        const int64_t py = points[i].y;
        const int64_t dx = int64_t{points[i + 1].x} - px;
        const int64_t dy = int64_t{points[i + 1].y} - py;
        if (dx == 0 && dy == 0)
            continue;
        if (std::llabs(dx) > std::llabs(dy)) {
            const int64_t s = Sign(dx);
            const int64_t adx = std::llabs(dx);
            for (int64_t k = 0; k <= adx; ++k)
                Put(px + s * k, py + (int64_t(Wide(2) * k * dy / adx) + 1) / 2, false);
        } else {
            const int64_t s = Sign(dy);
            const int64_t ady = std::llabs(dy);
            // The x offset is rounded here: dx = 3 and ady = 4 give 0, 1, 2, 2, 3 for k = 0 … 4.
            for (int64_t k = 0; k <= ady; ++k)
                Put(px + (int64_t(Wide(2) * k * dx / ady) + 1) / 2, py + s * k, false);
        }
    }
}

// Both corner dots belong to the box, so 2 … 5 is four dots wide. The area methods differ: they
// leave out the right and bottom edges of a GlyphRect.
void CGlyph::DrawBox(int x1, int y1, int x2, int y2)
{
    const int64_t l = std::min(x1, x2);
    const int64_t r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2);
    const int64_t b = std::max(y1, y2);
    Line(l, t, r, t, 1);
    Line(l, b, r, b, 1);
    Line(l, t, l, b, 1);
    Line(r, t, r, b, 1);
}

void CGlyph::FillBox(int x1, int y1, int x2, int y2)
{
    const int64_t l = std::min(x1, x2);
    const int64_t r = std::max(x1, x2);
    for (int64_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        Line(l, y, r, y, 1);
}

// Walks one quarter of the ellipse and calls plot for each dot on it, with SX and SY so that plot
// can mirror the dot as SX - x and SY - y. For the box (0, 0) to (4, 2) it plots (0, 1), (1, 0)
// and (2, 0), and the mirror images complete the outline.
template <class Plot> void CGlyph::WalkEllipse(int x1, int y1, int x2, int y2, Plot plot)
{
    const int64_t L = std::min(x1, x2);
    const int64_t R = std::max(x1, x2);
    const int64_t T = std::min(y1, y2);
    const int64_t B = std::max(y1, y2);
    const int64_t SX = L + R;
    const int64_t SY = T + B;
    const Wide W2 = Wide(R - L) * (R - L);
    const Wide H2 = Wide(B - T) * (B - T);
    const Wide P = W2 * H2;
    // Zero on the ideal ellipse through the edge dots of the rectangle.
    const auto F = [&](int64_t x, int64_t y) {
        // Doubled coordinates keep the centre whole: for columns 0 … 3 it lies at 1.5, and SX = 3
        // holds twice that.
        const Wide ex = Wide(2 * x - SX);
        const Wide ey = Wide(2 * y - SY);
        return Abs(H2 * ex * ex + W2 * ey * ey - P);
    };

    if (R - L < B - T) {
        // Tall: from the top middle, stepping right and down through the top-left quarter.
        int64_t x = SX / 2;
        int64_t y = T;
        Put(x, y, true);
        do {
            if (2 * y > SY)
                break;
            plot(x, y, SX, SY);
            const Wide a1 = F(x + 1, y);
            const Wide a2 = F(x, y + 1);
            const Wide a3 = F(x + 1, y + 1);
            // Takes the straight step with the smaller error, then makes it diagonal if the
            // diagonal dot is no worse. On a tie it goes diagonally. x or y moves on in each
            // round, so the walk comes to an end.
            if (a2 > a1) {
                ++x;
                if (a3 <= a1)
                    ++y;
            } else if (a2 == a1) {
                ++x;
                ++y;
            } else {
                ++y;
                if (a3 <= a2)
                    ++x;
            }
        } while (x <= R);
    } else {
        // Wide: from the left middle, stepping right and up through the top-left quarter.
        int64_t x = L;
        int64_t y = SY / 2;
        Put(x, y, true);
        do {
            if (y < T)
                break;
            plot(x, y, SX, SY);
            const Wide a1 = F(x + 1, y);
            const Wide a2 = F(x, y - 1);
            const Wide a3 = F(x + 1, y - 1);
            // The same choice as in the tall case, with y going up. In a box one row high H2 is 0,
            // leaving the row costs an error, and the walk runs straight along it.
            if (a2 > a1) {
                ++x;
                if (a3 <= a1)
                    --y;
            } else if (a2 == a1) {
                ++x;
                --y;
            } else {
                --y;
                if (a3 <= a2)
                    ++x;
            }
        } while (2 * x <= SX);
    }
}

void CGlyph::DrawEllipse(int x1, int y1, int x2, int y2)
{
    WalkEllipse(x1, y1, x2, y2, [this](int64_t x, int64_t y, int64_t sx, int64_t sy) {
        Put(x, y, true);
        Put(sx - x, y, true);
        Put(x, sy - y, true);
        Put(sx - x, sy - y, true);
    });
}

void CGlyph::FillEllipse(int x1, int y1, int x2, int y2)
{
    // The walk can visit a row several times; that does no harm, because Line only sets dots.
    WalkEllipse(x1, y1, x2, y2, [this](int64_t x, int64_t y, int64_t sx, int64_t sy) {
        Line(x, y, sx - x, y, 1);
        Line(x, sy - y, sx - x, sy - y, 1);
    });
}

void CGlyph::InvertArea(const GlyphRect &rect)
{
    const GlyphRect r = rect.Normalized();
    // Each dot must be visited just once, as a second inversion would undo the first. The right
    // and bottom edges are left out, so InvertAll can pass the width and height as they are.
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, m_nHeight); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, m_nWidth); ++x)
            Put(x, y, !GetDot(x, y));
    }
}

void CGlyph::InvertAll()
{
    InvertArea({0, 0, m_nWidth, m_nHeight});
}

void CGlyph::ClearArea(const GlyphRect &rect)
{
    // The rect is used as it comes: with its edges swapped it clears nothing, so RotateArea
    // normalizes its rect before calling.
    for (int y = std::max(rect.top, 0); y < rect.bottom && y < m_nHeight; ++y) {
        for (int x = std::max(rect.left, 0); x < rect.right && x < m_nWidth; ++x)
            Put(x, y, false);
    }
}

void CGlyph::RotateLeft()
{
    // The copy must be taken before Clear, and the size swapped before the loops, because the
    // stride follows the new width. The old top right dot becomes the new top left one: a 16 × 24
    // glyph turns into 24 × 16 and its dot (15, 0) goes to (0, 0).
    const CGlyph old = *this;
    Clear();
    std::swap(m_nWidth, m_nHeight);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            if (old.GetDot(old.m_nWidth - 1 - y, x))
                Put(x, y, true);
        }
    }
}

void CGlyph::RotateRight()
{
    const CGlyph old = *this;
    Clear();
    std::swap(m_nWidth, m_nHeight);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            // The old bottom left dot becomes the new top left one, which makes this the inverse
            // of RotateLeft.
            if (old.GetDot(y, old.m_nHeight - 1 - x))
                Put(x, y, true);
        }
    }
}

void CGlyph::CopyArea(CGlyph &dest, const std::optional<GlyphRect> &rect) const
{
    const GlyphRect r = rect.value_or(GlyphRect{0, 0, m_nWidth, m_nHeight});
    const int64_t x0 = std::min(r.left, r.right);
    const int64_t y0 = std::min(r.top, r.bottom);
    // The difference is taken in 64 bits, so far-apart edges cannot overflow. Columns 10 … 69 are
    // 60 wide and get cut to 48, which keeps 10 … 57.
    const int w = ClampDots(std::llabs(int64_t{r.right} - r.left));
    const int h = ClampDots(std::llabs(int64_t{r.bottom} - r.top));
    const CGlyph source = *this; // dest may be this glyph
    dest.SetSize(w, h);
    dest.Clear();
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (source.Dot(x0 + j, y0 + i))
                dest.Put(j, i, true);
        }
    }
}

bool CGlyph::Dot(int64_t x, int64_t y) const
{
    size_t byte = 0;
    uint8_t mask = 0;
    return InStore(x, y, byte, mask) && (m_bits[byte] & mask) != 0;
}

void CGlyph::PasteArea(const CGlyph &content, int x, int y)
{
    const CGlyph source = content; // content may be this glyph
    for (int64_t i = 0; i < source.m_nHeight; ++i) {
        const int64_t ty = int64_t{y} + i;
        if (ty >= m_nHeight)
            break;
        if (ty < 0)
            continue;
        for (int64_t j = 0; j < source.m_nWidth; ++j) {
            const int64_t tx = int64_t{x} + j;
            if (tx >= m_nWidth)
                break;
            if (tx < 0)
                continue;
            // Clear dots are written as well, so the content replaces what was there instead of
            // being laid over it.
            Put(tx, ty, source.Dot(j, i));
        }
    }
}

// Clears the whole old place before pasting, so the two places may overlap: content 4 dots wide
// moved from x = 0 to x = 2 leaves columns 0 and 1 clear and fills 2 … 5. The copy is needed in
// case content is this glyph, which the clearing would wipe.
void CGlyph::MoveArea(GlyphPoint from, GlyphPoint to, const CGlyph &content)
{
    const CGlyph source = content;
    for (int64_t i = 0; i < source.m_nHeight; ++i) {
        for (int64_t j = 0; j < source.m_nWidth; ++j)
            Put(int64_t{from.x} + j, int64_t{from.y} + i, false);
    }
    PasteArea(source, to.x, to.y);
}

void CGlyph::RotateAreaLeft(GlyphRect &rect, CGlyph &content)
{
    RotateArea(rect, content, false);
}

void CGlyph::RotateAreaRight(GlyphRect &rect, CGlyph &content)
{
    RotateArea(rect, content, true);
}

// Expects content to hold the dots of rect. The old place is cleared first, since the turned
// content need not cover it.
void CGlyph::RotateArea(GlyphRect &rect, CGlyph &content, bool clockwise)
{
    rect = rect.Normalized();
    const int left = rect.left / 2;
    const int top = rect.top / 2;
    ClearArea({left, top, left + (rect.right - rect.left) / 2, top + (rect.bottom - rect.top) / 2});
    if (clockwise)
        content.RotateRight();
    else
        content.RotateLeft();
    const int w = content.Width();
    const int h = content.Height();
    const int d = w - h;
    // The turned area keeps the centre, which may fall on a half dot.
    rect = {rect.left - d, rect.top + d, rect.left - d + 2 * w, rect.top + d + 2 * h};
    PasteArea(content, rect.left / 2, rect.top / 2);
}

void CGlyph::SetBitsFromBitmap(const MonoBitmap &bitmap)
{
    Clear();
    const int w = std::min(m_nWidth, bitmap.Width());
    const int h = std::min(m_nHeight, bitmap.Height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (bitmap.GetDot(x, y))
                Put(x, y, true);
        }
    }
}

bool CGlyph::LoadStoredRows(int w, int h, std::optional<std::span<const uint8_t>> src)
{
    if (!src || w < 1 || h < 1 || w > kMaxGlyphDots || h > kMaxGlyphDots)
        return false;
    const size_t rowBytes = size_t(w + 7) / 8;
    if (src->size() < rowBytes * size_t(h))
        return false;
    // Stored rows are padded to whole bytes, rows of the store to 16 bits, so they are copied one
    // by one: a width of 36 takes 5 bytes in the block and 6 in the store.
    const size_t stride = size_t(StrideFor(w));
    for (size_t r = 0; r < size_t(h); ++r)
        std::copy_n(src->begin() + long(r * rowBytes), rowBytes, m_bits.begin() + long(r * stride));
    SetSize(w, h);
    // Needs the size set just above. The turn rebuilds the store from the dots inside w × h, so
    // old bytes left in the padding or below the last row disappear too.
    RotateLeft();
    return true;
}

bool CGlyph::LoadStoredBlock(PayloadView payload, int w, int h)
{
    const PayloadPos data = FindStoredBlock(payload, w, h);
    if (!data)
        return false;
    // The span runs on to the end of the payload; LoadStoredRows takes just the h rows it needs
    // from its start.
    return LoadStoredRows(w, h, payload.subspan(*data));
}

size_t StoredBlockSize(const CGlyph &glyph)
{
    const size_t w = size_t(std::max(glyph.Width(), 0));
    const size_t h = size_t(std::max(glyph.Height(), 0));
    // The head, the rows padded to whole bytes and two closing zeros: a 24 × 24 glyph gives 14 +
    // 72 + 2 = 88.
    return 14 + h * ((w + 7) / 8) + 2;
}

std::optional<size_t> WriteStoredBlock(std::span<uint8_t> out, size_t pos, const CGlyph &glyph)
{
    const int W = glyph.Width();
    const int H = glyph.Height();
    if (W < 0 || H < 0 || W > kMaxGlyphDots || H > kMaxGlyphDots)
        return std::nullopt;
    const size_t size = StoredBlockSize(glyph);
    // Comparing with the space left, after pos is known to be inside, avoids a sum that could wrap
    // round.
    if (pos > out.size() || size > out.size() - pos)
        return std::nullopt;

    // Turning a square glyph keeps its size, so W, H and the stride describe the turned image as
    // well; BuildGlyphEntry lets only the square standard sizes through.
    CGlyph turned = glyph;
    turned.RotateRight();
    const size_t rowBytes = size_t(W + 7) / 8;
    const size_t data = rowBytes * size_t(H);
    // The byte count of the rows goes in high byte first: 48 × 48 has 288 bytes, written as 0x01
    // 0x20. The limit of 48 also lets W and H fit into one byte each.
    const uint8_t head[14] = {0x00, 0x00,       0x00, 0x01, uint8_t(W),         0x01,
                              0x01, uint8_t(H), 0x02, 0x02, uint8_t(data >> 8), uint8_t(data),
                              0x00, 0x00};
    uint8_t *p = out.data() + pos;
    p = std::copy(std::begin(head), std::end(head), p);
    const size_t stride = size_t(CGlyph::StrideFor(W));
    const auto store = turned.Store();
    for (size_t r = 0; r < size_t(H); ++r)
        p = std::copy_n(store.begin() + long(r * stride), rowBytes, p);
    *p++ = 0x00;
    *p++ = 0x00;
    return pos + size;
}

// Checks everything and fills a separate buffer first; the entry is not touched until
// SetEntryPayload at the end, so a failure before that leaves it as it was.
bool BuildGlyphEntry(MEMORYENTRY &entry, std::span<const CGlyph, kGlyphSizeCount> glyphs,
                     std::string_view reading)
{
    if (reading.size() % 2 != 0 || reading.find('\0') != std::string_view::npos)
        return false;
    // WriteStoredBlock would take other sizes too, so this check is what holds the order of the
    // blocks and the fixed total length.
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        if (glyphs[size_t(i)].Width() != kGlyphSizes[i] || glyphs[size_t(i)].Height() != kGlyphSizes[i])
            return false;
    }

    Bytes bytes;
    try {
        // The seven blocks take 48 + 88 + 136 + 144 + 196 + 216 + 304 = 1132 bytes and the bytes
        // around them 8, which makes the 1140 of the base length. A change to the block layout
        // must change that constant as well.
        bytes.resize(reading.size() + kGlyphEntryBaseLength);
    } catch (const std::bad_alloc &) {
        return false;
    }
    size_t pos = 0;
    bytes[pos++] = 0x10;
    bytes[pos++] = 0x01;
    pos = size_t(std::copy(reading.begin(), reading.end(), bytes.begin() + 2) - bytes.begin());
    for (int i = 0; i < 4; ++i)
        bytes[pos++] = 0x00;
    for (const CGlyph &glyph : glyphs) {
        const std::optional<size_t> next = WriteStoredBlock(bytes, pos, glyph);
        if (!next)
            return false;
        pos = *next;
    }
    bytes[pos++] = 0x0D;
    bytes[pos++] = 0x0A;
    return SetEntryPayload(entry, bytes);
}

// Follows the chain from header to header until the 0x0D of the end mark. The first block of the
// wanted size decides: if its rows do not fit, later blocks are not tried. An unreadable header
// ends the search, as the next position is then unknown.
PayloadPos FindStoredBlock(PayloadView payload, int w, int h)
{
    PayloadPos block = FirstStoredBlock(payload);
    while (block && *block < payload.size() && payload[*block] != 0x0D) {
        const std::optional<StoredBlockHeader> header = ReadStoredBlockHeader(payload, *block);
        if (!header)
            return std::nullopt;
        if (header->width == w && header->height == h) {
            // A block that could not be loaded (too large for the store, rows cut short) counts as
            // missing.
            if (!StoredRowsFit(payload, *header))
                return std::nullopt;
            return header->data;
        }
        block = header->next;
    }
    return std::nullopt;
}

int GetGlyphSizeMask(PayloadView payload)
{
    PayloadPos block = FirstStoredBlock(payload);
    if (!block || IsEndMark(payload, *block))
        return 0;
    int mask = 0;
    while (block && !IsEndMark(payload, *block)) {
        const std::optional<StoredBlockHeader> header = ReadStoredBlockHeader(payload, *block);
        // The bits found before a broken header are kept. Blocks of 16 and 24 dots followed by
        // such a header give 1 | 2 = 3.
        if (!header)
            break;
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            // The same test as in FindStoredBlock, so a block that cannot be loaded sets no bit,
            // but here the walk goes on behind it.
            if (header->width == kGlyphSizes[i] && header->height == kGlyphSizes[i] &&
                StoredRowsFit(payload, *header))
                mask |= 1 << i;
        }
        block = header->next;
    }
    return mask;
}

int GetGlyphSizeMask(const MEMORYENTRY &entry)
{
    return GetGlyphSizeMask(entry.Payload());
}

} // namespace nubo
