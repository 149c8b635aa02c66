/*
 * Records which file on disk a document came from and tells later whether that file has changed.
 * OfOpenFile and OfWrittenFile fill an identity through TakeStatus and HashBytes and set m_bKnown
 * last; a failure on the way yields an unknown identity. ChangedOnDisk goes from cheap to costly:
 * it compares the stat fields first and reads the bytes only when nothing but the time differs.
 * Format leaves out the path, so Parse has to be given it again.
 */
#include "FileIdentity.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr uint64_t kMixSeed = 0x9e3779b97f4a7c15u;
constexpr uint64_t kMixPrime = 0xff51afd7ed558ccdu;

// Reads size bytes of fd from offset 0 without moving its position; false when fewer can be read.
bool ReadAllAt(int fd, uint64_t size, std::vector<uint8_t> &bytes)
{
    bytes.resize(size);
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file is now shorter than its status said, which fails like a
        // read error.
        if (n <= 0)
            return false;
        done += static_cast<uint64_t>(n);
    }
    return true;
}

} // namespace

uint64_t FileIdentity::HashBytes(std::span<const uint8_t> bytes)
{
    // Eight bytes a step; each step is a one-to-one function of the state for a given word, so a
    // change within one word always changes the result.
    const auto mix = [](uint64_t hash, uint64_t word) {
        // Multiplying by an odd constant modulo 2^64 and xoring the upper half into the lower can
        // both be undone, so different states stay different.
        hash = (hash ^ word) * kMixPrime;
        return hash ^ (hash >> 32);
    };
    // The length goes into the start state because the tail is padded with zeros: without it, no
    // bytes and a single zero byte would hash alike. Eleven bytes make one full word and a tail of
    // three.
    uint64_t hash = kMixSeed ^ (uint64_t(bytes.size()) * kMixPrime);
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = mix(hash, word);
    }
    uint64_t tail = 0;
    if (at < bytes.size())
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    return mix(hash, tail);
}

bool FileIdentity::TakeStatus(int fd, const std::string &path)
{
    struct stat st {};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(path.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
        return false;
    m_nDevice = static_cast<uint64_t>(st.st_dev);
    m_nInode = static_cast<uint64_t>(st.st_ino);
    m_nSize = static_cast<uint64_t>(st.st_size);
    m_nSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    m_nNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return true;
}

bool FileIdentity::SameStatus(const FileIdentity &other) const
{
    return m_nDevice == other.m_nDevice && m_nInode == other.m_nInode && m_nSize == other.m_nSize &&
           m_nSeconds == other.m_nSeconds && m_nNanoseconds == other.m_nNanoseconds;
}

FileIdentity FileIdentity::OfOpenFile(int fd, const std::string &path, uint64_t maxBytes)
{
    FileIdentity id;
    std::vector<uint8_t> bytes;
    // The size limit is tested before ReadAllAt, which allocates the whole size at once.
    if (!id.TakeStatus(fd, path) || id.m_nSize > maxBytes || !ReadAllAt(fd, id.m_nSize, bytes))
        return {};
    id.m_nHash = HashBytes(bytes);
    id.m_strPath = path;
    id.m_bKnown = true;
    return id;
}

FileIdentity FileIdentity::OfWrittenFile(const std::string &path, std::span<const uint8_t> bytes)
{
    FileIdentity id;
    if (!id.TakeStatus(-1, path))
        return {};
    id.m_nHash = HashBytes(bytes);
    id.m_strPath = path;
    id.m_bKnown = true;
    return id;
}

bool FileIdentity::ChangedOnDisk(const std::string &path) const
{
    if (!m_bKnown || path != m_strPath)
        return false;
    FileIdentity now;
    if (!now.TakeStatus(-1, path))
        return true;
    if (SameStatus(now))
        return false;
    if (now.m_nDevice != m_nDevice || now.m_nInode != m_nInode || now.m_nSize != m_nSize)
        return true;
    // Only the time differs: the file was written again, perhaps with the very same bytes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // With the old size as the limit, a file that has grown since the stat call comes back
    // unknown; the status comparison below catches one replaced or rewritten in between.
    const FileIdentity read = OfOpenFile(fd, path, m_nSize);
    ::close(fd);
    return !read.IsKnown() || !read.SameStatus(now) || read.m_nHash != m_nHash;
}

std::string FileIdentity::Format() const
{
    if (!m_bKnown)
        return "-";
    std::ostringstream out;
    out << m_nDevice << ' ' << m_nInode << ' ' << m_nSize << ' ' << m_nSeconds << ' ' << m_nNanoseconds << ' '
        << m_nHash;
    return out.str();
}

std::optional<FileIdentity> FileIdentity::Parse(const std::string &path, const std::string &text)
{
    if (text == "-")
        return FileIdentity{};
    if (text.find_first_not_of("0123456789 -") != std::string::npos)
        return std::nullopt;
    std::istringstream in(text);
    FileIdentity id;
    if (!(in >> id.m_nDevice >> id.m_nInode >> id.m_nSize >> id.m_nSeconds >> id.m_nNanoseconds >>
          id.m_nHash))
        return std::nullopt;
    in >> std::ws;
    // Only eof() is tested, as skipping blanks at the very end may set the fail bit. A seventh
    // number leaves the stream short of its end and is rejected.
    if (!in.eof() || id.m_nNanoseconds < 0 || id.m_nNanoseconds >= 1000000000)
        return std::nullopt;
    id.m_strPath = path;
    id.m_bKnown = true;
    return id;
}

} // namespace nubo
