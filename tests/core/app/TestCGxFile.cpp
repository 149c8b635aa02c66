/*
 * Checks CGxFile against real files: how failures become causes, how the exclusive lock guards an
 * open, and how direct and buffered access move the file position. Most calls answer 1 or 0, and
 * GetLastFileError then tells why a call failed. Buffered access runs from BeginBuffering over
 * PutByte or GetByte to EndBuffering, and the buffer works in one direction at a time. Results are
 * compared with what the disk holds, read by helpers that do not go through CGxFile.
 */
#include "app/CGxFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using nubo::test::ReadWholeFile;
using nubo::test::TempDir;
using nubo::test::WriteWholeFile;

namespace {

// With modeCreate an existing file is emptied, but only after the lock has been obtained.
constexpr unsigned kWriterFlags = CGxFile::modeCreate | CGxFile::modeWrite | CGxFile::shareExclusive;
constexpr unsigned kReaderFlags = CGxFile::modeRead | CGxFile::shareExclusive;

// The i / 251 term breaks the 256-byte period of i * 7. Byte 0 is 0 but byte 131072, the first of
// the second buffer, is 522 & 0xFF = 10, so a block that is repeated or misplaced shows up in a
// comparison.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

// Asks the file system, so bytes still waiting in a CGxFile buffer are not counted.
uint32_t LengthOnDisk(const std::string &path)
{
    return static_cast<uint32_t>(std::filesystem::file_size(path));
}

} // namespace

TEST(CGxFile, ErrnoValuesMapToTheirCauses)
{
    // Several values share a cause: an exceeded quota or file size limit counts as a full disk,
    // and a read-only file system as denied access. EWOULDBLOCK is what a lock attempt that does
    // not wait reports when another holder has the file. Values without a cause of their own, such
    // as EINVAL, become FILEERR_GENERIC.
    const struct {
        int err;
        uint32_t cause;
    } cases[] = {
        {0, FILEERR_NONE},
        {ENOENT, FILEERR_FILE_NOT_FOUND},
        {ENOSPC, FILEERR_DISK_FULL},
        {EDQUOT, FILEERR_DISK_FULL},
        {EFBIG, FILEERR_DISK_FULL},
        {EMFILE, FILEERR_TOO_MANY_OPEN_FILES},
        {ENFILE, FILEERR_TOO_MANY_OPEN_FILES},
        {EACCES, FILEERR_ACCESS_DENIED},
        {EPERM, FILEERR_ACCESS_DENIED},
        {EROFS, FILEERR_ACCESS_DENIED},
        {EISDIR, FILEERR_ACCESS_DENIED},
        {ENOTDIR, FILEERR_BAD_PATH},
        {ENAMETOOLONG, FILEERR_BAD_PATH},
        {EMLINK, FILEERR_DIRECTORY_FULL},
        {EIO, FILEERR_HARD_IO},
        {EWOULDBLOCK, FILEERR_SHARING_VIOLATION},
        {EINVAL, FILEERR_GENERIC},
        {ENOMEM, FILEERR_GENERIC},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileErrorCauseFromErrno(c.err), c.cause) << "errno " << c.err;
}

