#pragma once

// A reader for INI files as the Windows profile functions read them: "[section]" lines, "key=value"
// lines, names compared without regard to ASCII case, surrounding blanks and one pair of matching
// quotes taken off values, ';' or '#' at the start of a line for comments. A section given twice is
// one section; of a key given twice in a section the first value counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

class IniFile {
public:
    // Reads a file through the checked file class. On failure the contents are empty and the cause
    // is in LastFileError(). Lines before the first section header are dropped, or, for files
    // without sections, read into `headless` when a name is given.
    bool Load(const std::string &path, std::string_view headless = {});
    // Reads INI text (replacing what was read before).
    void Parse(std::string_view text, std::string_view headless = {});

    // Section names in the order of their first appearance.
    std::vector<std::string> SectionNames() const;
    bool HasSection(std::string_view section) const;
    // Key names of a section in file order.
    std::vector<std::string> KeyNames(std::string_view section) const;

    // The value of a key, or nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value of a key cut to at most maxChars characters (UTF-8 code points), or the default.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {},
                          size_t maxChars = 1023) const;
    // The value of a key read as a decimal integer the way GetPrivateProfileInt reads it: an optional
    // sign, then the leading digits (none gives 0; "0x6B" gives 0), wrapping at 32 bits. A missing
    // key or an empty value gives the default.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t def) const;

    uint32_t LastFileError() const { return m_nLastError; }

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section *FindSection(std::string_view name) const;

    std::vector<Section> m_sections;
    uint32_t m_nLastError = 0;
};

// Compares two names as the profile functions do: ASCII letters without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);
// A decimal integer read as GetPrivateProfileInt reads a value (see IniFile::GetInt).
int32_t ProfileInt(std::string_view value);

} // namespace nubo
