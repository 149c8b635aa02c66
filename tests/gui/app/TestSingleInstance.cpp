// The single instance: its socket lives in a folder only its user can enter, a second start of the
// same user brings the first copy forward and hands it the document it was asked to open, and counts
// as handed over only when the first copy answered; anything but those requests is ignored, and the
// lock ends with the copy that holds it, however that copy ends.
// Whose copy runs is decided by who holds the locks now: a lock file left behind, whoever made it and
// whatever its mode, never keeps a start out.

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <grp.h>
#include <linux/sockios.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CSharedInstanceLock.h"
#include "app/CSingleInstance.h"
#include "app/WindowActivation.h"

using namespace nubo;

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void theSocketFolderIsPrivate();
    void onlyWellFormedRequestsReachTheFirstCopy();
    void theDesktopsActivationTokenTravelsWithTheRequest();
    void theTokenIsInTheEnvironmentOnlyWhileTheWindowIsActivated();
    void aFolderOthersCanEnterIsNotUsed();
    void aKilledCopyLeavesNoLockBehind();
    void anotherUsersCopyIsReportedWhoeverMadeTheLockFile();
    void aLockFileLeftBehindNeverKeepsAStartOut();
    void aRecordIsBelievedOnlyFromTheFilesOwner();

private:
    // How a copy in a child process ends once it has started.
    enum class Ending { Crashes, Holds };
    struct ChildCopy {
        pid_t pid = -1;
        int endFd = -1;
        char outcome = 0; // 'F' first, 'A' already running, 'O' other user, 'x' not started
    };
    // The shared lock file and the private runtime folders of the copies that run as other users.
    struct World {
        QTemporaryDir base;
        QString shared; // a sticky folder every user writes into, as the system's temporary folder
        QString lock;
        QString RuntimeOf(uid_t uid, const QString &tag = {}) const;
    };
    static bool MakeWorld(World &world);
    // Starts a copy as the given user with the given runtime folder, waits for its outcome.
    static ChildCopy StartCopy(const QString &lock, uid_t uid, const QString &runtime, Ending ending);
    // Tells a held copy to end (it ends without cleaning up, as a killed copy would) and waits for it.
    static void EndCopy(ChildCopy &copy);
    static char Letter(CSingleInstance::Outcome outcome);

    // The socket's name, of this run only (the fallback folder is shared by the user's runs).
    static QString Name() { return QStringLiteral("nubo-test-%1").arg(QCoreApplication::applicationPid()); }
    // Connects to the socket at socketPath, sends bytes and shuts the sending side; the connection,
    // open for the answer, or -1 when nobody listens.
    static int Send(const QString &socketPath, const QByteArray &bytes);
    // What the running copy answered on a connection once it has closed it.
    static QByteArray AnswerOn(int fd);
    // How much of what was sent on fd the running copy has not read yet.
    static int Unread(int fd);
    // A start on a thread of its own, while this thread's event loop lets the first copy answer.
    static CSingleInstance::Outcome StartAlongside(const QString &lock, const QString &document = {});

    std::unique_ptr<QTemporaryDir> m_runtime;
    QString m_strLock;
};

void TestSingleInstance::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_strLock = m_runtime->filePath(QStringLiteral("nubo.lock"));
}

int TestSingleInstance::Send(const QString &socketPath, const QByteArray &bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size() ||
        ::shutdown(fd, SHUT_WR) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray TestSingleInstance::AnswerOn(int fd)
{
    QByteArray answer;
    char chunk[64];
    // The running copy closes every connection once it has dealt with it.
    const QDeadlineTimer deadline(10000);
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            answer.append(chunk, qsizetype(n));
            continue;
        }
        const bool waiting = n < 0 && errno == EAGAIN;
        if (waiting && !deadline.hasExpired()) {
            QTest::qWait(5);
            continue;
        }
        if (waiting)
            answer = "<the connection stayed open>";
        break;
    }
    ::close(fd);
    return answer;
}