TEST(CGxFile, FailedOpensKeepTheirCause)
{
    TempDir dir;
    WriteWholeFile(dir.File("plain"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink(dir.File("plain"), dir.File("link"));
    // A missing parent folder counts as a file not found, but a plain file used as a folder is a
    // bad path. The system would allow a folder to be opened for reading, so that refusal has to
    // come from CGxFile, as does the bad path for an empty name, which would otherwise be ENOENT.
    const struct {
        std::string path;
        unsigned flags;
        uint32_t cause;
    } cases[] = {
        {dir.File("missing.zvd"), kReaderFlags, FILEERR_FILE_NOT_FOUND},
        {dir.File("nofolder/new.zvd"), kWriterFlags, FILEERR_FILE_NOT_FOUND},
        {dir.File("plain/under"), kReaderFlags, FILEERR_BAD_PATH},
        {dir.File("folder"), kReaderFlags, FILEERR_ACCESS_DENIED},
        {dir.File("folder"), kWriterFlags, FILEERR_ACCESS_DENIED},
        {dir.File("link"), kReaderFlags | CGxFile::modeNoFollow, FILEERR_BAD_PATH},
        {"", kReaderFlags, FILEERR_BAD_PATH},
    };
    for (const auto &c : cases) {
        CGxFile f;
        EXPECT_FALSE(f.OpenFile(c.path, c.flags)) << c.path;
        EXPECT_EQ(f.GetLastFileError(), c.cause) << c.path;
        EXPECT_FALSE(f.IsOpen());
    }
    CGxFile viaLink;
    EXPECT_TRUE(viaLink.OpenFile(dir.File("link"), kReaderFlags)) << "a link is followed unless refused";
}

TEST(CGxFile, WritesReadsSeeksAndMeasures)
{
    TempDir dir;
    const std::string path = dir.File("a.bin");
    {
        // The scope ends this object, which has to give up the file and its lock before the
        // exclusive open below can succeed.
        CGxFile f;
        ASSERT_TRUE(f.OpenFile(path, kWriterFlags));
        EXPECT_EQ(f.WriteBytes("01234", 5), 1);
        const uint8_t rest[] = {'5', '6', '7', '8', '9'};
        EXPECT_TRUE(f.WriteAll(rest));
        EXPECT_EQ(f.SyncToDisk(), 1);
    }
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(path, kReaderFlags));
    // Starts at a wrong value, so that the 10 can only come from the call.
    uint32_t length = 99;
    EXPECT_EQ(f.GetFileLength(length), 1);
    EXPECT_EQ(length, 10u);
    char buf[16] = {};
    EXPECT_EQ(f.SeekTo(4, CGxFile::begin), 1);
    EXPECT_EQ(f.ReadBytes(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "456");
    // Two before the end of ten bytes is position 8, which leaves "89" to read.
    EXPECT_EQ(f.SeekTo(-2, CGxFile::end), 1);
    EXPECT_EQ(f.ReadBytes(buf, 16), 2u) << "a read near the end returns what is there";
    EXPECT_EQ(f.ReadBytes(buf, 16), 0u);
    EXPECT_EQ(f.GetLastFileError(), FILEERR_NONE) << "the end of the file is no failure";
    EXPECT_EQ(f.SeekToStart(), 1);
    EXPECT_EQ(f.Position(), 0);
    EXPECT_EQ(f.SeekToFinish(), 1);
    EXPECT_EQ(f.Position(), 10);
    // Eleven before the end would be position -1, ahead of the start.
    EXPECT_EQ(f.SeekTo(-11, CGxFile::end), 0);
    EXPECT_EQ(f.GetLastFileError(), FILEERR_BAD_SEEK);
    EXPECT_EQ(f.WriteBytes("x", 1), 0) << "a file opened for reading takes no writes";
    EXPECT_EQ(f.GetLastFileError(), FILEERR_INVALID_FILE);
}

TEST(CGxFile, OperationsOnAClosedFileFail)
{
    CGxFile f;
    char b = 0;
    // Set to 5 to show that a failing GetFileLength still stores 0.
    uint32_t length = 5;
    EXPECT_EQ(f.ReadBytes(&b, 1), 0u);
    EXPECT_EQ(f.GetLastFileError(), FILEERR_INVALID_FILE);
    EXPECT_EQ(f.WriteBytes(&b, 1), 0);
    EXPECT_FALSE(f.WriteAll({})) << "nothing to write still needs an open file";
    EXPECT_EQ(f.SeekToStart(), 0);
    EXPECT_EQ(f.GetFileLength(length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(f.SyncToDisk(), 0);
    // -1 marks failure, because 0 is a valid position.
    EXPECT_EQ(f.Position(), -1);
}

TEST(CGxFile, SecondOpenOfALockedFileIsASharingViolationAndTruncatesNothing)
{
    TempDir dir;
    const std::string path = dir.File("doc.zvd");
    WriteWholeFile(path, "keep me");
    CGxFile holder;
    // The holder only reads, yet shareExclusive shuts out other readers that ask for the lock as
    // well.
    ASSERT_TRUE(holder.OpenFile(path, kReaderFlags));

    CGxFile reader;
    EXPECT_FALSE(reader.OpenFile(path, kReaderFlags));
    EXPECT_EQ(reader.GetLastFileError(), FILEERR_SHARING_VIOLATION);
    CGxFile writer;
    EXPECT_FALSE(writer.OpenFile(path, kWriterFlags));
    EXPECT_EQ(writer.GetLastFileError(), FILEERR_SHARING_VIOLATION);
    // The refused writer had modeCreate. Truncating as part of the open, ahead of the lock, would
    // have emptied the holder's file.
    EXPECT_EQ(ReadWholeFile(path), "keep me");

    CGxFile unlocked;
    // The lock is advisory: it stops only those opens that ask for it.
    EXPECT_TRUE(unlocked.OpenFile(path, CGxFile::modeRead)) << "an open without the lock is not refused";

    holder.Close();
    EXPECT_TRUE(writer.OpenFile(path, kWriterFlags));
    EXPECT_EQ(ReadWholeFile(path), "") << "a create open empties the file once it holds the lock";
}

TEST(CGxFile, PrivateFilesAreCreatedForTheOwnerOnly)
{
    TempDir dir;
    const std::string fresh = dir.File("req.dat");
    const std::string reused = dir.File("ans.dat");
    // The mode passed at creation has no effect on a file that exists, so modePrivate must also
    // tighten the 0644 set here.
    WriteWholeFile(reused, "old");
    ::chmod(reused.c_str(), 0644);
    for (const std::string &path : {fresh, reused}) {
        CGxFile f;
        ASSERT_TRUE(f.OpenFile(path, kWriterFlags | CGxFile::modePrivate));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
}

TEST(CGxFile, DiskFullIsReportedByDirectAndBufferedWrites)
{
    // Each write to /dev/full fails with ENOSPC, which gives a full disk without filling one.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    CGxFile f;
    ASSERT_TRUE(f.OpenFile("/dev/full", CGxFile::modeWrite));
    EXPECT_EQ(f.WriteBytes("abc", 3), 0);
    EXPECT_EQ(f.GetLastFileError(), FILEERR_DISK_FULL);

    CGxFile g;
    ASSERT_TRUE(g.OpenFile("/dev/full", CGxFile::modeWrite));
    ASSERT_EQ(g.BeginBuffering(true), 1);
    for (uint32_t i = 0; i < CGxFile::kBufferSize; ++i) {
        ASSERT_EQ(g.PutByte(0x41), 1) << "byte " << i << " only fills the buffer";
    }
    EXPECT_EQ(g.PutByte(0x41), 0) << "the next byte writes the full buffer out, which fails";
    EXPECT_EQ(g.GetLastFileError(), FILEERR_DISK_FULL);
    // The failure shows again at the end, so a caller that ignored the PutByte results can still
    // learn of it here.
    EXPECT_EQ(g.EndBuffering(), 0);
}

TEST(CGxFile, BufferMisuseSetsCauseOne)
{
    TempDir dir;
    WriteWholeFile(dir.File("f"), "abc");
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(dir.File("f"), kReaderFlags));
    EXPECT_EQ(f.GetByte(), -1);
    EXPECT_EQ(f.GetLastFileError(), 1u);
    // Without a buffer there is nothing to flush or end, and both calls count as misuse.
    EXPECT_EQ(f.FlushBuffer(), 0);
    EXPECT_EQ(f.EndBuffering(), 0);

    ASSERT_EQ(f.BeginBuffering(false), 1);
    // Clears the cause left from above, so that the 1 checked next comes from PutByte.
    f.OnFileError(FILEERR_NONE);
    EXPECT_EQ(f.PutByte(1), 0) << "a read buffer takes no bytes";
    EXPECT_EQ(f.GetLastFileError(), 1u);
    // The refused PutByte did not disturb the read buffer: the first byte is still the next one.
    EXPECT_EQ(f.GetByte(), 'a');
    EXPECT_EQ(f.EndBuffering(), 1);

    ASSERT_EQ(f.BeginBuffering(true), 1);
    f.OnFileError(FILEERR_NONE);
    EXPECT_EQ(f.GetByte(), -1) << "a write buffer hands out no bytes";
    EXPECT_EQ(f.GetLastFileError(), 1u);
}

TEST(CGxFile, BufferedReadsRefillAcrossTheBlockAndStopAtTheEnd)
{
    TempDir dir;
    // Two full buffers and five bytes take three fills, the last one short.
    const std::string data = Pattern(CGxFile::kBufferSize * 2 + 5);
    WriteWholeFile(dir.File("big"), data);
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(dir.File("big"), kReaderFlags));
    ASSERT_EQ(f.BeginBuffering(false), 1);
    std::string got;
    // GetByte returns an int from 0 to 255, so the byte 0xFF is not mistaken for the end, which is
    // -1.
    for (int b = f.GetByte(); b >= 0; b = f.GetByte())
        got.push_back(static_cast<char>(b));
    EXPECT_EQ(got, data);
    EXPECT_EQ(f.GetByte(), -1) << "the end stays the end";
    EXPECT_EQ(f.GetLastFileError(), FILEERR_NONE);
}

TEST(CGxFile, FlushAfterPartialReadGivesTheUnreadBytesBack)
{
    TempDir dir;
    WriteWholeFile(dir.File("f"), Pattern(100));
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(dir.File("f"), kReaderFlags));
    ASSERT_EQ(f.BeginBuffering(false), 1);
    for (int i = 0; i < 10; ++i)
        f.GetByte();
    EXPECT_EQ(f.Position(), 100) << "the buffer took the whole file";
    // Ten of the 100 bytes were handed out, so the flush moves the file back by the 90 unread
    // ones.
    EXPECT_EQ(f.FlushBuffer(), 1);
    EXPECT_EQ(f.Position(), 10);
    EXPECT_EQ(f.GetByte(), static_cast<uint8_t>(Pattern(100)[10])) << "the buffer refills from there";
    EXPECT_EQ(f.EndBuffering(), 1);
    // The refill ran to the end of the file again. Ending the buffer gives back all but the one
    // byte taken, which leaves 10 + 1.
    EXPECT_EQ(f.Position(), 11);
}

TEST(CGxFile, BufferedWritesGoOutWhenTheByteAfterAFullBufferArrives)
{
    TempDir dir;
    const std::string path = dir.File("out");
    const std::string data = Pattern(CGxFile::kBufferSize + 1);
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(path, kWriterFlags));
    ASSERT_EQ(f.BeginBuffering(true), 1);
    for (uint32_t i = 0; i < CGxFile::kBufferSize; ++i) {
        ASSERT_EQ(f.PutByte(static_cast<uint8_t>(data[i])), 1);
    }
    EXPECT_EQ(LengthOnDisk(path), 0u) << "131072 bytes still fit in the buffer";
    // PutByte writes the full buffer out before it stores the new byte, so this byte stays in
    // memory until EndBuffering.
    ASSERT_EQ(f.PutByte(static_cast<uint8_t>(data.back())), 1);
    EXPECT_EQ(LengthOnDisk(path), CGxFile::kBufferSize) << "the 131073rd byte wrote the buffer out";
    EXPECT_EQ(f.EndBuffering(), 1);
    f.Close();
    EXPECT_EQ(ReadWholeFile(path), data);
}

TEST(CGxFile, SecondBeginBufferingFailsAndKeepsTheFirstBuffer)
{
    TempDir dir;
    const std::string path = dir.File("out");
    CGxFile f;
    ASSERT_TRUE(f.OpenFile(path, kWriterFlags));
    ASSERT_EQ(f.BeginBuffering(true), 1);
    f.PutByte('x');
    f.PutByte('y');
    // The refused call asks for the other direction, and must neither drop the pending "xy" nor
    // turn the buffer around.
    EXPECT_EQ(f.BeginBuffering(false), 0);
    EXPECT_EQ(f.PutByte('z'), 1) << "still the first, writing buffer";
    EXPECT_EQ(f.EndBuffering(), 1);
    EXPECT_EQ(f.BeginBuffering(true), 1) << "a new buffer after the old one ended";
    EXPECT_EQ(f.EndBuffering(), 1);
    f.Close();
    EXPECT_EQ(ReadWholeFile(path), "xyz");
}

TEST(CGxFile, ShortReadsAreJoinedUntilTheEnd)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    CGxFile f;
    // Opening through /proc gives CGxFile a read end of its own, so the original descriptor can be
    // closed right away.
    ASSERT_TRUE(f.OpenFile("/proc/self/fd/" + std::to_string(fds[0]), CGxFile::modeRead));
    ::close(fds[0]);
    // The pause makes the first read return only "abc". ReadBytes was asked for 16 bytes and has
    // to read on until the end, which a pipe reports only once its last write end is closed.
    std::thread late([w = fds[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        [[maybe_unused]] auto n = ::write(w, "def", 3);
        ::close(w);
    });
    char buf[16] = {};
    EXPECT_EQ(f.ReadBytes(buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), "abcdef");
    late.join();
}
