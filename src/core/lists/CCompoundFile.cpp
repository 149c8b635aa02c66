/*
 * Reads streams out of a compound file and builds a new file around one stream. Load checks the
 * header, then reads the allocation table and, through its chains, the directory and the mini
 * stream; this order is fixed because ReadChain needs m_fat. ReadStream works on those tables and
 * so needs a successful Load first. MakeSingleStream uses none of this state and lays out its file
 * from scratch.
 */
#include "CCompoundFile.h"

#include "app/CByteReader.h"

#include <algorithm>
#include <cstring>

namespace nubo {

namespace {

constexpr uint8_t kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// The header lists allocation-table sectors from offset 0x4C to its end at 512: 436 / 4 = 109
// entries.
constexpr size_t kHeaderDifat = 109;
constexpr size_t kDirEntrySize = 128;
constexpr uint32_t kMiniSectorSize = 64;
// Passed as a size to ReadChain when the length is unknown: it then reads whole sectors up to the
// end-of-chain mark.
constexpr uint64_t kWholeChain = UINT64_MAX;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameName(const std::u16string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(char16_t(static_cast<unsigned char>(b[i]))))
            return false;
    }
    return true;
}

std::vector<uint32_t> ToWords(const std::vector<uint8_t> &bytes)
{
    CByteReader reader(bytes);
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = reader.U32(i * 4);
    return words;
}

// Writes exactly 128 bytes: 64 for the name, 16 up to the child link, 36 zero bytes and 12 for
// start and size. The name may have at most 31 characters, as its field also holds a closing zero.
// The length counts that zero in bytes: "Root Entry" gives 22.
void PutDirEntry(std::vector<uint8_t> &out, const std::u16string &name, uint8_t type, uint32_t child,
                 uint32_t start, uint32_t size)
{
    const size_t base = out.size();
    for (char16_t c : name)
        PutU16(out, uint16_t(c));
    out.resize(base + 64, 0);
    PutU16(out, uint16_t(name.empty() ? 0 : (name.size() + 1) * 2));
    PutU8(out, type);
    PutU8(out, type == 0 ? 0 : 1); // black
    PutU32(out, kNoStream);        // left sibling
    PutU32(out, kNoStream);        // right sibling
    PutU32(out, child);
    out.resize(out.size() + 16 + 4 + 8 + 8, 0); // class id, state bits, times
    PutU32(out, start);
    PutU32(out, size);
    PutU32(out, 0);
}

} // namespace

// The header takes the room of one sector and is not counted, while a cut last sector is. With
// 512-byte sectors, 1300 bytes leave 788, which makes 2 sectors.
size_t CCompoundFile::SectorCount() const
{
    const size_t sectorSize = size_t{1} << m_nSectorShift;
    return m_bytes.size() <= sectorSize ? 0 : (m_bytes.size() - sectorSize + sectorSize - 1) / sectorSize;
}