int TestSingleInstance::Unread(int fd)
{
    int bytes = -1;
    return ::ioctl(fd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

CSingleInstance::Outcome TestSingleInstance::StartAlongside(const QString &lock, const QString &document)
{
    auto outcome = std::async(std::launch::async, [lock, document]() {
        CSingleInstance start(lock, Name());
        return start.Acquire(document);
    });
    while (outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return outcome.get();
}

void TestSingleInstance::theSocketFolderIsPrivate()
{
    CSingleInstance first(m_strLock, Name());
    QCOMPARE(first.Acquire(), CSingleInstance::First);
    const QString socket = m_runtime->filePath(Name());
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(socket).constData(), &st) == 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // Names with a folder part never leave the private folder.
    CSingleInstance escaping(m_runtime->filePath(QStringLiteral("other.lock")), QStringLiteral("../escape"));
    QCOMPARE(escaping.Acquire(), CSingleInstance::First);
    QVERIFY(!QFile::exists(QFileInfo(m_runtime->path()).dir().filePath(QStringLiteral("escape"))));
}

void TestSingleInstance::onlyWellFormedRequestsReachTheFirstCopy()
{
    CSingleInstance first(m_strLock, Name());
    QCOMPARE(first.Acquire(), CSingleInstance::First);
    QSignalSpy activated(&first, &CSingleInstance::activationRequested);
    const QString socket = m_runtime->filePath(Name());

    const QByteArray strangers[] = {
        "hello\n",
        QByteArray(200, 'a'),
        "activate\nmore",
        "open\n",
        "open\nrelative.zvd",
        QByteArray("open\n/a\0b.zvd", 14),
        "open\n/" + QByteArray(PATH_MAX + 10, 'a'),
        "open /a.zvd",
    };
    // Each is closed without an answer.
    for (const QByteArray &stranger : strangers) {
        const int fd = Send(socket, stranger);
        QVERIFY(fd >= 0);
        QCOMPARE(AnswerOn(fd), QByteArray());
    }
    QCOMPARE(activated.count(), 0);

    // A request is taken only when its sender has stopped sending, however it was split up: once the
    // first copy has read the first part, it has not acted on it.
    const int split = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, QFile::encodeName(socket).constData());
    QVERIFY(::connect(split, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::send(split, "open\n/ä/", 9, MSG_NOSIGNAL) == 9);
    QTRY_COMPARE(Unread(split), 0);
    QCOMPARE(activated.count(), 0);
    QVERIFY(::send(split, "b.zvd", 5, MSG_NOSIGNAL) == 5);
    QVERIFY(::shutdown(split, SHUT_WR) == 0);
    QCOMPARE(AnswerOn(split), QByteArray("ok\n"));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.takeFirst().at(0).toString(), QStringLiteral("/ä/b.zvd"));

    // A request whose sender gave up waiting, and shut its receiving side, is not carried out.
    const int gaveUp = Send(socket, "activate\n");
    QVERIFY(gaveUp >= 0 && ::shutdown(gaveUp, SHUT_RD) == 0);
    QTRY_COMPARE(Unread(gaveUp), 0);
    ::close(gaveUp);
    QCOMPARE(activated.count(), 0);

    // A second start: without a document it only asks for the front; a relative document is made
    // absolute by the second start, whose current folder the first copy does not know.
    QCOMPARE(StartAlongside(m_strLock), CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.takeFirst().at(0).toString(), QString());
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_runtime->path()));
    const CSingleInstance::Outcome outcome = StartAlongside(m_strLock, QStringLiteral("その他 1.zvd"));
    QDir::setCurrent(here);
    QCOMPARE(outcome, CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.takeFirst().at(0).toString(), m_runtime->filePath(QStringLiteral("その他 1.zvd")));
}

