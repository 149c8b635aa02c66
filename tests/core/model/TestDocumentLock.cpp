#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "model/CDocumentLock.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

using Holder = CDocumentLock::Holder;

// The id of a process of this host that has ended.
int64_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Locks found beside a document, as this process sees them.
TEST(DocumentLock, TellsWhoHoldsADocument)
{
    const LockOwner self = CDocumentLock::Self();
    LockOwner otherHost = self;
    otherHost.host = "pc-2";
    LockOwner otherUser = self;
    otherUser.user = "someone-else";
    LockOwner liveHere = self;
    liveHere.pid = ::getppid();
    LockOwner gone = self;
    gone.pid = EndedProcess();
    struct Case {
        const char *what;
        std::string text;
        Holder holder;
    };
    const Case cases[] = {
        {"no lock", "", Holder::None},
        {"this process", CDocumentLock::Format(self), Holder::Self},
        {"another host", CDocumentLock::Format(otherHost), Holder::Other},
        {"another user", CDocumentLock::Format(otherUser), Holder::Other},
        {"a live process of this host", CDocumentLock::Format(liveHere), Holder::Other},
        {"a process of this host that is gone", CDocumentLock::Format(gone), Holder::Stale},
        {"damaged: no pid", "user=a\nhost=b\ntime=c\n", Holder::None},
        {"damaged: pid not a number", "user=a\nhost=b\npid=12x\n", Holder::None},
        {"damaged: control character", "user=a\x1b[2J\nhost=b\npid=12\n", Holder::None},
        {"damaged: binary garbage", std::string("\x00\xff\x01=\n", 5), Holder::None},
        {"damaged: too long", "user=" + std::string(5000, 'a') + "\nhost=b\npid=12\n", Holder::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string document = dir.File("a.zvd");
        if (!c.text.empty())
            WriteWholeFile(dir.File(".~lock.a.zvd#"), c.text);
        const std::optional<LockOwner> owner = CDocumentLock::ReadOwner(document);
        EXPECT_EQ(CDocumentLock::Classify(owner, self), c.holder);
        if (c.holder == Holder::Other) {
            EXPECT_EQ(CDocumentLock::Format(*owner), c.text);
        }
        // Only no lock, this process's own and a stale one may be replaced; every other lock file,
        // including one that does not read, is left exactly as it is.
        const bool replaceable = c.text.empty() || c.holder == Holder::Self || c.holder == Holder::Stale;
        EXPECT_EQ(CDocumentLock::HeldByOthers(document), !replaceable);
        CDocumentLock taking;
        EXPECT_EQ(taking.Take(document), replaceable);
        if (!replaceable) {
            EXPECT_EQ(ReadWholeFile(dir.File(".~lock.a.zvd#")), c.text);
        }
    }
}

TEST(DocumentLock, IsWrittenOnTakeAndRemovedOnlyWhileStillOurs)
{
    TempDir dir;
    const std::string document = dir.File("a.zvd");
    const std::string lock = dir.File(".~lock.a.zvd#");
    {
        CDocumentLock held;
        ASSERT_TRUE(held.Take(document));
        EXPECT_EQ(CDocumentLock::Classify(CDocumentLock::ReadOwner(document), CDocumentLock::Self()),
                  Holder::Self);
        EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(),
                  ".~lock.a.zvd#"); // no staging file left
    }
    EXPECT_FALSE(std::filesystem::exists(lock));

    // A lock another program wrote over ours meanwhile is theirs: it stays.
    CDocumentLock held;
    ASSERT_TRUE(held.Take(document));
    LockOwner other = CDocumentLock::Self();
    other.host = "pc-2";
    WriteWholeFile(lock, CDocumentLock::Format(other));
    held.Release();
    EXPECT_EQ(ReadWholeFile(lock), CDocumentLock::Format(other));
}

TEST(DocumentLock, FolderWithoutWriteAccessTakesNoLock)
{
    TempDir dir;
    const std::string readOnly = dir.File("shared");
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    // A read-only folder (which its owner's root account writes anyway) and a folder that takes no new
    // files from anybody.
    std::vector<std::string> folders = {"/proc/self"};
    if (::geteuid() != 0)
        folders.push_back(readOnly);
    for (const std::string &folder : folders) {
        SCOPED_TRACE(folder);
        CDocumentLock held;
        EXPECT_FALSE(held.Take(folder + "/a.zvd"));
        EXPECT_TRUE(held.Document().empty());
    }
    ::chmod(readOnly.c_str(), 0755);
}

} // namespace
} // namespace nubo
