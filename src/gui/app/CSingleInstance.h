#pragma once

// Makes sure that only one copy of the program runs. A lock file shared by every user tells whether a
// copy runs at all; a local server of the user's own tells a second start of the same user where the
// first copy is, so that it can bring that copy's window to the front and end.

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace nubo {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum Outcome {
        First,          // no other copy runs: this one goes on
        AlreadyRunning, // a copy of the same user runs (it was asked to come to the front)
        OtherUser,      // a copy of another user holds the lock
    };

    // lockPath: the lock file shared by all users; serverName: the user's own server name.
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
    void OnNewConnection();
    void ReadRequest(QLocalSocket *socket);
    bool AskFirstToActivate() const;

    QString m_strLockPath;
    QString m_strServerName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace nubo
