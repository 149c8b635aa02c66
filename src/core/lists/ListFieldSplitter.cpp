#include "ListFieldSplitter.h"

#include "CTextBuffFile.h"
#include "model/Cp932Codec.h"

#include <utility>

namespace nubo {

namespace {

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool EndsLine(char c)
{
    return c == '\r' || c == '\n';
}

// Collects the bytes of one field, keeping whole characters up to a byte limit.
class FieldCollector {
public:
    explicit FieldCollector(size_t maxBytes) : m_nMax(maxBytes) {}
    void Add(std::string_view bytes)
    {
        if (m_full || m_text.size() + bytes.size() > m_nMax) {
            m_full = true;
            return;
        }
        m_text.append(bytes);
    }
    std::string Take() { return std::move(m_text); }

private:
    size_t m_nMax;
    std::string m_text;
    bool m_full = false;
};

// Length of the character at pos: 2 for a lead byte followed by a valid trail byte, otherwise 1.
size_t CharLengthAt(std::string_view line, size_t pos)
{
    return IsDoubleByteAt(line, pos) ? 2 : 1;
}

// Copies characters up to the separator, a line end or the end of the line.
size_t CopyUnquoted(std::string_view line, size_t pos, char separator, FieldCollector &field)
{
    while (pos < line.size() && line[pos] != separator && !EndsLine(line[pos])) {
        const size_t len = CharLengthAt(line, pos);
        field.Add(line.substr(pos, len));
        pos += len;
    }
    return pos;
}

// Copies a quoted part that starts after its opening quote; returns the position after it.
size_t CopyQuoted(std::string_view line, size_t pos, FieldCollector &field)
{
    while (pos < line.size() && !EndsLine(line[pos])) {
        if (line[pos] == '"') {
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
                field.Add("\"");
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        const size_t len = CharLengthAt(line, pos);
        field.Add(line.substr(pos, len));
        pos += len;
    }
    return pos;
}

} // namespace

bool IsDoubleByteAt(std::string_view text, size_t pos)
{
    return pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
           IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
}

std::vector<std::string> SplitListFields(std::string_view line, char separator, size_t maxFieldBytes)
{
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size() && !EndsLine(line[pos])) {
        FieldCollector field(maxFieldBytes);
        if (line[pos] == '"')
            pos = CopyQuoted(line, pos + 1, field);
        pos = CopyUnquoted(line, pos, separator, field);
        fields.push_back(field.Take());
        if (pos < line.size() && line[pos] == separator)
            ++pos;
    }
    return fields;
}

char DetectListSeparator(CTextBuffFile &file)
{
    std::string line;
    for (size_t i = 0; i < 10 && file.GetLine(i, line); ++i) {
        if (line.find('\t') != std::string::npos)
            return '\t';
    }
    return ',';
}

namespace {

// The end of the line of a text that starts at `start`, and where the next line starts: CR LF, LF and
// CR all end a line.
std::pair<size_t, size_t> LineAt(std::string_view text, size_t start)
{
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
        end = text.size();
    return {end, end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1)};
}

// Splits a text into records, keeping quoted fields whole across line breaks.
class RecordSplitter {
public:
    explicit RecordSplitter(char separator) : m_cSeparator(separator) {}

    std::vector<std::string> Split(std::string_view text)
    {
        for (size_t pos = 0; pos < text.size(); ++pos) {
            const char c = text[pos];
            const bool crlf = c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            if (m_bQuoted)
                pos = TakeQuoted(text, pos);
            else if (EndsLine(c))
                EndRecord();
            else
                TakeUnquoted(c);
            if (crlf && EndsLine(c))
                ++pos;
        }
        if (!m_current.empty())
            EndRecord();
        return std::move(m_records);
    }

    // Whether the text ended inside a quoted field.
    bool EndedQuoted() const { return m_bQuoted; }

private:
    size_t TakeQuoted(std::string_view text, size_t pos)
    {
        const char c = text[pos];
        if (EndsLine(c)) {
            m_current += ' ';
        } else if (c == '"' && pos + 1 < text.size() && text[pos + 1] == '"') {
            m_current += "\"\"";
            ++pos;
        } else {
            m_bQuoted = c != '"';
            m_current += c;
        }
        return pos;
    }

    void TakeUnquoted(char c)
    {
        m_bQuoted = c == '"' && m_bFieldStart;
        m_bFieldStart = c == m_cSeparator;
        m_current += c;
    }

    void EndRecord()
    {
        m_records.push_back(std::move(m_current));
        m_current.clear();
        m_bFieldStart = true;
    }

    char m_cSeparator;
    std::vector<std::string> m_records;
    std::string m_current;
    bool m_bQuoted = false;
    bool m_bFieldStart = true;
};

} // namespace

std::vector<std::string> SplitListRecords(std::string_view text, char separator)
{
    RecordSplitter quoted(separator);
    std::vector<std::string> records = quoted.Split(text);
    if (!quoted.EndedQuoted())
        return records;
    // A quote that is never closed is no quoted field: a stray quote at the start of a line of a mail
    // must not join all the lines after it. Every line is a record then.
    records.clear();
    for (size_t start = 0; start < text.size();) {
        const auto [end, next] = LineAt(text, start);
        records.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return records;
}

char DetectTextSeparator(std::string_view text)
{
    size_t start = 0;
    for (int line = 0; line < 10 && start < text.size(); ++line) {
        const auto [end, next] = LineAt(text, start);
        if (text.substr(start, end - start).find('\t') != std::string_view::npos)
            return '\t';
        start = next;
    }
    return ',';
}

} // namespace nubo
