#pragma once

// What a document file was when a pane loaded or last saved it: where it lies (device and file number),
// its size, its modification time to the nanosecond and a hash of its bytes. Before a save into that
// file the program compares the file on disk with it, so that a file another program saved meanwhile
// is never overwritten unasked.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace nubo {

class FileIdentity {
public:
    FileIdentity() = default;

    // The identity of the open file fd (its status and all its bytes, read from the start without
    // moving the file position); an unknown identity when the file cannot be read or is larger than
    // maxBytes.
    static FileIdentity OfOpenFile(int fd, const std::string &path, uint64_t maxBytes);
    // The identity of the file at path, whose bytes are known (just written there).
    static FileIdentity OfWrittenFile(const std::string &path, std::span<const uint8_t> bytes);

    // Whether an identity was taken; an unknown one is never reported as changed.
    bool IsKnown() const { return m_bKnown; }
    // The path the identity was taken for.
    const std::string &Path() const { return m_strPath; }

    // Whether the file at path is no longer this file: it is gone, it is another file (device or file
    // number), its size differs, or its time differs and so do its bytes. A file written again with the
    // same bytes counts as unchanged. False for an unknown identity or another path.
    bool ChangedOnDisk(const std::string &path) const;

    // The size and the hash of the bytes the identity was taken of.
    uint64_t Size() const { return m_nSize; }
    uint64_t Hash() const { return m_nHash; }

    // The identity as one line of numbers, to be kept in a file ("-" for an unknown identity); its
    // parse for the given path (none when the text is damaged).
    std::string Format() const;
    static std::optional<FileIdentity> Parse(const std::string &path, const std::string &text);

    // A 64-bit hash of bytes (not for secrets: it tells a file's own changes apart, fast).
    static uint64_t HashBytes(std::span<const uint8_t> bytes);

private:
    // The status fields of a stat call on path or fd; false when it failed.
    bool TakeStatus(int fd, const std::string &path);
    bool SameStatus(const FileIdentity &other) const;

    bool m_bKnown = false;
    std::string m_strPath;
    uint64_t m_nDevice = 0;
    uint64_t m_nInode = 0;
    uint64_t m_nSize = 0;
    int64_t m_nSeconds = 0;
    int64_t m_nNanoseconds = 0;
    uint64_t m_nHash = 0;
};

} // namespace nubo
