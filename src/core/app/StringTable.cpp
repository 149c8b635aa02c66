#include "app/StringTable.h"

#include "app/StringSources.h"

#include <charconv>

namespace nubo {

namespace {

// Turns "\n", "\t" and "\\" into their characters. Any other backslash sequence is kept as written
// and reported through `bad`.
std::string Unescape(std::string_view text, bool &bad)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // The null character stands for "nothing follows", so a backslash at the end of the text
        // is reported as bad.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == 'n') {
            out.push_back('\n');
        } else if (next == 't') {
            out.push_back('\t');
        } else if (next == '\\') {
            out.push_back('\\');
        } else {
            bad = true;
            out.push_back('\\');
            // Just the backslash is used up here; the character after it is copied in the next
            // round.
            continue;
        }
        ++i;
    }
    return out;
}

bool ParseId(std::string_view digits, int &id)
{
    // Nine digits give at most 999999999, which fits a 32-bit int.
    if (digits.empty() || digits.size() > 9)
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// A text's name: IDS_ and then capitals, digits and underscores.
bool IsName(std::string_view name)
{
    if (name.size() <= 4 || name.substr(0, 4) != "IDS_")
        return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

void StringTable::AddSource(std::string_view sourceName, std::string_view content)
{
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3); // a byte-order mark left by an editor
    int lineNo = 0;
    while (!content.empty()) {
        size_t eol = content.find('\n');
        std::string_view line = content.substr(0, eol);
        content.remove_prefix(eol == std::string_view::npos ? content.size() : eol + 1);
        // Blank and comment lines are counted too, so the number in a problem matches the line in
        // the source.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        AddLine(std::string(sourceName) + ":" + std::to_string(lineNo), line);
    }
}

void StringTable::AddLine(std::string_view where, std::string_view line)
{
    size_t tab = line.find('\t');
    size_t nameEnd = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    std::string_view name = nameEnd == std::string_view::npos ? "" : line.substr(tab + 1, nameEnd - tab - 1);
    int id = 0;
    if (!IsName(name) || !ParseId(line.substr(0, tab), id)) {
        m_problems.push_back(std::string(where) + ": not \"id<TAB>IDS_NAME<TAB>text\"");
        return;
    }
    bool badEscape = false;
    std::string text = Unescape(line.substr(nameEnd + 1), badEscape);
    if (badEscape)
        m_problems.push_back(std::string(where) +
                             ": unknown backslash sequence (write \\\\ for a backslash)");
    AddName(where, std::string(name), id);
    auto [it, added] = m_texts.emplace(id, text);
    if (added) {
        m_origins.emplace(id, where);
    } else if (it->second != text) {
        m_problems.push_back(std::string(where) + ": id " + std::to_string(id) +
                             " already has a different text at " + m_origins[id]);
    }
}

void StringTable::AddName(std::string_view where, const std::string &name, int id)
{
    auto [it, added] = m_names.emplace(name, Named{id, std::string(where)});
    if (!added && it->second.id != id) {
        m_problems.push_back(std::string(where) + ": name " + name + " already names id " +
                             std::to_string(it->second.id) + " at " + it->second.where);
    }
    auto [byId, idAdded] = m_nameOfId.emplace(id, name);
    if (!idAdded && byId->second != name) {
        m_problems.push_back(std::string(where) + ": id " + std::to_string(id) + " is already named " +
                             byId->second + " at " + m_origins[id]);
    }
}

const std::string *StringTable::Find(int id) const
{
    auto it = m_texts.find(id);
    return it == m_texts.end() ? nullptr : &it->second;
}

const StringTable &StringTable::Program()
{
    // The static is initialised once, even with several threads calling, and it outlives the call,
    // so LoadString can return references into it.
    static const StringTable table = [] {
        StringTable t;
        for (const StringSource *s = kStringSources; s->name; ++s)
            t.AddSource(s->name, s->text);
        return t;
    }();
    return table;
}

const std::string &LoadString(int id)
{
    static const std::string empty;
    const std::string *text = StringTable::Program().Find(id);
    return text ? *text : empty;
}

std::string FormatText(std::string_view text, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // One digit is read, so "%12" is the first argument followed by "2". Inserted
            // arguments go straight to the output and are not searched for placeholders
            // themselves.
            auto n = static_cast<size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out.append(*(args.begin() + n));
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string FormatString(int id, std::initializer_list<std::string_view> args)
{
    return FormatText(LoadString(id), args);
}

} // namespace nubo
