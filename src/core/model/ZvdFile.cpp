#include "ZvdFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CGxFile.h"
#include "FileErrors.h"
#include "link/Vx420Conversion.h"

namespace nubo {

namespace {

constexpr size_t kMagicLength = sizeof(kZvdMagic) - 1;
constexpr size_t kMagicField = 16;
constexpr int kTempAttempts = 64;

uint16_t GetLE16(const uint8_t *p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t GetLE32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutLE16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutLE32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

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

// Fills one slot from its 12-byte directory entry.
int ReadSlot(MEMORYENTRY &entry, const uint8_t *dirEntry, FileWindow &reader, const PayloadArea &area)
{
    if (GetLE16(dirEntry) == kZvdSlotEmpty)
        return FILE_OK;
    const uint16_t group = GetLE16(dirEntry + 2);
    const uint32_t length = GetLE32(dirEntry + 4);
    const uint32_t offset = GetLE32(dirEntry + 8);
    if (length > uint32_t{INT32_MAX} || uint64_t{offset} + length > area.size)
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

// Slot flags of a present entry: 2 when the VX420 conversion would change a copy of it.
int SlotFlags(const MEMORYENTRY &entry, DATAKIND kind, uint16_t &flags)
{
    flags = kZvdSlotPresent;
    if (kind != DATAKIND_FILE && kind != DATAKIND_GLYPH)
        return FILE_OK;
    MEMORYENTRY scratch;
    if (!CopyEntry(scratch, entry))
        return FILE_NO_MEMORY;
    const bool changed =
        kind == DATAKIND_FILE ? ConvertFileDataForVX420(scratch) : ConvertGlyphDataForVX420(scratch);
    if (changed)
        flags = kZvdSlotConvertible;
    return FILE_OK;
}

// The whole file in memory (header, directory, payloads), so that a save writes it with one call.
int BuildImageBytes(const MEMORYIMAGE &image, const TablePlan &plan, std::vector<uint8_t> &bytes)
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
    PutLE32(bytes.data() + kZvdFlagsOffset, plan.flags);
    PutLE32(bytes.data() + kZvdCountOffset, plan.count);
    size_t d = 0;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (!plan.included[i])
            continue;
        const DATAKIND kind = kImageTableOrder[i];
        for (const MEMORYENTRY &entry : Table(image, kind)) {
            uint8_t *dirEntry = bytes.data() + kZvdHeaderSize + d * kZvdDirEntrySize;
            const PayloadView payload = entry.Payload();
            const uint32_t offset = uint32_t(bytes.size() - payloadStart);
            uint16_t flags = kZvdSlotEmpty;
            uint16_t group = 0;
            if (entry.bPresent && !payload.empty()) {
                if (const int r = SlotFlags(entry, kind, flags); r != FILE_OK)
                    return r;
                group = entry.wGroup;
                bytes.insert(bytes.end(), payload.begin(), payload.end());
            }
            PutLE16(dirEntry, flags);
            PutLE16(dirEntry + 2, group);
            PutLE32(dirEntry + 4, uint32_t(bytes.size() - payloadStart) - offset);
            PutLE32(dirEntry + 8, offset);
            ++d;
        }
    }
    return FILE_OK;
}

// The folder part of a path: everything before the last '/'; empty when there is none.
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file that a save really replaces: the file a symbolic link points to, so the link stays.
std::string ResolveSaveTarget(const std::string &path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

std::string RandomSuffix()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Two draws from the system's random source give all eight characters.
    std::random_device device;
    uint64_t bits = (uint64_t{device()} << 32) | device();
    std::string suffix(8, 'x');
    for (char &c : suffix) {
        c = kChars[bits % (sizeof(kChars) - 1)];
        bits /= sizeof(kChars) - 1;
    }
    return suffix;
}

// The name prefix of temporary files in the folder of target.
std::string TempPrefix(const std::string &target)
{
    const std::string folder = FolderOf(target);
    if (folder.empty())
        return ".~zvd";
    return folder == "/" ? "/.~zvd" : folder + "/.~zvd";
}

// Creates a new, empty temporary file beside target, never reusing or following an existing name.
// A file that replaces another one starts private and then takes the old file's permissions (so a
// failure there never leaves the data more open than before); a new file gets the usual ones.
bool CreateTempBeside(const std::string &target, std::string &tempPath)
{
    const std::string prefix = TempPrefix(target);
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string candidate = prefix + RandomSuffix();
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            replacing ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (replacing) {
            [[maybe_unused]] const int groupKept = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            [[maybe_unused]] const int modeKept = fchmod(fd, old.st_mode & 07777);
        }
        close(fd);
        tempPath = candidate;
        return true;
    }
    return false;
}

// Makes a finished rename survive a crash; a failure here loses nothing that is not on the disk.
void SyncFolder(const std::string &folder)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const int synced = fsync(fd);
        close(fd);
    }
}

