#pragma once

// Makes sure that only one copy of the program runs. A lock on a file shared by every user tells
// whether a copy runs at all (the system drops the lock when the copy ends, however it ends); a local socket
// of the user's own, in a folder only that user can enter, tells a second start of the same user where the
// first copy is, so that it can bring that copy's window to the front and end.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace nubo {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum Outcome {
        First,          // no other copy runs: this one goes on
        AlreadyRunning, // a copy of the same user runs (it was asked to come to the front)
        OtherUser,      // a copy of another user holds the lock
    };

    // lockPath: the lock file shared by all users; serverName: the name of the user's own socket.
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
    bool TryLock();
    QString SocketPath() const;
    void Listen();
    void OnNewConnection();
    void ReadRequest(QSocketNotifier *notifier);
    bool AskFirstToActivate() const;

    QString m_strLockPath;
    QString m_strServerName;
    int m_nLockFd = -1;
    int m_nServerFd = -1;
    QString m_strSocketPath; // the socket this copy listens on; removed when it ends
    QSocketNotifier *m_pServerNotifier = nullptr;
};

} // namespace nubo
