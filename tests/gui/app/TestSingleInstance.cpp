// The single instance: its socket lives in a folder only its user can enter, a second start of the
// same user brings the first copy forward, anything but that one request is ignored, and the lock
// ends with the copy that holds it, however that copy ends.

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CSingleInstance.h"

using namespace nubo;

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void theSocketFolderIsPrivate();
    void onlyTheActivateRequestBringsTheFirstCopyForward();
    void aFolderOthersCanEnterIsNotUsed();
    void aKilledCopyLeavesNoLockBehind();

private:
    // The socket's name, of this run only (the fallback folder is shared by the user's runs).
    static QString Name() { return QStringLiteral("nubo-test-%1").arg(QCoreApplication::applicationPid()); }
    // Connects to the socket at socketPath and sends bytes; false when nobody listens.
    bool Send(const QString &socketPath, const QByteArray &bytes);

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

bool TestSingleInstance::Send(const QString &socketPath, const QByteArray &bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                      ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    ::close(fd);
    return sent;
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

void TestSingleInstance::onlyTheActivateRequestBringsTheFirstCopyForward()
{
    CSingleInstance first(m_strLock, Name());
    QCOMPARE(first.Acquire(), CSingleInstance::First);
    QSignalSpy activated(&first, &CSingleInstance::activationRequested);
    const QString socket = m_runtime->filePath(Name());

    for (const QByteArray &stranger : {QByteArray("hello\n"), QByteArray(), QByteArray(200, 'a')})
        QVERIFY(stranger.isEmpty() || Send(socket, stranger));
    QTest::qWait(100);
    QCOMPARE(activated.count(), 0);

    CSingleInstance second(m_strLock, Name());
    QCOMPARE(second.Acquire(), CSingleInstance::AlreadyRunning);
    QTRY_COMPARE(activated.count(), 1);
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
    char outcome = 0;
    QCOMPARE(::read(ready[0], &outcome, 1), ssize_t(1));
    QCOMPARE(outcome, 'F');
    CSingleInstance whileItRuns(m_strLock, Name());
    QCOMPARE(whileItRuns.Acquire(), CSingleInstance::AlreadyRunning);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    CSingleInstance afterwards(m_strLock, Name());
    QCOMPARE(afterwards.Acquire(), CSingleInstance::First);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
