#include "CSingleInstance.h"

#include "CSharedInstanceLock.h"
#include "WindowActivation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kOpen[] = "open\n";
// The line before either that carries the desktop's activation token.
constexpr char kToken[] = "token ";
// The longest token taken (the desktops' tokens are far shorter).
constexpr qsizetype kMaxTokenLength = 512;
// The longest open request: one with a path of the longest length the system allows.
constexpr qsizetype kMaxOpenLength = qsizetype(sizeof kOpen - 1) + PATH_MAX;
// The longest request: the token line and the longest open request.
constexpr qsizetype kMaxRequestLength = qsizetype(sizeof kToken - 1) + kMaxTokenLength + 1 + kMaxOpenLength;
// How long a connection may take to send its request.
constexpr int kRequestTimeoutMs = 5000;
// The running copy's answer to a request it has taken.
constexpr char kTaken[] = "ok\n";
// How long a second start waits for that answer (the running copy answers from its event loop, which
// a long piece of work keeps busy).
constexpr int kAnswerTimeoutMs = 15000;

// True when path is a real folder (not a link) of this user with mode 0700: nobody else may enter it
// or put anything into it.
bool IsPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 07777) == 0700;
}

// The user's own folder in the temporary folder. Another user may have made a folder of that name
// first, or the user's own may have been opened up: then the first folder of the form
// "nubo-<uid>-XXXXXX" that is still private is taken, or a new one is made, so that a second start
// of the user finds the same folder whenever one copy runs. Empty when none can be had.
QString FallbackFolder()
{
    const QDir temp(QDir::tempPath());
    const QString base = QStringLiteral("nubo-%1").arg(qulonglong(::getuid()));
    const QByteArray own = QFile::encodeName(temp.filePath(base));
    if ((::mkdir(own.constData(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(own))
        return QFile::decodeName(own);
    // Only this user (or the system's administrator) can make a folder this user owns.
    const QStringList others =
        temp.entryList({base + QStringLiteral("-??????")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : others) {
        const QByteArray path = QFile::encodeName(temp.filePath(name));
        if (IsPrivateFolder(path))
            return QFile::decodeName(path);
    }
    QByteArray pattern = own + "-XXXXXX";
    if (!::mkdtemp(pattern.data()) || !IsPrivateFolder(pattern))
        return {};
    return QFile::decodeName(pattern);
}

// The user's private folder for the socket: the session's runtime folder, or else a folder of the
// user's own in the temporary folder. Empty when neither can be had safely.
QString PrivateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    return FallbackFolder();
}

// True for a token that can be handed on in the token line: printable characters without spaces.
bool IsWellFormedToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return false;
    return std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Fills a socket address; false when the path does not fit.
bool MakeAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// True when the other end of a connection runs as this user.
bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// Sends all of bytes; false when the connection fails first. (send, not write: a copy that closed the
// connection must not end this start with a broken-pipe signal.)
bool SendAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += qsizetype(n);
    }
    return true;
}

// Waits for the running copy's answer that it has taken the request. When none comes in time, the
// receiving side is shut first, so that the copy cannot take the request any more, and an answer that
// came meanwhile still counts.
bool AwaitAnswer(int fd)
{
    pollfd wait{fd, POLLIN, 0};
    QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (::poll(&wait, 1, int(deadline.remainingTime())) < 0 && errno == EINTR) {
    }
    if (!(wait.revents & POLLIN))
        ::shutdown(fd, SHUT_RD);
    char answer[sizeof kTaken];
    ssize_t n = 0;
    do {
        n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof kTaken - 1) && std::memcmp(answer, kTaken, sizeof kTaken - 1) == 0;
}

} // namespace

CSingleInstance::CSingleInstance(QString lockPath, QString serverName, QObject *parent)
    : QObject(parent), m_strLockPath(std::move(lockPath)), m_strServerName(std::move(serverName)),
      m_pSharedLock(std::make_unique<CSharedInstanceLock>(QFile::encodeName(m_strLockPath).toStdString()))
{
}

CSingleInstance::~CSingleInstance()
{
    delete m_pServerNotifier;
    for (auto it = m_requests.cbegin(); it != m_requests.cend(); ++it) {
        ::close(int(it.key()->socket()));
        delete it.key();
    }
    if (m_nServerFd >= 0) {
        ::close(m_nServerFd);
        ::unlink(QFile::encodeName(m_strSocketPath).constData());
    }
    m_pSharedLock.reset();
    ReleaseOwnLock();
}

void CSingleInstance::ReleaseOwnLock()
{
    if (m_nOwnLockFd >= 0)
        ::close(m_nOwnLockFd); // releases the lock; the empty file stays for the next copy to lock
    m_nOwnLockFd = -1;
}

QString CSingleInstance::DefaultLockPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("NUBO 3.0.lock"));
}

QString CSingleInstance::DefaultServerName()
{
    return QStringLiteral("NUBO 3.0-%1").arg(static_cast<qulonglong>(::getuid()));
}

QString CSingleInstance::SocketPath() const
{
    // A name with a folder part could leave the private folder.
    if (m_strServerName.isEmpty() || m_strServerName.contains(QLatin1Char('/')) || m_strFolder.isEmpty())
        return {};
    return m_strFolder + QLatin1Char('/') + m_strServerName;
}