void TestSingleInstance::theDesktopsActivationTokenTravelsWithTheRequest()
{
    CSingleInstance first(m_strLock, Name());
    QCOMPARE(first.Acquire(), CSingleInstance::First);
    QSignalSpy activated(&first, &CSingleInstance::activationRequested);
    const QString socket = m_runtime->filePath(Name());
    const auto guard = qScopeGuard([]() { qunsetenv(kActivationTokenVariable); });

    // A second start hands on the token the desktop gave it, with or without a document.
    qputenv(kActivationTokenVariable, "weston/42:abc-DEF_1");
    QCOMPARE(StartAlongside(m_strLock), CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().at(0).toString(), QString());
    QCOMPARE(activated.takeFirst().at(1).toByteArray(), QByteArray("weston/42:abc-DEF_1"));
    QCOMPARE(StartAlongside(m_strLock, QStringLiteral("/tmp/a b.zvd")), CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.first().at(0).toString(), QStringLiteral("/tmp/a b.zvd"));
    QCOMPARE(activated.takeFirst().at(1).toByteArray(), QByteArray("weston/42:abc-DEF_1"));
    // One that cannot be sent in a line is left out, and the document still goes over.
    qputenv(kActivationTokenVariable, "two words");
    QCOMPARE(StartAlongside(m_strLock, QStringLiteral("/tmp/c.zvd")), CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.first().at(0).toString(), QStringLiteral("/tmp/c.zvd"));
    QCOMPARE(activated.takeFirst().at(1).toByteArray(), QByteArray());
    qunsetenv(kActivationTokenVariable);
    QCOMPARE(StartAlongside(m_strLock), CSingleInstance::AlreadyRunning);
    QCOMPARE(activated.takeFirst().at(1).toByteArray(), QByteArray());

    // Requests without a token line stay as they were; a broken token line is dropped unanswered.
    const struct {
        QByteArray request;
        QByteArray answer;
        QByteArray token;
    } cases[] = {
        {"open\n/x.zvd", "ok\n", {}},
        {"token t1\nopen\n/x.zvd", "ok\n", "t1"},
        {"token t1\nactivate\n", "ok\n", "t1"},
        {"token t1\n", {}, {}},
        {"token \nactivate\n", {}, {}},
        {"token a b\nactivate\n", {}, {}},
        {"token t1activate\n", {}, {}},
        {"token t1\ntoken t2\nactivate\n", {}, {}},
        {"token " + QByteArray(513, 't') + "\nactivate\n", {}, {}},
        {"token t1\nopen\n/" + QByteArray(PATH_MAX + 10, 'a'), {}, {}},
    };
    for (const auto &c : cases) {
        const int fd = Send(socket, c.request);
        QVERIFY(fd >= 0);
        QCOMPARE(AnswerOn(fd), c.answer);
        QCOMPARE(activated.count(), c.answer.isEmpty() ? 0 : 1);
        if (!c.answer.isEmpty())
            QCOMPARE(activated.takeFirst().at(1).toByteArray(), c.token);
    }
}

void TestSingleInstance::theTokenIsInTheEnvironmentOnlyWhileTheWindowIsActivated()
{
    // Qt's Wayland plugin reads the token when a window asks to be activated.
    QByteArray seen = "<not activated>";
    ActivateWithToken("t-7", [&seen]() { seen = qgetenv(kActivationTokenVariable); });
    QCOMPARE(seen, QByteArray("t-7"));
    QVERIFY(!qEnvironmentVariableIsSet(kActivationTokenVariable));
    ActivateWithToken(QByteArray(), [&seen]() { seen = qgetenv(kActivationTokenVariable); });
    QCOMPARE(seen, QByteArray());
}

void TestSingleInstance::aFolderOthersCanEnterIsNotUsed()
{
    // Without a private runtime folder the user's own folder in the temporary folder is used instead.
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0755) == 0);
    CSingleInstance first(m_strLock, Name());
    QCOMPARE(first.Acquire(), CSingleInstance::First);
    QVERIFY(!QFile::exists(m_runtime->filePath(Name())));
}

