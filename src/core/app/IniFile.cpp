/*
 * Turns INI text into a list of sections with their entries and answers lookups by scanning that
 * list. Load reads the whole file into memory and hands it to Parse, which rebuilds the list from
 * nothing. The lookups go through FindSection, and GetString and GetInt convert what Find returns.
 * Names and values are stored and returned as copies, so neither the parsed text nor a later Load
 * affects a result already handed out.
 */
#include "app/IniFile.h"

#include "app/CGxFile.h"

#include <new>

namespace nubo {

namespace {

std::string_view Trim(std::string_view s)
{
    // The '\r' takes the carriage return off lines that end in CR LF; Parse has already split at
    // '\n'.
    const char *blanks = " \t\r\f\v";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view v)
{
    // The size check keeps a lone quote from matching itself as both ends, so a value of one quote
    // character stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

char LowerAscii(char c)
{
    // Bytes outside A to Z pass unchanged whatever the locale, so UTF-8 sequences stay intact.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first maxChars characters of a UTF-8 text; a character is never cut in two.
std::string_view FirstChars(std::string_view s, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue; // continuation byte of the character before
        // The cut falls at the first byte of the character after the last one kept, so that one
        // keeps its continuation bytes: "aéb" with maxChars 2 gives "aé", three bytes.
        if (chars == maxChars)
            return s.substr(0, i);
        ++chars;
    }
    return s;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

int32_t ProfileInt(std::string_view value)
{
    // The profile functions read the value into a 30-character buffer before converting it.
    value = value.substr(0, 29);
    size_t i = 0;
    // Control characters count as blanks too. Without the cast, UTF-8 bytes from 0x80 up could be
    // negative chars and be skipped as well.
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    // Unsigned arithmetic gives the wrap at 32 bits, where signed overflow would be undefined:
    // "4294967295" ends as -1.
    uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + static_cast<uint32_t>(value[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int32_t>(n);
}

bool IniFile::Load(const std::string &path, std::string_view headless)
try {
    // The old contents go before the file is opened, so a failed open leaves nothing of the
    // previous file.
    m_sections.clear();
    m_nLastError = 0;
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead)) {
        m_nLastError = file.GetLastFileError();
        return false;
    }
    std::string text;
    char chunk[16384];
    for (;;) {
        uint32_t n = file.ReadBytes(chunk, sizeof chunk);
        if (n == 0)
            break;
        text.append(chunk, n);
    }
    // A count of 0 ends the loop at the end of the file and on a failed read alike; the stored
    // cause tells them apart, and a partly read text is not parsed.
    if (file.GetLastFileError() != FILEERR_NONE) {
        m_nLastError = file.GetLastFileError();
        return false;
    }
    Parse(text, headless);
    return true;
} catch (const std::bad_alloc &) {
    // Memory may run out in the middle of Parse, so the sections stored up to then are dropped.
    m_sections.clear();
    m_nLastError = FILEERR_GENERIC;
    return false;
}

void IniFile::Parse(std::string_view text, std::string_view headless)
{
    m_sections.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Section *current = nullptr;
    if (!headless.empty()) {
        m_sections.push_back(Section{std::string(headless), {}});
        // This points into the vector, and a later push_back may move the elements, so it is set
        // again after each one.
        current = &m_sections.back();
    }
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = Trim(text.substr(0, eol));
        // The line is a view of the same characters and stays valid here. A last line without '\n'
        // empties the text, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            // For "[ab]" the bracket is at 3 and two characters are taken; without a closing
            // bracket the rest of the line is the name. A known section is continued, so its later
            // keys join the earlier ones.
            const Section *known = FindSection(name);
            if (known) {
                current = &m_sections[static_cast<size_t>(known - m_sections.data())];
            } else {
                m_sections.push_back(Section{std::string(name), {}});
                current = &m_sections.back();
            }
            continue;
        }
        // The first '=' divides the line, so "a=b=c" gives key "a" and value "b=c".
        size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue; // a line outside any section, or without a value
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Unquote(Trim(line.substr(eq + 1)));
        bool seen = false;
        for (const Entry &e : current->entries)
            seen = seen || EqualsNoCase(e.key, key);
        if (!seen && !key.empty())
            current->entries.push_back(Entry{std::string(key), std::string(value)});
    }
}

const IniFile::Section *IniFile::FindSection(std::string_view name) const
{
    for (const Section &s : m_sections) {
        if (EqualsNoCase(s.name, name))
            return &s;
    }
    return nullptr;
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section &s : m_sections)
        names.push_back(s.name);
    return names;
}

bool IniFile::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section *s = FindSection(section)) {
        for (const Entry &e : s->entries)
            keys.push_back(e.key);
    }
    return keys;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    if (const Section *s = FindSection(section)) {
        for (const Entry &e : s->entries) {
            if (EqualsNoCase(e.key, key))
                return e.value;
        }
    }
    return std::nullopt;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                               size_t maxChars) const
{
    std::optional<std::string> value = Find(section, key);
    // The default is cut to the same length as a stored value. The result is copied out before the
    // local value it views is destroyed.
    return std::string(FirstChars(value ? std::string_view(*value) : def, maxChars));
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t def) const
{
    std::optional<std::string> value = Find(section, key);
    // A quoted blank is not empty, so it reads as 0 rather than as the default.
    if (!value || value->empty())
        return def;
    return ProfileInt(*value);
}

} // namespace nubo
