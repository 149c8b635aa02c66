#include "ZvdFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <vector>

#include "CReplacementFile.h"
#include "FileErrors.h"
#include "app/CByteReader.h"
#include "app/CGxFile.h"
#include "app/PathParts.h"

namespace nubo {

namespace {

constexpr size_t kMagicLength = sizeof(kZvdMagic) - 1;
constexpr size_t kMagicField = 16;

// The flag bit of the i-th table in storage order (files, addresses, glyphs, names).
constexpr uint32_t TableBit(size_t i)
{
    return uint32_t{1} << i;
}

// Which tables a header's flag byte includes, and the number of directory entries they take.
struct TablePlan {
    std::array<bool, 4> included{};
    uint32_t flags = 0;
    uint32_t count = 0;
};

TablePlan PlanFromFlags(uint8_t flags)
{
    TablePlan plan;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (flags & TableBit(i)) {
            plan.included[i] = true;
            plan.flags |= TableBit(i);
            plan.count += uint32_t(SlotCount(kImageTableOrder[i]));
        }
    }
    return plan;
}

TablePlan PlanFromImage(const MEMORYIMAGE &image)
{
    uint8_t flags = 0;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (AnyPresent(image, kImageTableOrder[i]))
            flags |= uint8_t(TableBit(i));
    }
    return PlanFromFlags(flags);
}

// The zero-terminated text at offset 0 (at most 16 bytes) must be the magic, letter case included.
bool MagicMatches(const uint8_t *header)
{
    size_t len = 0;
    while (len < kMagicField && header[len] != 0)
        ++len;
    return len == kMagicLength && std::memcmp(header, kZvdMagic, kMagicLength) == 0;
}

// The file's real size; -1 when it cannot be found out.
int64_t FileSize(const CGxFile &file)
{
    struct stat st {};
    if (fstat(file.Handle(), &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

// Reads pieces of a file of known size through a window, so that header, directory and payloads,
// which lie one after the other, cost a few reads instead of a seek and a read each.
class FileWindow {
public:
    // The file must stand at its start.
    FileWindow(CGxFile &file, uint64_t fileSize) : m_file(file), m_fileSize(fileSize) {}

    // Copies length bytes at offset to out; false when the file does not hold them all.
    bool Read(uint64_t offset, uint32_t length, uint8_t *out)
    {
        if (offset > m_fileSize || length > m_fileSize - offset)
            return false;
        if (length > kWindowSize)
            return ReadFromFile(offset, length, out);
        if (offset < m_start || offset + length > m_start + m_windowSize) {
            if (!Fill(offset))
                return false;
        }
        std::memcpy(out, m_window.get() + (offset - m_start), length);
        return true;
    }

private:
    static constexpr uint32_t kWindowSize = 0x20000;

    // Seeks only when the file is not already there: a document read in order needs no seek at all.
    bool ReadFromFile(uint64_t offset, uint32_t length, uint8_t *out)
    {
        if (offset != m_position) {
            m_position = UINT64_MAX;
            if (m_file.SeekTo(int64_t(offset), CGxFile::begin) != 1)
                return false;
        }
        if (m_file.ReadBytes(out, length) != length) {
            m_position = UINT64_MAX;
            return false;
        }
        m_position = offset + length;
        return true;
    }

    bool Fill(uint64_t offset)
    {
        if (!m_window) {
            m_window.reset(new (std::nothrow) uint8_t[kWindowSize]);
            if (!m_window)
                return false;
        }
        m_start = offset;
        m_windowSize = uint32_t(std::min<uint64_t>(kWindowSize, m_fileSize - offset));
        if (ReadFromFile(offset, m_windowSize, m_window.get()))
            return true;
        m_windowSize = 0;
        return false;
    }

    CGxFile &m_file;
    uint64_t m_fileSize;
    uint64_t m_position = 0; // where the file stands; it is handed over at its start
    std::unique_ptr<uint8_t[]> m_window;
    uint32_t m_windowSize = 0;
    uint64_t m_start = 0;
};

// Where the payloads lie in the file: their start and how many bytes the file holds from there.
struct PayloadArea {
    uint64_t start = 0;
    uint64_t size = 0;
};

// True when the present entries' payloads lie inside the payload area without sharing a byte, so that
// together they are never longer than the area: a directory that points many slots at the same bytes
// would otherwise cost a copy of them per slot.
bool PayloadsFitTheArea(const std::vector<uint8_t> &directory, const PayloadArea &area)
{
    struct Range {
        uint64_t start;
        uint64_t end;
    };
    std::vector<Range> ranges;
    ranges.reserve(directory.size() / kZvdDirEntrySize);
    CByteReader reader(directory);
    for (size_t at = 0; at + kZvdDirEntrySize <= directory.size(); at += kZvdDirEntrySize) {
        const uint32_t length = reader.U32(at + 4);
        if (reader.U16(at) == kZvdSlotEmpty || length == 0)
            continue;
        const uint64_t start = reader.U32(at + 8);
        if (start + length > area.size)
            return false;
        ranges.push_back({start, start + length});
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) { return a.start < b.start; });
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].start < ranges[i - 1].end)
            return false;
    }
    return true;
}