// The result of a failed step whose file failure cause is known; without a cause the code stays.
int MapFailure(int result, uint32_t cause)
{
    if (result == FILE_OK || cause == FILEERR_NONE)
        return result;
    return MapFileErrorCause(cause);
}

} // namespace

int ReadImageBody(MEMORYIMAGE &image, CGxFile &file)
{
    const int64_t fileSize = FileSize(file);
    if (fileSize < 0)
        return FILE_ACCESS_ERROR;
    FileWindow reader(file, uint64_t(fileSize));
    std::array<uint8_t, kZvdHeaderSize> header{};
    if (!reader.Read(0, uint32_t(header.size()), header.data()))
        return FILE_ACCESS_ERROR;
    if (!MagicMatches(header.data()))
        return FILE_BAD_MAGIC;

    const TablePlan plan = PlanFromFlags(header[kZvdFlagsOffset]);
    const uint32_t count = GetLE32(header.data() + kZvdCountOffset);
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

    size_t d = 0;
    for (size_t i = 0; i < kImageTableOrder.size(); ++i) {
        if (!plan.included[i])
            continue;
        for (MEMORYENTRY &entry : Table(image, kImageTableOrder[i])) {
            if (const int r = ReadSlot(entry, directory.data() + d * kZvdDirEntrySize, reader, area);
                r != FILE_OK)
                return r;
            ++d;
        }
    }
    return FILE_OK;
}

int LoadImageFile(MEMORYIMAGE &image, const std::string &path)
{
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::shareExclusive))
        return FILE_OPEN_FAILED;
    ClearImage(image);
    int r = ReadImageBody(image, file);
    const uint32_t cause = file.GetLastFileError();
    file.Close();
    if (r == FILE_ACCESS_ERROR)
        r = MapFailure(r, cause);
    if (r != FILE_OK)
        ClearImage(image);
    else
        image.strPath = path;
    image.bModified = 0;
    image.bUntitled = 0;
    return r;
}

int PrepareSaveTarget(const std::string &path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        // A file marked read-only stays protected even from a user who could override the mark.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            access(path.c_str(), W_OK) != 0)
            return FILE_READ_ONLY;
        return FILE_OK;
    }
    const std::string folder = FolderOf(path);
    if (!folder.empty() && stat(folder.c_str(), &st) != 0 && mkdir(folder.c_str(), 0777) != 0)
        return FILE_FOLDER_FAILED;
    return FILE_OK;
}

int SaveImageFile(MEMORYIMAGE &image, const std::string &path)
{
    if (const int r = PrepareSaveTarget(path); r != FILE_OK)
        return r;

    std::vector<uint8_t> bytes;
    if (const int r = BuildImageBytes(image, PlanFromImage(image), bytes); r != FILE_OK)
        return r;

    const std::string target = ResolveSaveTarget(path);
    std::string tempPath;
    if (!CreateTempBeside(target, tempPath))
        return FILE_OPEN_FAILED;

    int r = FILE_OK;
    {
        CGxFile file;
        if (!file.OpenFile(tempPath, CGxFile::modeWrite | CGxFile::shareExclusive | CGxFile::modeNoFollow)) {
            r = FILE_OPEN_FAILED;
        } else {
            if (file.WriteBytes(bytes.data(), uint32_t(bytes.size())) != 1 || file.SyncToDisk() != 1)
                r = FILE_ACCESS_ERROR;
            r = MapFailure(r, file.GetLastFileError());
            file.Close();
        }
    }
    if (r == FILE_OK && rename(tempPath.c_str(), target.c_str()) != 0)
        r = MapFailure(FILE_ACCESS_ERROR, FileErrorCauseFromErrno(errno));
    if (r != FILE_OK) {
        unlink(tempPath.c_str());
        return r;
    }
    SyncFolder(FolderOf(target));
    image.strPath = path;
    image.bModified = 0;
    image.bUntitled = 0;
    return FILE_OK;
}

} // namespace nubo
