#pragma once

// The compound file container of .xls workbooks: a small file system of 512-byte sectors with a
// sector allocation table, a directory and a mini stream for small streams. Reading follows every
// chain with bounds and loop checks; writing makes a file that holds one stream.

#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

class CCompoundFile {
public:
    // Takes the bytes of a whole compound file; false when they are not one or its tables are damaged.
    bool Load(std::vector<uint8_t> bytes);
    // The bytes of the stream with the given name (compared without regard to ASCII case); false when
    // there is no such stream or its chain is damaged.
    bool ReadStream(const std::string &name, std::vector<uint8_t> &out) const;

    // A compound file that holds one stream in its root storage. Streams shorter than 4096 bytes are
    // padded with zero bytes to that size so that they need no mini stream. Empty when the stream is
    // too large for a file without extra allocation-table sectors (about 6.8 MB).
    static std::vector<uint8_t> MakeSingleStream(const std::string &name, std::vector<uint8_t> stream);

private:
    struct DirEntry {
        std::u16string name;
        uint8_t type = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    bool ReadChain(uint32_t start, uint64_t size, std::vector<uint8_t> &out) const;
    bool ReadMiniChain(uint32_t start, uint64_t size, std::vector<uint8_t> &out) const;
    bool LoadFat();
    bool LoadDirectory();
    size_t SectorCount() const;

    std::vector<uint8_t> m_bytes;
    uint32_t m_nSectorShift = 9;
    uint32_t m_nMiniCutoff = 4096;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint8_t> m_miniStream;
    std::vector<DirEntry> m_dir;
};

} // namespace nubo
