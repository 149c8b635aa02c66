#pragma once

// Makes sure that only one copy of the program runs, deciding by who holds a lock now, never by who
// owns a file. A lock of the user's own, in a folder only that user can enter, tells whether a copy of
// this user runs; a second start of the same user then asks that copy, through a local socket in the
// same folder, to bring its window to the front, and ends. A lock shared by every user, whose holder
// records its user id in the locked file, tells whether a copy of another user runs. The system drops
// both locks when a copy ends, however it ends, so a file left behind never keeps a start out.

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace nubo {

class CSharedInstanceLock;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum Outcome {
        First,          // no other copy runs: this one goes on
        AlreadyRunning, // a copy of the same user runs (it was asked to come to the front)
        OtherUser,      // a copy of another user runs
    };

    // lockPath: the lock file shared by all users; serverName: the name of the user's own socket, which
    // with ".lock" appended also names the user's own lock.
    CSingleInstance(QString lockPath, QString serverName, QObject *parent = nullptr);
    ~CSingleInstance() override;

    Outcome Acquire();

    // The default lock file and server name of the program.
    static QString DefaultLockPath();
    static QString DefaultServerName();

signals:
    // A second start asked this copy to come to the front.
    void activationRequested();

private:
    enum class OwnLock { Taken, Held, Missing };

    OwnLock TakeOwnLock();
    void ReleaseOwnLock();
    QString SocketPath() const;
    void Listen();
    void OnNewConnection();
    void ReadRequest(QSocketNotifier *notifier);
    bool AskFirstToActivate() const;

    QString m_strLockPath;
    QString m_strServerName;
    std::unique_ptr<CSharedInstanceLock> m_pSharedLock;
    int m_nOwnLockFd = -1;
    int m_nServerFd = -1;
    QString m_strSocketPath; // the socket this copy listens on; removed when it ends
    QSocketNotifier *m_pServerNotifier = nullptr;
};

} // namespace nubo