CSingleInstance::OwnLock CSingleInstance::TakeOwnLock()
{
    const QString socket = SocketPath();
    if (socket.isEmpty())
        return OwnLock::Missing;
    const int fd = ::open(QFile::encodeName(socket + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return OwnLock::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OwnLock::Missing;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? OwnLock::Held : OwnLock::Missing;
    }
    m_nOwnLockFd = fd;
    return OwnLock::Taken;
}

CSingleInstance::Outcome CSingleInstance::Acquire(const QString &documentPath)
{
    // Chosen once: a folder made here for want of a usable one must be the one listened in.
    m_strFolder = PrivateFolder();
    // A copy of this user holds the user's own lock: only this user can enter the folder it lies in.
    // This start ends quietly only when that copy has taken the request.
    if (TakeOwnLock() == OwnLock::Held)
        return AskFirstToActivate(documentPath) ? AlreadyRunning : OtherUser;
    switch (m_pSharedLock->Take()) {
    case CSharedInstanceLock::Taken:
    case CSharedInstanceLock::Unusable: // a file nobody can lock never keeps a start out
        break;
    case CSharedInstanceLock::Held:
        ReleaseOwnLock();
        // A copy of this user without a lock of its own here may still listen here; one in another
        // session (another runtime folder) cannot be reached, and another user's copy is never asked.
        if (m_pSharedLock->Holder() == static_cast<long long>(::getuid()) && AskFirstToActivate(documentPath))
            return AlreadyRunning;
        return OtherUser;
    }
    // Without the socket this copy still runs; a second start just cannot bring it to the front.
    Listen();
    return First;
}

void CSingleInstance::Listen()
{
    const QString path = SocketPath();
    sockaddr_un address{};
    if (path.isEmpty() || !MakeAddress(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // A socket left by a copy that ended without cleaning up (the locks say no copy of this user runs).
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    m_nServerFd = fd;
    m_strSocketPath = path;
    m_pServerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pServerNotifier, &QSocketNotifier::activated, this, &CSingleInstance::OnNewConnection);
}

void CSingleInstance::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_nServerFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_requests.insert(notifier, QByteArray());
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier]() { ReadRequest(notifier); });
        QTimer::singleShot(kRequestTimeoutMs, notifier, [this, notifier]() { CloseConnection(notifier); });
    }
}

void CSingleInstance::ReadRequest(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest has not arrived yet
        if (n > 0) {
            QByteArray &received = m_requests[notifier];
            if (received.size() + n > kMaxRequestLength) {
                CloseConnection(notifier);
                return;
            }
            received.append(chunk, qsizetype(n));
            continue;
        }
        // The sender has stopped sending: the request is complete (or broken, on an error). It is
        // carried out only when the sender has received the answer that it was taken.
        QString document;
        QByteArray token;
        const bool taken = n == 0 && ParseRequest(m_requests.value(notifier), document, token) && Answer(fd);
        CloseConnection(notifier);
        if (taken)
            emit activationRequested(document, token);
        return;
    }
}

void CSingleInstance::CloseConnection(QSocketNotifier *notifier)
{
    if (!m_requests.remove(notifier))
        return;
    notifier->setEnabled(false);
    ::close(int(notifier->socket()));
    notifier->deleteLater();
}

bool CSingleInstance::ParseRequest(QByteArray request, QString &documentPath, QByteArray &token)
{
    documentPath.clear();
    token.clear();
    if (request.startsWith(kToken)) {
        const qsizetype end = request.indexOf('\n');
        const QByteArray given =
            request.mid(qsizetype(sizeof kToken - 1), end - qsizetype(sizeof kToken - 1));
        if (end < 0 || !IsWellFormedToken(given))
            return false;
        token = given;
        request.remove(0, end + 1);
    }
    if (request == kActivate)
        return true;
    if (!request.startsWith(kOpen) || request.size() > kMaxOpenLength)
        return false;
    const QByteArray path = request.mid(qsizetype(sizeof kOpen - 1));
    // Only a whole absolute path is taken; a name with a zero byte in it names no file.
    if (!path.startsWith('/') || path.contains('\0'))
        return false;
    documentPath = QFile::decodeName(path);
    return true;
}

bool CSingleInstance::Answer(int fd)
{
    // A sender that gave up waiting has shut its receiving side: the answer then fails, and the
    // request is dropped, as that start has already said.
    return ::send(fd, kTaken, sizeof kTaken - 1, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(sizeof kTaken - 1);
}

bool CSingleInstance::AskFirstToActivate(const QString &documentPath) const
{
    const QString path = SocketPath();
    sockaddr_un address{};
    if (path.isEmpty() || !MakeAddress(path, address))
        return false;
    QByteArray request(kActivate);
    if (!documentPath.isEmpty()) {
        // The running copy has another current folder: the path is made absolute here.
        const QByteArray document = QFile::encodeName(QFileInfo(documentPath).absoluteFilePath());
        if (document.size() + qsizetype(sizeof kOpen - 1) > kMaxOpenLength)
            return false; // a path no file can have is never handed on as a bare activation
        request = kOpen + document;
    }
    // The token the desktop gave this start lets the running copy come to the front in its place. A
    // token that cannot be handed on is left out: the request still opens the document.
    const QByteArray token = qgetenv(kActivationTokenVariable);
    if (IsWellFormedToken(token))
        request.prepend(kToken + token + '\n');
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool taken = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                       PeerIsThisUser(fd) && SendAll(fd, request) && ::shutdown(fd, SHUT_WR) == 0 &&
                       AwaitAnswer(fd);
    ::close(fd);
    return taken;
}

} // namespace nubo