// Fills one slot from its 12-byte directory entry.
FileResult ReadSlot(MEMORYENTRY &entry, std::span<const uint8_t> dirEntry, FileWindow &reader,
                    const PayloadArea &area)
{
    CByteReader fields(dirEntry);
    if (fields.U16(0) == kZvdSlotEmpty)
        return FILE_OK;
    const uint16_t group = fields.U16(2);
    const uint32_t length = fields.U32(4);
    const uint32_t offset = fields.U32(8);
    if (!fields.Ok() || length > uint32_t{INT32_MAX} || uint64_t{offset} + length > area.size)
        return FILE_ACCESS_ERROR;

    std::unique_ptr<uint8_t[]> block;
    if (length > 0) {
        block.reset(new (std::nothrow) uint8_t[length]);
        if (!block)
            return FILE_NO_MEMORY;
        if (!reader.Read(area.start + offset, length, block.get()))
            return FILE_ACCESS_ERROR;
    }
    entry.bPresent = 1;
    entry.wGroup = group;
    entry.nLength = int32_t(length);
    entry.pData = std::move(block);
    return FILE_OK;
}

// The whole file in memory (header, directory, payloads), so that a save writes it with one call.
FileResult BuildImageBytes(const MEMORYIMAGE &image, const TablePlan &plan, SlotFlagRule slotFlags,
                           std::vector<uint8_t> &bytes)
{
    const size_t payloadStart = kZvdHeaderSize + size_t{kZvdDirEntrySize} * plan.count;
    uint64_t total = payloadStart;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        for (const MEMORYENTRY &entry : Table(image, kImageTableOrder[i]))
            if (plan.included[i] && entry.bPresent)
                total += entry.Payload().size();
    }
    if (total > UINT32_MAX)
        return FILE_ACCESS_ERROR;
    try {
        bytes.assign(payloadStart, 0);
        bytes.reserve(size_t(total));
    } catch (const std::bad_alloc &) {
        return FILE_NO_MEMORY;
    }

    std::memcpy(bytes.data(), kZvdMagic, kMagicLength);
    SetU32(bytes, kZvdFlagsOffset, plan.flags);
    SetU32(bytes, kZvdCountOffset, plan.count);
    size_t d = 0;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (!plan.included[i])
            continue;
        const DATAKIND kind = kImageTableOrder[i];
        for (const MEMORYENTRY &entry : Table(image, kind)) {
            const size_t dirEntry = kZvdHeaderSize + d * kZvdDirEntrySize;
            const PayloadView payload = entry.Payload();
            const uint32_t offset = uint32_t(bytes.size() - payloadStart);
            uint16_t flags = kZvdSlotEmpty;
            uint16_t group = 0;
            if (entry.bPresent && !payload.empty()) {
                if (const FileResult r = slotFlags(entry, kind, flags); r != FILE_OK)
                    return r;
                group = entry.wGroup;
                bytes.insert(bytes.end(), payload.begin(), payload.end());
            }
            SetU16(bytes, dirEntry, flags);
            SetU16(bytes, dirEntry + 2, group);
            SetU32(bytes, dirEntry + 4, uint32_t(bytes.size() - payloadStart) - offset);
            SetU32(bytes, dirEntry + 8, offset);
            ++d;
        }
    }
    return FILE_OK;
}

// The result of a failed step whose file failure cause is known; without a cause the code stays.
FileResult MapFailure(FileResult result, uint32_t cause)
{
    if (result == FILE_OK || cause == FILEERR_NONE)
        return result;
    return MapFileErrorCause(cause);
}

// The result of a save step that failed with a recorded cause: a refused access is named as such (the
// message names the file), and a step whose cause is lost keeps its code.
FileResult SaveFailure(FileResult result, uint32_t cause)
{
    if (cause == FILEERR_ACCESS_DENIED)
        return FILE_ACCESS_DENIED;
    if (result == FILE_OPEN_FAILED && (cause == FILEERR_FILE_NOT_FOUND || cause == FILEERR_BAD_PATH))
        return FILE_OPEN_FAILED;
    return MapFailure(result, cause);
}

} // namespace

