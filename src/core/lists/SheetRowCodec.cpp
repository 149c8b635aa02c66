/*
 * Turns worksheet rows into one flat byte message and back. EncodeSheetRows writes each count or
 * length ahead of the data it describes, and DecodeSheetRows hands the same layout to a
 * RowDecoder, which moves a single position forward through it. Decoding fills the caller's vector
 * as it goes, so DecodeSheetRows empties that vector when the message turns out bad partway.
 */
#include "SheetRowCodec.h"

#include "app/CByteReader.h"

namespace nubo {

namespace {

constexpr size_t kCountBytes = 4;

// Walks the bytes once; every count is checked against what is left before room is made for it, so a
// short message cannot make the decoder allocate a million rows.
class RowDecoder {
public:
    explicit RowDecoder(std::span<const uint8_t> bytes) : m_reader(bytes), m_bytes(bytes) {}

    bool Decode(std::vector<SheetRow> &rows)
    {
        size_t rowCount = 0;
        // A row takes at least the 4 bytes of its own cell count, so 10 bytes left can hold at
        // most 2 rows. Cells are bounded the same way by their lengths.
        if (!Count(rowCount) || rowCount > kSheetMaxRows || rowCount > Left() / kCountBytes)
            return false;
        rows.assign(rowCount, {});
        for (SheetRow &row : rows) {
            size_t cells = 0;
            if (!Count(cells) || cells > kSheetMaxColumns || cells > Left() / kCountBytes)
                return false;
            row.resize(cells);
            for (std::string &cell : row) {
                size_t length = 0;
                // Length 0 is valid and gives an empty cell; a length beyond the end would break
                // the precondition of subspan.
                if (!Count(length) || length > Left())
                    return false;
                const auto text = m_bytes.subspan(m_nPos, length);
                cell.assign(text.begin(), text.end());
                m_nPos += length;
            }
        }
        // Bytes left over after the last cell make the whole message invalid.
        return Left() == 0;
    }

private:
    size_t Left() const { return m_bytes.size() - m_nPos; }

    bool Count(size_t &n)
    {
        n = m_reader.U32(m_nPos);
        if (!m_reader.Ok())
            return false;
        m_nPos += kCountBytes;
        return true;
    }

    CByteReader m_reader;
    std::span<const uint8_t> m_bytes;
    size_t m_nPos = 0;
};

} // namespace

std::vector<uint8_t> EncodeSheetRows(const std::vector<SheetRow> &rows)
{
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(rows.size()));
    for (const SheetRow &row : rows) {
        PutU32(out, uint32_t(row.size()));
        for (const std::string &cell : row) {
            PutU32(out, uint32_t(cell.size()));
            out.insert(out.end(), cell.begin(), cell.end());
        }
    }
    return out;
}

bool DecodeSheetRows(std::span<const uint8_t> bytes, std::vector<SheetRow> &rows)
{
    if (RowDecoder(bytes).Decode(rows))
        return true;
    rows.clear();
    return false;
}

} // namespace nubo
