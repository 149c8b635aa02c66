#pragma once

// Finding the installed font a character is drawn from, by family name, through fontconfig.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The family used when none is named: the Gothic face the forms are drawn in.
inline constexpr std::string_view kDefaultCharacterFamily = "IPAGothic";

struct CharacterFont {
    std::string file; // the font file
    int index = 0;    // the face within the file
    std::string family;
    bool embolden = false; // bold was asked for and the font has no bold face of its own
};

// The installed font of family (kDefaultCharacterFamily when empty), its bold face when bold is asked
// for. None when no installed font carries that family name: fontconfig's substitute of another
// family is not taken, so a character is never drawn from a font the user did not choose.
std::optional<CharacterFont> FindCharacterFont(std::string_view family, bool bold);

struct FontFamily {
    std::string name;  // the font's own family name (the first one it carries)
    std::string shown; // its Japanese name when the font has one, else name; FindCharacterFont takes either
    bool operator==(const FontFamily &) const = default;
};

// The families of the installed fonts that cover Japanese, sorted by the name shown, each once.
std::vector<FontFamily> JapaneseFontFamilies();

} // namespace nubo
