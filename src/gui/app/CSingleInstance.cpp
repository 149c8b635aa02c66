#include "CSingleInstance.h"

#include <QDir>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr int kConnectTimeoutMs = 2000;

// The owner of a file, or -1 when it cannot be read.
long long OwnerOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_uid);
}

} // namespace

CSingleInstance::CSingleInstance(QString lockPath, QString serverName, QObject *parent)
    : QObject(parent), m_strLockPath(std::move(lockPath)), m_strServerName(std::move(serverName))
{
}

CSingleInstance::~CSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString CSingleInstance::DefaultLockPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("NUBO 3.0.lock"));
}

QString CSingleInstance::DefaultServerName()
{
    return QStringLiteral("NUBO 3.0-%1").arg(static_cast<qulonglong>(::getuid()));
}

CSingleInstance::Outcome CSingleInstance::Acquire()
{
    m_lock = std::make_unique<QLockFile>(m_strLockPath);
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const long long owner = OwnerOf(m_strLockPath);
        m_lock.reset();
        if (owner >= 0 && owner != static_cast<long long>(::getuid()))
            return OtherUser;
        AskFirstToActivate();
        return AlreadyRunning;
    }
    // Every user may see that a copy runs; nobody else may take the lock away.
    QFile::setPermissions(m_strLockPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_strServerName);
    if (m_server->listen(m_strServerName))
        connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return First;
}

void CSingleInstance::ReadRequest(QLocalSocket *socket)
{
    // Only the one short request is understood; anything else is dropped.
    const QByteArray request = socket->read(64);
    if (request.startsWith(QByteArray(kActivate).trimmed()))
        emit activationRequested();
    socket->disconnectFromServer();
}

bool CSingleInstance::AskFirstToActivate() const
{
    QLocalSocket socket;
    socket.connectToServer(m_strServerName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { ReadRequest(socket); });
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

} // namespace nubo
