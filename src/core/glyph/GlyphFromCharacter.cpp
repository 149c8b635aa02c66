#include "GlyphFromCharacter.h"

#include <vector>

#include "CharacterFont.h"
#include "CharacterRenderer.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/Utf8Text.h"

namespace nubo {

namespace {

std::string FamilyShown(const CharacterChoice &choice)
{
    return choice.family.empty() ? std::string(kDefaultCharacterFamily) : choice.family;
}

// The one character text holds: one code point, optionally followed by one variation selector.
std::optional<CharacterCode> OneCharacter(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Utf8Char base = NextUtf8Char(text, 0);
    if (!base.valid || IsVariationSelector(base.codePoint))
        return std::nullopt;
    if (base.length == text.size())
        return CharacterCode{base.codePoint};
    const std::optional<char32_t> variant = SingleUtf8Char(text.substr(base.length));
    if (!variant || !IsVariationSelector(*variant))
        return std::nullopt;
    return CharacterCode{base.codePoint, *variant};
}

struct SquareJob {
    int side = 0;
    CGlyph *glyph = nullptr;
};

// Draws the character of choice at each job's side into its glyph: every job first, and the glyphs
// are stored only when all of them worked.
std::optional<std::string> RenderSquares(const CharacterChoice &choice, std::span<const SquareJob> jobs)
{
    const std::optional<CharacterCode> character = OneCharacter(choice.text);
    if (!character)
        return LoadString(IDS_ONE_CHARACTER);
    const std::optional<CharacterFont> font = FindCharacterFont(choice.family, choice.bold);
    if (!font)
        return FormatString(IDS_NO_FONT, {FamilyShown(choice)});
    const CharacterRenderer renderer(*font);
    if (!renderer.IsOpen())
        return FormatString(IDS_NO_FONT, {FamilyShown(choice)});

    std::vector<CGlyph> drawn;
    drawn.reserve(jobs.size());
    for (const SquareJob &job : jobs) {
        drawn.push_back(*job.glyph);
        if (renderer.Render(*character, job.side, drawn.back()) == CharacterRenderResult::Ok)
            continue;
        // A form the font lacks of a character it has: the user can drop the form to get the usual one.
        CGlyph plain;
        const bool hasBase =
            character->variant != 0 &&
            renderer.Render(CharacterCode{character->base}, job.side, plain) == CharacterRenderResult::Ok;
        return FormatString(hasBase ? IDS_NO_VARIANT : IDS_NO_CHARACTER, {FamilyShown(choice), choice.text});
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        *jobs[i].glyph = drawn[i];
    return std::nullopt;
}

} // namespace

std::optional<std::string> RenderCharacterGlyphs(const CharacterChoice &choice, int sizeMask,
                                                 std::span<CGlyph, kGlyphSizeCount> glyphs)
{
    std::vector<SquareJob> jobs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        if ((sizeMask & (1 << i)) != 0)
            jobs.push_back({kGlyphSizes[i], &glyphs[size_t(i)]});
    }
    return RenderSquares(choice, jobs);
}

std::optional<std::string> RenderCharacterSquare(const CharacterChoice &choice, int side, CGlyph &glyph)
{
    const SquareJob job{side, &glyph};
    return RenderSquares(choice, std::span<const SquareJob>(&job, 1));
}

} // namespace nubo
