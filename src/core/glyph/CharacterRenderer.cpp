#include "CharacterRenderer.h"

#include <cmath>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "CGlyph.h"

namespace nubo {

namespace {

// Coverage from 0 (clear) to 255 (fully covered); a dot is inked from half coverage up.
constexpr int kHalfCovered = 128;
// FreeType outlines in pixels are in 1/64 units.
constexpr double kSubPixels = 64.0;

// The font-unit rectangle that is mapped onto the box: one em wide and high, centred over the
// advance, its top on the font's ascender line.
struct EmSquare {
    double left = 0;
    double bottom = 0;
    double side = 1;
};

EmSquare PlaceEmSquare(const FT_Face face, double advance)
{
    EmSquare em;
    em.side = face->units_per_EM;
    em.left = (advance - em.side) / 2;
    em.bottom = static_cast<double>(face->ascender) - em.side;
    return em;
}

// Moves and scales the outline (in font units) so the em square covers 0 … size pixels both ways.
void FitOutline(FT_Outline &outline, const EmSquare &em, int size)
{
    const double scale = size * kSubPixels / em.side;
    for (int i = 0; i < outline.n_points; ++i) {
        FT_Vector &p = outline.points[i];
        p.x = std::lround((static_cast<double>(p.x) - em.left) * scale);
        p.y = std::lround((static_cast<double>(p.y) - em.bottom) * scale);
    }
}

// The coverage of every pixel of a size × size box, top row first.
std::vector<unsigned char> Coverage(FT_Library library, FT_Outline &outline, int size)
{
    std::vector<unsigned char> cover(static_cast<size_t>(size) * size, 0);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(size);
    bitmap.width = static_cast<unsigned>(size);
    bitmap.pitch = size;
    bitmap.buffer = cover.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) != 0)
        cover.assign(cover.size(), 0);
    return cover;
}

} // namespace

struct CharacterRenderer::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

CharacterRenderer::CharacterRenderer(const CharacterFont &font)
    : m_font(font), m_face(std::make_unique<Face>())
{
    if (FT_Init_FreeType(&m_face->library) != 0) {
        m_face->library = nullptr;
        return;
    }
    if (FT_New_Face(m_face->library, m_font.file.c_str(), m_font.index, &m_face->face) != 0 ||
        !FT_IS_SCALABLE(m_face->face) || m_face->face->units_per_EM == 0) {
        if (m_face->face)
            FT_Done_Face(m_face->face);
        m_face->face = nullptr;
    }
}

CharacterRenderer::~CharacterRenderer() = default;

bool CharacterRenderer::IsOpen() const
{
    return m_face->face != nullptr;
}

CharacterRenderResult CharacterRenderer::Render(CharacterCode character, int size, CGlyph &glyph) const
{
    if (!IsOpen())
        return CharacterRenderResult::NoFont;
    if (size < 1 || size > kMaxGlyphDots)
        return CharacterRenderResult::BadSize;
    const FT_UInt index = character.variant == 0
                              ? FT_Get_Char_Index(m_face->face, character.base)
                              : FT_Face_GetCharVariantIndex(m_face->face, character.base, character.variant);
    if (index == 0)
        return CharacterRenderResult::NoCharacter;
    if (FT_Load_Glyph(m_face->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        m_face->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return CharacterRenderResult::NoCharacter;

    FT_Outline &outline = m_face->face->glyph->outline;
    const EmSquare em =
        PlaceEmSquare(m_face->face, static_cast<double>(m_face->face->glyph->metrics.horiAdvance));
    FitOutline(outline, em, size);
    if (m_font.embolden)
        FT_Outline_Embolden(&outline, std::lround(size * kSubPixels / 24));
    const std::vector<unsigned char> cover = Coverage(m_face->library, outline, size);

    CGlyph drawn;
    drawn.SetSize(size, size);
    drawn.Clear();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (cover[static_cast<size_t>(y) * size + x] >= kHalfCovered)
                drawn.SetDot(x, y);
        }
    }
    drawn.SetModified(glyph.IsModified());
    glyph = drawn;
    return CharacterRenderResult::Ok;
}

} // namespace nubo
