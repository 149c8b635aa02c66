/*
 * Turns a RecoveryRecord into lines of text and back. FormatRecoveryRecord writes the marker line,
 * ten required fields and then the optional ones. ParseRecoveryRecord splits the text into a map,
 * checks the set of keys and then the values, and gives a record only when all of these hold. Both
 * sides must use the same key names, so a field added to one must be added to the other and to the
 * count of fields.
 */
#include "RecoveryRecord.h"

#include "app/DataKind.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace nubo {

namespace {

constexpr char kMagicLine[] = "nubo-recovery 1";
constexpr size_t kMaxValue = 4096;

// The whole text must be one number that fits T: "12" reads as 12, while "", "12x", " 12" and
// "+12" give none.
template <typename T> std::optional<T> NumberOf(const std::string &text)
{
    T value{};
    const char *end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

bool IsPlainName(const std::string &name)
{
    // Refusing a leading dot also refuses "." and "..", so the name cannot step to another folder.
    return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos && name[0] != '.';
}

// The lines "key=value" after the first one; none when a line has no '=', a key comes twice or a value
// is too long.
std::optional<std::map<std::string, std::string>> FieldsOf(const std::string &text)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagicLine)
        return std::nullopt;
    std::map<std::string, std::string> fields;
    while (std::getline(in, line)) {
        // The first '=' ends the key, so a value may hold more of them. The size compared counts
        // the '=' itself, which leaves at most 4095 bytes for a value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || line.size() - eq > kMaxValue)
            return std::nullopt;
        if (!fields.emplace(line.substr(0, eq), line.substr(eq + 1)).second)
            return std::nullopt;
    }
    return fields;
}

// A path may hold any byte but the zero byte: line ends and '%' are written as %0A, %0D and %25.
std::string EscapedPath(const std::string &path)
{
    std::string out;
    for (const char c : path)
        out += c == '\n' ? "%0A" : c == '\r' ? "%0D" : c == '%' ? "%25" : std::string(1, c);
    return out;
}

// Undoes EscapedPath. As '%' is escaped too, a path holding the three characters %0A is written as
// %250A and comes back as it was, not as a line end. Other codes, or a '%' cut off at the end,
// give none.
std::optional<std::string> UnescapedPath(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string code = text.substr(i + 1, 2);
        if (code != "0A" && code != "0D" && code != "25")
            return std::nullopt;
        out += code == "0A" ? '\n' : code == "0D" ? '\r' : '%';
        i += 2;
    }
    return out;
}

// The glyph lines of a record's fields into record: all four or none. False when they are off.
bool ReadGlyphFields(const std::map<std::string, std::string> &fields, RecoveryRecord &record)
{
    static const char *const keys[] = {"glyph-slot", "glyph-image", "glyph-image-size", "glyph-image-hash"};
    const auto present = std::count_if(std::begin(keys), std::end(keys),
                                       [&fields](const char *key) { return fields.count(key) != 0; });
    if (present == 0)
        return true;
    if (present != std::ssize(keys))
        return false;
    const auto slot = NumberOf<int>(fields.at("glyph-slot"));
    const auto size = NumberOf<uint64_t>(fields.at("glyph-image-size"));
    const auto hash = NumberOf<uint64_t>(fields.at("glyph-image-hash"));
    // Slots are 0-based and below kGlyphSlots. The record is filled only after these checks, so a
    // refused one keeps glyphSlot at -1.
    if (!slot || *slot < 0 || *slot >= kGlyphSlots || !size || !hash ||
        !IsPlainName(fields.at("glyph-image")))
        return false;
    record.glyphSlot = *slot;
    record.glyphImage = fields.at("glyph-image");
    record.glyphImageSize = *size;
    record.glyphImageHash = *hash;
    return true;
}

} // namespace

std::string FormatRecoveryRecord(const RecoveryRecord &record)
{
    std::ostringstream out;
    out << kMagicLine << "\npane=" << record.pane << "\npath=" << EscapedPath(record.path)
        << "\nuntitled=" << record.untitled << "\nidentity=" << record.identity.Format()
        << "\nkind=" << record.kind << "\ntime=" << record.time << "\npid=" << record.pid
        << "\nimage=" << record.image << "\nimage-size=" << record.imageSize
        << "\nimage-hash=" << record.imageHash << "\n";
    // Optional lines are left out rather than written empty, because the parser goes by the
    // presence of their keys and counts the fields.
    if (record.printerPane)
        out << "printer-pane=1\n";
    if (record.HasGlyph())
        out << "glyph-slot=" << record.glyphSlot << "\nglyph-image=" << record.glyphImage
            << "\nglyph-image-size=" << record.glyphImageSize
            << "\nglyph-image-hash=" << record.glyphImageHash << "\n";
    return out.str();
}

std::optional<RecoveryRecord> ParseRecoveryRecord(const std::string &text)
{
    const auto fields = FieldsOf(text);
    static const char *const keys[] = {"pane", "path", "untitled", "identity",   "kind",
                                       "time", "pid",  "image",    "image-size", "image-hash"};
    if (!fields)
        return std::nullopt;
    for (const char *key : keys)
        if (!fields->count(key))
            return std::nullopt;
    RecoveryRecord record;
    const auto printer = fields->find("printer-pane");
    record.printerPane = printer != fields->end();
    // With the required keys known to be there, the exact count rules out unknown ones: 10 fields,
    // 14 with a drawing, 11 from the printer pane, 15 with both. ReadGlyphFields must run first,
    // as HasGlyph reads the slot it sets.
    if (!ReadGlyphFields(*fields, record) || (record.printerPane && printer->second != "1") ||
        fields->size() != std::size(keys) + (record.HasGlyph() ? 4 : 0) + (record.printerPane ? 1 : 0))
        return std::nullopt;
    const auto pane = NumberOf<int>(fields->at("pane"));
    const auto untitled = NumberOf<int>(fields->at("untitled"));
    const auto kind = NumberOf<int>(fields->at("kind"));
    const auto pid = NumberOf<int64_t>(fields->at("pid"));
    const auto size = NumberOf<uint64_t>(fields->at("image-size"));
    const auto hash = NumberOf<uint64_t>(fields->at("image-hash"));
    const auto path = UnescapedPath(fields->at("path"));
    if (!path)
        return std::nullopt;
    record.path = *path;
    // The identity is parsed together with the unescaped path, so the path has to be set before.
    const auto identity = FileIdentity::Parse(record.path, fields->at("identity"));
    if (!pane || (*pane != 0 && *pane != 1) || !untitled || (*untitled != 0 && *untitled != 1) || !kind ||
        *kind < 0 || *kind >= kKindCount || !pid || *pid <= 0 || !size || !hash || !identity ||
        !IsPlainName(fields->at("image")) || record.path.empty() || fields->at("time").size() > 32)
        return std::nullopt;
    record.pane = *pane;
    record.untitled = *untitled == 1;
    record.identity = *identity;
    record.kind = *kind;
    record.time = fields->at("time");
    record.pid = *pid;
    record.image = fields->at("image");
    record.imageSize = *size;
    record.imageHash = *hash;
    return record;
}

} // namespace nubo
