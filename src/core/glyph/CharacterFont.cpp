/*
 * Asks fontconfig which installed font file serves a family name, and lists the families that
 * cover Japanese. Both entry points initialise fontconfig, build a pattern and run it against the
 * current configuration (the null argument): FindCharacterFont takes the best match and then
 * checks its names, while JapaneseFontFamilies reduces the listed fonts to sorted, distinct name
 * pairs. The patterns, sets and object lists made here are owned by unique_ptr with the deleters
 * below. Strings read from a pattern still belong to it, so Text copies them before the pattern is
 * freed.
 */
#include "CharacterFont.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include <fontconfig/fontconfig.h>

namespace nubo {

namespace {

struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet *s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8 *Bytes(const char *text)
{
    return reinterpret_cast<const FcChar8 *>(text);
}

std::string Text(const FcChar8 *text)
{
    return text ? std::string(reinterpret_cast<const char *>(text)) : std::string();
}

// Whether one of the family names of a matched font is name (ASCII letters compared without case,
// as fontconfig compares family names).
bool HasFamily(FcPattern *font, std::string_view name)
{
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        // A string_view need not end in a zero byte, so the name is copied into a temporary
        // string, which lives until the comparison is done.
        if (FcStrCmpIgnoreCase(family, Bytes(std::string(name).c_str())) == 0)
            return true;
    }
    return false;
}

// The family names of a listed font: its own (the first) and the one marked Japanese, if any.
FontFamily FamilyOf(FcPattern *font)
{
    FontFamily names;
    FcChar8 *family = nullptr;
    FcChar8 *lang = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (i == 0)
            names.name = Text(family);
        // Entry i of the language list belongs to entry i of the family list. If several names are
        // marked Japanese, the last one wins.
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            FcStrCmpIgnoreCase(lang, Bytes("ja")) == 0)
            names.shown = Text(family);
    }
    if (names.shown.empty())
        names.shown = names.name;
    return names;
}

} // namespace

std::optional<CharacterFont> FindCharacterFont(std::string_view family, bool bold)
{
    if (!FcInit())
        return std::nullopt;
    const std::string name(family.empty() ? kDefaultCharacterFamily : family);
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, Bytes(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's rules
    // to the pattern, the second fills in whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch || !HasFamily(match.get(), name))
        return std::nullopt;

    FcChar8 *file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    CharacterFont font;
    font.file = Text(file);
    // The result is not checked: a match without an index keeps the default 0, the first face in
    // the file.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index);
    font.family = name;
    // fontconfig asks for synthetic bold when bold was wanted and the family has no bold face.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    // The configuration may ask for synthetic bold by itself, so the flag counts only when bold
    // was requested.
    font.embolden = bold && embolden;
    return font;
}

std::vector<FontFamily> JapaneseFontFamilies()
{
    std::vector<FontFamily> families;
    if (!FcInit())
        return families;
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    if (!pattern || !objects)
        return families;
    FcPatternAddString(pattern.get(), FC_LANG, Bytes("ja"));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FontFamily family = FamilyOf(fonts->fonts[i]);
        if (!family.name.empty())
            families.push_back(std::move(family));
    }
    const auto byShown = [](const FontFamily &a, const FontFamily &b) {
        return std::tie(a.shown, a.name) < std::tie(b.shown, b.name);
    };
    // Sorting on both names puts equal pairs side by side, which std::unique needs. The regular
    // and bold faces of one family give the same pair and so leave one entry.
    std::sort(families.begin(), families.end(), byShown);
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace nubo