FileResult ReadImageBody(MEMORYIMAGE &image, CGxFile &file)
{
    const int64_t fileSize = FileSize(file);
    if (fileSize < 0 || uint64_t(fileSize) > kZvdMaxFileSize)
        return FILE_ACCESS_ERROR;
    FileWindow reader(file, uint64_t(fileSize));
    std::array<uint8_t, kZvdHeaderSize> header{};
    if (!reader.Read(0, uint32_t(header.size()), header.data()))
        return FILE_ACCESS_ERROR;
    if (!MagicMatches(header.data()))
        return FILE_BAD_MAGIC;

    const TablePlan plan = PlanFromFlags(header[kZvdFlagsOffset]);
    const uint32_t count = CByteReader(header).U32(kZvdCountOffset);
    if (count < plan.count)
        return FILE_ACCESS_ERROR;
    if (plan.count == 0)
        return FILE_OK;

    // The directory and every payload must lie inside the file before anything is allocated.
    PayloadArea area;
    area.start = kZvdHeaderSize + uint64_t{kZvdDirEntrySize} * count;
    if (area.start > uint64_t(fileSize))
        return FILE_ACCESS_ERROR;
    area.size = uint64_t(fileSize) - area.start;

    // Directory entries past the included tables are ignored, so only those are read.
    std::vector<uint8_t> directory(size_t{kZvdDirEntrySize} * plan.count);
    if (!reader.Read(kZvdHeaderSize, uint32_t(directory.size()), directory.data()))
        return FILE_ACCESS_ERROR;

    if (!PayloadsFitTheArea(directory, area))
        return FILE_ACCESS_ERROR;

    size_t d = 0;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (!plan.included[i])
            continue;
        for (MEMORYENTRY &entry : Table(image, kImageTableOrder[i])) {
            const auto dirEntry =
                std::span<const uint8_t>(directory).subspan(d * kZvdDirEntrySize, kZvdDirEntrySize);
            if (const FileResult r = ReadSlot(entry, dirEntry, reader, area); r != FILE_OK)
                return r;
            ++d;
        }
    }
    return FILE_OK;
}

FileResult LoadImageFile(MEMORYIMAGE &image, const std::string &path)
{
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::shareExclusive | CGxFile::modeRegularOnly))
        return FILE_OPEN_FAILED;
    ClearImage(image);
    FileResult r = ReadImageBody(image, file);
    const uint32_t cause = file.GetLastFileError();
    if (r == FILE_OK)
        image.identity = FileIdentity::OfOpenFile(file.Handle(), path, kZvdMaxFileSize);
    file.Close();
    if (r == FILE_ACCESS_ERROR)
        r = MapFailure(r, cause);
    if (r != FILE_OK) {
        ClearImage(image);
        image.identity = {};
    } else {
        image.strPath = path;
    }
    image.bModified = 0;
    image.bUntitled = 0;
    return r;
}

FileResult PrepareSaveTarget(const std::string &path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return CReplacementFile::MayReplace(path) ? FILE_OK : FILE_READ_ONLY;
    // A save never makes folders: a document whose folder was moved or removed since is not written
    // into a folder of the old name that nobody asked for.
    const std::string folder = FolderOf(path);
    if (!folder.empty() && (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return FILE_FOLDER_FAILED;
    return FILE_OK;
}

FileResult WriteImageFile(MEMORYIMAGE &image, const std::string &path, SlotFlagRule slotFlags)
{
    if (const FileResult r = PrepareSaveTarget(path); r != FILE_OK)
        return r;

    std::vector<uint8_t> bytes;
    if (const FileResult r = BuildImageBytes(image, PlanFromImage(image), slotFlags, bytes); r != FILE_OK)
        return r;

    CReplacementFile target;
    if (!target.Create(path))
        return SaveFailure(FILE_OPEN_FAILED, target.GetLastFileError());
    {
        CGxFile file;
        if (!file.OpenFile(target.Path(),
                           CGxFile::modeWrite | CGxFile::shareExclusive | CGxFile::modeNoFollow))
            return SaveFailure(FILE_OPEN_FAILED, file.GetLastFileError());
        if (file.WriteBytes(bytes.data(), uint32_t(bytes.size())) != 1)
            return SaveFailure(FILE_ACCESS_ERROR, file.GetLastFileError());
    }
    if (!target.Commit())
        return SaveFailure(FILE_ACCESS_ERROR, target.GetLastFileError());
    image.strPath = path;
    image.identity = FileIdentity::OfWrittenFile(path, bytes);
    image.bModified = 0;
    image.bUntitled = 0;
    return FILE_OK;
}

} // namespace nubo
