#include "CSingleInstance.h"

#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr char kActivate[] = "activate\n";

// The owner of a file, or -1 when it cannot be read.
long long OwnerOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_uid);
}

// True when path is a real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The user's private folder for the socket: the session's runtime folder, or else a folder of the
// user's own in the temporary folder. Empty when neither can be had safely.
QString PrivateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("nubo-%1").arg(qulonglong(::getuid())));
    const QByteArray encoded = QFile::encodeName(own);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(encoded) ? own : QString();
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

} // namespace

CSingleInstance::CSingleInstance(QString lockPath, QString serverName, QObject *parent)
    : QObject(parent), m_strLockPath(std::move(lockPath)), m_strServerName(std::move(serverName))
{
}

CSingleInstance::~CSingleInstance()
{
    delete m_pServerNotifier;
    if (m_nServerFd >= 0) {
        ::close(m_nServerFd);
        ::unlink(QFile::encodeName(m_strSocketPath).constData());
    }
    if (m_nLockFd >= 0)
        ::close(m_nLockFd); // releases the lock; the empty file stays for the next copy to lock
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
    if (m_strServerName.isEmpty() || m_strServerName.contains(QLatin1Char('/')))
        return {};
    const QString folder = PrivateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + m_strServerName;
}

bool CSingleInstance::TryLock()
{
    // The lock needs no write access, so a lock file another user made still serves. A link put in its
    // place is not followed, and only a plain file serves (opening never waits, even on a pipe).
    const int fd = ::open(QFile::encodeName(m_strLockPath).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Every user may see that a copy runs (a failure here changes nothing about the lock).
    if (st.st_uid == ::getuid()) {
        [[maybe_unused]] const int modeSet = ::fchmod(fd, 0644);
    }
    m_nLockFd = fd;
    return true;
}

CSingleInstance::Outcome CSingleInstance::Acquire()
{
    if (!TryLock()) {
        const long long owner = OwnerOf(m_strLockPath);
        if (owner >= 0 && owner != static_cast<long long>(::getuid()))
            return OtherUser;
        AskFirstToActivate();
        return AlreadyRunning;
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
    // A socket left by a copy that ended without cleaning up (the lock says no copy runs now).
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
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier]() { ReadRequest(notifier); });
    }
}

void CSingleInstance::ReadRequest(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    char request[64];
    const ssize_t n = ::recv(fd, request, sizeof request, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return; // nothing there yet
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(fd);
    // Only the one short request is understood; anything else is dropped.
    const std::string_view expected(kActivate, sizeof kActivate - 2); // without the line end
    if (n > 0 && std::string_view(request, size_t(n)).substr(0, expected.size()) == expected)
        emit activationRequested();
}

bool CSingleInstance::AskFirstToActivate() const
{
    const QString path = SocketPath();
    sockaddr_un address{};
    if (path.isEmpty() || !MakeAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool sent =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::send(fd, kActivate, sizeof kActivate - 1, MSG_NOSIGNAL) == ssize_t(sizeof kActivate - 1);
    ::close(fd);
    return sent;
}

} // namespace nubo