void TestSingleInstance::aKilledCopyLeavesNoLockBehind()
{
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        CSingleInstance copy(m_strLock, QStringLiteral("nubo-child-%1").arg(::getpid()));
        const char outcome = copy.Acquire() == CSingleInstance::First ? 'F' : 'x';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &outcome, 1);
        ::pause();
        ::_exit(0);
    }
    auto kill = qScopeGuard([&]() {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    });
    char outcome = 0;
    QCOMPARE(::read(ready[0], &outcome, 1), ssize_t(1));
    QCOMPARE(outcome, 'F');
    // That copy listens under another name: it cannot be asked, and the start says so.
    CSingleInstance whileItRuns(m_strLock, Name());
    QCOMPARE(whileItRuns.Acquire(), CSingleInstance::OtherUser);

    kill.dismiss();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    CSingleInstance afterwards(m_strLock, Name());
    QCOMPARE(afterwards.Acquire(), CSingleInstance::First);
}

char TestSingleInstance::Letter(CSingleInstance::Outcome outcome)
{
    switch (outcome) {
    case CSingleInstance::First:
        return 'F';
    case CSingleInstance::AlreadyRunning:
        return 'A';
    case CSingleInstance::OtherUser:
        return 'O';
    }
    return '?';
}

QString TestSingleInstance::World::RuntimeOf(uid_t uid, const QString &tag) const
{
    const QString path = base.filePath(QStringLiteral("run-%1%2").arg(uid).arg(tag));
    const QByteArray encoded = QFile::encodeName(path);
    if (!QFile::exists(path) &&
        (::mkdir(encoded.constData(), 0700) != 0 || ::chown(encoded.constData(), uid, uid) != 0))
        return {};
    return path;
}

bool TestSingleInstance::MakeWorld(World &world)
{
    if (!world.base.isValid() || ::chmod(QFile::encodeName(world.base.path()).constData(), 0755) != 0)
        return false;
    world.shared = world.base.filePath(QStringLiteral("shared"));
    world.lock = world.shared + QStringLiteral("/nubo.lock");
    const QByteArray shared = QFile::encodeName(world.shared);
    return ::mkdir(shared.constData(), 0777) == 0 && ::chmod(shared.constData(), 01777) == 0;
}

TestSingleInstance::ChildCopy TestSingleInstance::StartCopy(const QString &lock, uid_t uid,
                                                            const QString &runtime, Ending ending)
{
    ChildCopy copy;
    int report[2];
    int end[2];
    if (::pipe(report) != 0 || ::pipe(end) != 0)
        return copy;
    copy.pid = ::fork();
    if (copy.pid == 0) {
        ::close(report[0]);
        ::close(end[1]);
        char outcome = 'x';
        const gid_t group = uid;
        if (uid == ::getuid() || (::setgroups(1, &group) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0)) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            // Never destroyed: the copy ends the way a killed one does, leaving its files behind.
            auto *instance = new CSingleInstance(lock, QStringLiteral("nubo-copy"));
            outcome = Letter(instance->Acquire());
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &outcome, 1);
        if (ending == Ending::Holds) {
            char done = 0;
            [[maybe_unused]] const ssize_t got = ::read(end[0], &done, 1);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(end[0]);
    if (copy.pid < 0 || ::read(report[0], &copy.outcome, 1) != 1)
        copy.outcome = 0;
    ::close(report[0]);
    copy.endFd = end[1];
    if (ending == Ending::Crashes)
        EndCopy(copy);
    return copy;
}

void TestSingleInstance::EndCopy(ChildCopy &copy)
{
    if (copy.endFd >= 0)
        ::close(copy.endFd);
    if (copy.pid > 0)
        ::waitpid(copy.pid, nullptr, 0);
    copy.endFd = -1;
    copy.pid = -1;
}

void TestSingleInstance::anotherUsersCopyIsReportedWhoeverMadeTheLockFile()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run copies as other users");
    constexpr uid_t kOther = 65534;
    const struct {
        const char *what;
        uid_t maker;     // whose copy made the lock file and ended
        uid_t runner;    // whose copy runs now
        bool ownRuntime; // the running copy of this user has another runtime folder
        char expected;
    } cases[] = {
        {"another user's copy holds the file this user made", 0, kOther, false, 'O'},
        {"another user's copy holds its own file", kOther, kOther, false, 'O'},
        // It cannot be asked from here, so the start says that a copy runs instead of ending quietly.
        {"a copy of this user started with another runtime folder", kOther, 0, true, 'O'},
    };
    for (const auto &c : cases) {
        World world;
        QVERIFY(MakeWorld(world));
        ChildCopy maker = StartCopy(world.lock, c.maker, world.RuntimeOf(c.maker), Ending::Holds);
        QCOMPARE(maker.outcome, 'F');
        EndCopy(maker);
        ChildCopy runner = StartCopy(
            world.lock, c.runner, world.RuntimeOf(c.runner, c.ownRuntime ? QStringLiteral("b") : QString()),
            Ending::Holds);
        QCOMPARE(runner.outcome, 'F');

        CSingleInstance start(world.lock, Name());
        const char outcome = Letter(start.Acquire());
        EndCopy(runner);
        QVERIFY2(outcome == c.expected, c.what);
    }
}

