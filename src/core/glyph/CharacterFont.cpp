#include "CharacterFont.h"

#include <algorithm>
#include <memory>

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
        if (FcStrCmpIgnoreCase(family, Bytes(std::string(name).c_str())) == 0)
            return true;
    }
    return false;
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
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index);
    font.family = name;
    // fontconfig asks for synthetic bold when bold was wanted and the family has no bold face.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    font.embolden = bold && embolden;
    return font;
}

std::vector<std::string> JapaneseFontFamilies()
{
    std::vector<std::string> families;
    if (!FcInit())
        return families;
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects)
        return families;
    FcPatternAddString(pattern.get(), FC_LANG, Bytes("ja"));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        // The first family name is the font's own; the others are translations of it.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.push_back(Text(family));
    }
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace nubo
