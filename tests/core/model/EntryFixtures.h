#pragma once

// Small payload builders shared by the document, entry-text and nubo-tool tests.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/CGlyph.h"
#include "model/Cp932Codec.h"
#include "model/MemoryImage.h"

namespace nubo::test {

// Code-page-932 bytes of a UTF-8 text.
inline std::string Sjis(std::string_view utf8)
{
    return Utf8ToCp932(utf8).bytes;
}

// Builds a payload: head, title and group name, then records, then the end mark.
class PayloadBuilder {
public:
    PayloadBuilder(uint8_t kindCode, const std::string &title = {}, const std::string &group = {})
    {
        m_bytes = {kindCode, 0x01};
        String(title);
        String(group);
    }
    // A text run: the bytes and two zero bytes.
    PayloadBuilder &Run(const std::string &text)
    {
        String(text);
        return *this;
    }
    // Two zero bytes where a record would start.
    PayloadBuilder &EmptyRun()
    {
        m_bytes.insert(m_bytes.end(), {0, 0});
        return *this;
    }
    // A control record with items given as raw bytes (tag, length, value …), padded to even and
    // ended with two zero bytes.
    PayloadBuilder &Control(uint8_t type, std::initializer_list<uint8_t> items = {})
    {
        m_bytes.push_back(type);
        m_bytes.push_back(0);
        m_bytes.insert(m_bytes.end(), items);
        if (m_bytes.size() % 2)
            m_bytes.push_back(0);
        m_bytes.insert(m_bytes.end(), {0, 0});
        return *this;
    }
    // An address or name field: the field record with its index, then the text.
    PayloadBuilder &Field(uint8_t index, const std::string &text)
    {
        Control(0x30, {0x80, 0x01, index});
        return Run(text);
    }
    PayloadBuilder &Raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    Bytes End()
    {
        Bytes out = m_bytes;
        out.insert(out.end(), {0x0D, 0x0A});
        return out;
    }

private:
    void String(const std::string &text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.insert(m_bytes.end(), {0, 0});
    }
    Bytes m_bytes;
};

inline void SetEntry(MEMORYENTRY &entry, const Bytes &payload, uint16_t group = 0)
{
    SetEntryPayload(entry, payload);
    entry.wGroup = group;
}

inline PayloadView View(const Bytes &bytes)
{
    return {bytes.data(), bytes.size()};
}

// The seven standard glyphs of a sample: a frame of the glyph's size with one dot set in the
// middle, so every size differs from the others.
inline std::array<CGlyph, kGlyphSizeCount> SampleGlyphs()
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        const int n = kGlyphSizes[i];
        glyphs[size_t(i)].SetSize(n, n);
        glyphs[size_t(i)].Clear();
        glyphs[size_t(i)].DrawBox(0, 0, n - 1, n - 1);
        glyphs[size_t(i)].SetDot(n / 2, n / 3);
    }
    return glyphs;
}

// A label file of the kind the printer sends: a title, a group name and two paragraphs.
inline Bytes SampleLabelFile()
{
    return PayloadBuilder(0x01, Sjis("見積書"), Sjis("営業"))
        .Control(0x30)
        .Run(Sjis("東京都"))
        .Control(0x10)
        .Run(Sjis("港区"))
        .Control(0x30)
        .Control(0x60, {0x01, 0x02, 0x81, 0x9A})
        .End();
}

// An image with entries in all four tables, groups included. Payload texts are two-byte codes, as
// the list import and the printer make them.
inline void FillSampleImage(MEMORYIMAGE &image)
{
    SetEntry(image.files[0], SampleLabelFile(), 3);
    SetEntry(image.files[99], PayloadBuilder(0x01, Sjis("空")).End());
    BuildAddressEntry(image.addresses[4], {Sjis("１００－０００１"), Sjis("東京都千代田区"), Sjis("一丁目"),
                                           Sjis("株式会社サンプル"), Sjis("総務部"), Sjis("山田太郎")});
    image.addresses[4].wGroup = 1;
    BuildNameEntry(image.names[0], {Sjis("鈴木"), Sjis("花子"), Sjis("すずき"), Sjis("はなこ")});
    BuildNameEntry(image.names[39], {Sjis("佐藤"), Sjis("一郎"), Sjis("さとう"), Sjis("いちろう")});
    const auto glyphs = SampleGlyphs();
    BuildGlyphEntry(image.glyphs[2], glyphs, Sjis("かな"));
}

} // namespace nubo::test
