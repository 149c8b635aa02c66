#include "ListFieldSplitter.h"

#include "CTextBuffFile.h"
#include "model/Cp932Codec.h"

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

} // namespace nubo
