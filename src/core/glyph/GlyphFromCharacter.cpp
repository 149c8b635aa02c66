#include "GlyphFromCharacter.h"

#include <algorithm>
#include <array>

#include "CharacterFont.h"
#include "CharacterRenderer.h"
#include "app/StringTable.h"
#include "app/Utf8Text.h"

namespace nubo {

namespace {

constexpr int kIdOneCharacter = 4505;
constexpr int kIdNoFont = 4506;
constexpr int kIdNoCharacter = 4507;

std::string FamilyShown(const CharacterChoice &choice)
{
    return choice.family.empty() ? std::string(kDefaultCharacterFamily) : choice.family;
}

} // namespace

std::optional<std::string> RenderCharacterGlyphs(const CharacterChoice &choice, int sizeMask,
                                                 std::span<CGlyph, kGlyphSizeCount> glyphs)
{
    const std::optional<char32_t> character = SingleUtf8Char(choice.text);
    if (!character)
        return LoadString(kIdOneCharacter);
    const std::optional<CharacterFont> font = FindCharacterFont(choice.family, choice.bold);
    if (!font)
        return FormatString(kIdNoFont, {FamilyShown(choice)});
    const CharacterRenderer renderer(*font);
    if (!renderer.IsOpen())
        return FormatString(kIdNoFont, {FamilyShown(choice)});

    // Every size is drawn first and stored only when all of them worked.
    std::array<CGlyph, kGlyphSizeCount> drawn;
    std::copy(glyphs.begin(), glyphs.end(), drawn.begin());
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        if ((sizeMask & (1 << i)) == 0)
            continue;
        if (renderer.Render(*character, kGlyphSizes[i], drawn[i]) != CharacterRenderResult::Ok)
            return FormatString(kIdNoCharacter, {FamilyShown(choice), choice.text});
    }
    std::copy(drawn.begin(), drawn.end(), glyphs.begin());
    return std::nullopt;
}

} // namespace nubo
