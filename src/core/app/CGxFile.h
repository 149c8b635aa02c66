#pragma once

// File access that never throws. Every operation returns a plain result; the cause of the last
// failure is kept in the class library's cause numbering so that callers can map it to their own
// result codes. Single bytes can be read or written through a 128 KB buffer.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace nubo {

// Cause codes of file failures (0 = none).
enum FileErrorCause : uint32_t {
    FILEERR_NONE = 0,
    FILEERR_GENERIC = 1,
    FILEERR_FILE_NOT_FOUND = 2,
    FILEERR_BAD_PATH = 3,
    FILEERR_TOO_MANY_OPEN_FILES = 4,
    FILEERR_ACCESS_DENIED = 5,
    FILEERR_INVALID_FILE = 6,
    FILEERR_REMOVE_CURRENT_DIR = 7,
    FILEERR_DIRECTORY_FULL = 8,
    FILEERR_BAD_SEEK = 9,
    FILEERR_HARD_IO = 10,
    FILEERR_SHARING_VIOLATION = 11,
    FILEERR_LOCK_VIOLATION = 12,
    FILEERR_DISK_FULL = 13,
    FILEERR_END_OF_FILE = 14,
};

// Maps an errno value to a cause code.
uint32_t FileErrorCauseFromErrno(int err);

class CGxFile {
public:
    // Open flags; combine with |.
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,     // create, or truncate an existing file
        shareExclusive = 0x0010, // an advisory lock taken for the time the file is open
        modeNoFollow = 0x10000,  // refuse a symbolic link as the last path part
        modePrivate = 0x20000,   // a created file gets mode 0600
        // Refuse anything but a regular file (FILEERR_ACCESS_DENIED): a named pipe, a device or a
        // folder can hold a reader or feed it without end. Such a path is not even opened.
        modeRegularOnly = 0x40000,
    };
    enum SeekOrigin { begin = 0, current = 1, end = 2 };
    static constexpr uint32_t kBufferSize = 0x20000;

    CGxFile();
    virtual ~CGxFile();
    CGxFile(const CGxFile &) = delete;
    CGxFile &operator=(const CGxFile &) = delete;

    virtual bool OnFileError(uint32_t cause);
    virtual uint32_t GetLastFileError() const;
    virtual bool OpenFile(const std::string &path, unsigned flags);
    virtual uint32_t ReadBytes(void *buffer, uint32_t count);
    virtual int WriteBytes(const void *buffer, uint32_t count);
    // Writes every byte, in pieces WriteBytes can take; false when one fails (the cause is kept).
    [[nodiscard]] bool WriteAll(std::span<const uint8_t> bytes);
    virtual int SeekTo(int64_t offset, SeekOrigin origin);
    virtual int SeekToStart();
    virtual int SeekToFinish();
    virtual int GetFileLength(uint32_t &length);
    virtual int BeginBuffering(bool writing);
    virtual int GetByte();
    virtual int PutByte(uint8_t byte);
    virtual int FlushBuffer();
    virtual int EndBuffering();

    // Flushes written data to the disk (fsync); 1, or OnFileError's result.
    int SyncToDisk();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Current file position, or -1.
    int64_t Position() const;
    int Handle() const { return m_fd; }
    // Hands the open descriptor over to the caller, who closes it; the object is then closed.
    int ReleaseHandle();

private:
    int m_fd = -1;
    uint32_t m_nLastError = 0;
    uint32_t m_bWriteMode = 0;
    std::unique_ptr<uint8_t[]> m_pBuffer;
    uint32_t m_nCount = 0;
    uint32_t m_nPos = 0;
};

// Opens a file the user chose, for reading through the descriptor returned (-1 on failure): a
// regular file only (CGxFile::modeRegularOnly) of at most maxBytes, so that neither a pipe, a device
// nor a file larger than anything the reader can use holds or floods it. The descriptor is
// close-on-exec; the caller closes it.
int OpenInputFile(const std::string &path, uint64_t maxBytes);

} // namespace nubo