bool CCompoundFile::Load(std::vector<uint8_t> bytes)
{
    m_bytes = std::move(bytes);
    m_fat.clear();
    m_miniFat.clear();
    m_miniStream.clear();
    m_dir.clear();
    CByteReader header(m_bytes);
    if (!header.Has(0, 512) || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    // Must be set and checked before LoadFat, since all sector sizes are shifts by this value: 9
    // gives 512 bytes, 12 gives 4096. The 6 required next stands for 64-byte mini sectors, the
    // size ReadMiniChain assumes.
    m_nSectorShift = header.U16(0x1E);
    if ((m_nSectorShift != 9 && m_nSectorShift != 12) || header.U16(0x20) != 6)
        return false;
    m_nMiniCutoff = header.U32(0x38);
    return LoadFat() && LoadDirectory();
}

bool CCompoundFile::LoadFat()
{
    CByteReader reader(m_bytes);
    const size_t sectors = SectorCount();
    const size_t sectorSize = size_t{1} << m_nSectorShift;
    const uint32_t fatCount = reader.U32(0x2C);
    // Bounds the count by the file's real size before the lists grow with it.
    if (fatCount > sectors)
        return false;
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(reader.U32(0x4C + i * 4));
    // Further allocation-table sectors are listed in a chain of DIFAT sectors.
    uint32_t difat = reader.U32(0x44);
    size_t steps = 0;
    while (fatSectors.size() < fatCount && difat != kEndOfChain && difat != kFreeSect) {
        // A chain with more steps than the file has sectors must be a loop.
        if (difat >= sectors || ++steps > sectors)
            return false;
        // Sector n starts at (n + 1) * sectorSize because the header comes first.
        const size_t base = (size_t(difat) + 1) * sectorSize;
        // The last word of a DIFAT sector links to the next one, which leaves 127 entries in a
        // 512-byte sector.
        const size_t perSector = sectorSize / 4 - 1;
        for (size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(reader.U32(base + i * 4));
        difat = reader.U32(base + perSector * 4);
    }
    if (fatSectors.size() < fatCount || !reader.Ok())
        return false;
    // The order of the list matters: m_fat[n] must be the successor of sector n, so the table's
    // sectors are joined in listed order.
    for (uint32_t sector : fatSectors) {
        if (sector >= sectors)
            return false;
        const size_t base = (size_t(sector) + 1) * sectorSize;
        for (size_t i = 0; i < sectorSize / 4; ++i)
            m_fat.push_back(reader.U32(base + i * 4));
    }
    return reader.Ok();
}

bool CCompoundFile::LoadDirectory()
{
    CByteReader header(m_bytes);
    std::vector<uint8_t> dir;
    // Read to the end of its chain, so unused entries are loaded too; ReadStream passes over them
    // by their type.
    if (!ReadChain(header.U32(0x30), kWholeChain, dir))
        return false;
    const bool version3 = header.U16(0x1A) == 3;
    CByteReader reader(dir);
    for (size_t base = 0; base + kDirEntrySize <= dir.size(); base += kDirEntrySize) {
        DirEntry entry;
        // The stored length is in bytes and includes the closing zero. It is capped at the 64-byte
        // field so that a damaged value does not read into the fields behind it.
        const size_t nameBytes = std::min<size_t>(reader.U16(base + 0x40), 64);
        for (size_t i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t c = char16_t(reader.U16(base + i));
            if (c == 0)
                break;
            entry.name.push_back(c);
        }
        entry.type = reader.U8(base + 0x42);
        entry.start = reader.U32(base + 0x74);
        // In version 3 files the upper half of the size is not dependable, so it is left out.
        entry.size = version3 ? reader.U32(base + 0x78) : reader.U64(base + 0x78);
        m_dir.push_back(std::move(entry));
    }
    if (m_dir.empty() || m_dir[0].type != kTypeRoot)
        return false;
    // The mini stream lives in the root entry's chain; its allocation table has a chain of its own.
    std::vector<uint8_t> miniFat;
    const uint64_t miniFatSize = uint64_t(header.U32(0x40)) << m_nSectorShift;
    const uint32_t miniFatStart = header.U32(0x3C);
    if (miniFatStart != kEndOfChain && miniFatSize > 0 && !ReadChain(miniFatStart, miniFatSize, miniFat))
        return false;
    m_miniFat = ToWords(miniFat);
    if (m_dir[0].size > 0 && m_dir[0].start != kEndOfChain &&
        !ReadChain(m_dir[0].start, m_dir[0].size, m_miniStream))
        return false;
    return true;
}

bool CCompoundFile::ReadChain(uint32_t start, uint64_t size, std::vector<uint8_t> &out) const
{
    out.clear();
    const size_t sectorSize = size_t{1} << m_nSectorShift;
    const size_t sectors = SectorCount();
    // Refuses a size larger than the file before anything is copied.
    if (size != kWholeChain && size > m_bytes.size())
        return false;
    uint32_t sector = start;
    std::vector<bool> visited(sectors, false); // a chain that comes back to a sector is damaged
    while (size == kWholeChain || out.size() < size) {
        if (sector == kEndOfChain)
            break;
        // Both bounds are needed: the allocation table may describe more sectors than the file
        // has, or fewer.
        if (sector >= m_fat.size() || sector >= sectors || visited[sector])
            return false;
        visited[sector] = true;
        const size_t offset = (size_t(sector) + 1) * sectorSize;
        // The last sector gives only what is left: 1000 bytes are read as 512 and 488. So a file
        // cut behind the needed bytes still reads, while a whole-chain read wants full sectors.
        const size_t take =
            size == kWholeChain ? sectorSize : std::min<uint64_t>(sectorSize, size - out.size());
        if (offset > m_bytes.size() || m_bytes.size() - offset < take)
            return false;
        out.insert(out.end(), m_bytes.begin() + long(offset), m_bytes.begin() + long(offset + take));
        sector = m_fat[sector];
    }
    // With a given size, a chain that ends too early fails here.
    return size == kWholeChain || out.size() == size;
}

// Like ReadChain, but in 64-byte steps through m_miniStream, where sector 0 starts at offset 0
// with no header before it. An end mark met too early is larger than any table index and fails the
// range check. Size 0 succeeds with empty output, whatever the start.
bool CCompoundFile::ReadMiniChain(uint32_t start, uint64_t size, std::vector<uint8_t> &out) const
{
    out.clear();
    if (size > m_miniStream.size())
        return false;
    uint32_t sector = start;
    std::vector<bool> visited(m_miniFat.size(), false);
    while (out.size() < size) {
        if (sector >= m_miniFat.size() || visited[sector])
            return false;
        visited[sector] = true;
        const size_t offset = size_t(sector) * kMiniSectorSize;
        const size_t take = std::min<uint64_t>(kMiniSectorSize, size - out.size());
        if (offset > m_miniStream.size() || m_miniStream.size() - offset < take)
            return false;
        out.insert(out.end(), m_miniStream.begin() + long(offset),
                   m_miniStream.begin() + long(offset + take));
        sector = m_miniFat[sector];
    }
    return true;
}

bool CCompoundFile::ReadStream(const std::string &name, std::vector<uint8_t> &out) const
{
    // Goes through the entries in stored order without following the directory tree, so a stream
    // inside a sub-storage is found too and the first match wins.
    for (const auto &entry : m_dir) {
        if (entry.type != kTypeStream || !SameName(entry.name, name))
            continue;
        // The size alone tells where a stream lives: below the cutoff in the mini stream, from the
        // cutoff on in normal sectors.
        if (entry.size < m_nMiniCutoff)
            return ReadMiniChain(entry.start, entry.size, out);
        return ReadChain(entry.start, entry.size, out);
    }
    return false;
}

// The layout after the header is the stream from sector 0, one directory sector, then the
// allocation table.
std::vector<uint8_t> CCompoundFile::MakeSingleStream(const std::string &name, std::vector<uint8_t> stream)
{
    constexpr size_t kSector = 512;
    constexpr size_t kEntriesPerFatSector = kSector / 4;
    if (stream.size() < 4096)
        stream.resize(4096, 0);
    const size_t streamSize = stream.size();
    const size_t streamSectors = (stream.size() + kSector - 1) / kSector;
    size_t fatSectors = 1;
    // The table must also cover the directory and itself, so its size is found by trying. A stream
    // of 127 sectors needs 127 + 1 + 1 = 129 entries, more than the 128 of one sector; with two,
    // 130 fit into 256.
    while ((streamSectors + 1 + fatSectors) > fatSectors * kEntriesPerFatSector)
        ++fatSectors;
    if (fatSectors > kHeaderDifat)
        return {};
    const auto dirSector = uint32_t(streamSectors);
    const auto firstFat = uint32_t(streamSectors + 1);

    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.resize(0x18, 0); // class id
    PutU16(out, 0x003E); // minor version
    PutU16(out, 0x0003); // major version: 512-byte sectors
    PutU16(out, 0xFFFE); // byte order
    PutU16(out, 9);      // sector shift
    PutU16(out, 6);      // mini sector shift
    out.resize(0x28, 0); // reserved
    PutU32(out, 0);      // directory sectors (always 0 in version 3)
    PutU32(out, uint32_t(fatSectors));
    PutU32(out, dirSector);
    PutU32(out, 0);    // transaction signature
    PutU32(out, 4096); // mini stream cutoff
    PutU32(out, kEndOfChain);
    PutU32(out, 0);
    PutU32(out, kEndOfChain);
    PutU32(out, 0);
    for (size_t i = 0; i < kHeaderDifat; ++i)
        PutU32(out, i < fatSectors ? uint32_t(firstFat + i) : kFreeSect);

    // Fills up the last sector; streamSize was taken before this, so the directory entry keeps the
    // unrounded length.
    stream.resize(streamSectors * kSector, 0);
    out.insert(out.end(), stream.begin(), stream.end());

    std::u16string streamName(name.begin(), name.end());
    // Child 1 is the index of the stream's entry, which must therefore come right after the root.
    PutDirEntry(out, u"Root Entry", kTypeRoot, 1, kEndOfChain, 0);
    PutDirEntry(out, streamName, kTypeStream, kNoStream, 0, uint32_t(streamSize));
    // Two unused entries bring the directory to 4 * 128 = 512 bytes, one full sector; without them
    // the allocation table would not start at firstFat.
    PutDirEntry(out, u"", 0, kNoStream, 0, 0);
    PutDirEntry(out, u"", 0, kNoStream, 0, 0);

    std::vector<uint32_t> fat(fatSectors * kEntriesPerFatSector, kFreeSect);
    // The stream's sectors are consecutive, so each points to the next: with 8 sectors, 0 to 6
    // lead on and 7 holds the end mark.
    for (size_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? uint32_t(i + 1) : kEndOfChain;
    fat[dirSector] = kEndOfChain;
    for (size_t i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (uint32_t v : fat)
        PutU32(out, v);
    return out;
}

} // namespace nubo