void TestSingleInstance::aLockFileLeftBehindNeverKeepsAStartOut()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run copies as other users");
    constexpr uid_t kOther = 65534;
    const struct {
        const char *what;
        uid_t maker;   // whose killed copy left the file (and its record) behind
        mode_t mode;   // the file's mode afterwards, as an older copy or another umask may leave it
        uid_t starter; // who starts now
        bool locked;   // the starter can lock the file, so that other users see its copy
    } cases[] = {
        {"another user's file", kOther, 0666, 0, true},
        {"another user's file only its owner may write", kOther, 0644, 0, true},
        {"another user's file only its owner may read", kOther, 0600, 0, true},
        {"root's file that still names root, to a user", 0, 0644, kOther, true},
        {"root's file only root may read, to a user", 0, 0600, kOther, false},
        {"the starter's own file", kOther, 0600, kOther, true},
    };
    for (const auto &c : cases) {
        World world;
        QVERIFY(MakeWorld(world));
        ChildCopy maker = StartCopy(world.lock, c.maker, world.RuntimeOf(c.maker), Ending::Crashes);
        QCOMPARE(maker.outcome, 'F');
        QVERIFY(::chmod(QFile::encodeName(world.lock).constData(), c.mode) == 0);

        ChildCopy starter =
            StartCopy(world.lock, c.starter, world.RuntimeOf(c.starter, QStringLiteral("s")), Ending::Holds);
        QVERIFY2(starter.outcome == 'F', c.what);
        // The new copy is the one a further start of another user now finds.
        const uid_t other = c.starter == 0 ? kOther : 0;
        ChildCopy later =
            StartCopy(world.lock, other, world.RuntimeOf(other, QStringLiteral("l")), Ending::Crashes);
        EndCopy(starter);
        QVERIFY2(later.outcome == (c.locked ? 'O' : 'F'), c.what);
    }
}

void TestSingleInstance::aRecordIsBelievedOnlyFromTheFilesOwner()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give the lock file to another user");
    // The record names this user and this running process; the file is made by the user named.
    const struct {
        const char *what;
        uid_t owner;
        long long holder;
    } cases[] = {
        {"the file's owner names itself", 0, 0},
        {"another user's file names this user", 65534, -1},
    };
    for (const auto &c : cases) {
        World world;
        QVERIFY(MakeWorld(world));
        const QByteArray path = QFile::encodeName(world.lock);
        const int held = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(held >= 0);
        const QByteArray record =
            QByteArray::number(::getuid()) + ' ' + QByteArray::number(::getpid()) + '\n';
        QVERIFY(::write(held, record.constData(), size_t(record.size())) == record.size());
        QVERIFY(::fchown(held, c.owner, c.owner) == 0 && ::flock(held, LOCK_EX) == 0);
        CSharedInstanceLock reader(path.toStdString());
        const CSharedInstanceLock::Result result = reader.Take();
        ::close(held);
        QVERIFY2(result == CSharedInstanceLock::Held, c.what);
        QVERIFY2(reader.Holder() == c.holder, c.what);
    }
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
