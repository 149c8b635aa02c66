#pragma once

// Makes sure that only one copy of the program runs, deciding by who holds a lock now, never by who
// owns a file. A lock of the user's own, in a folder only that user can enter, tells whether a copy of
// this user runs; a second start of the same user then asks that copy, through a local socket in the
// same folder, to bring its window to the front (and to open its document), and ends once that copy
// has answered that it took the request. A lock shared by every user, whose holder records its user id
// in the locked file, tells whether a copy of another user runs. A start that finds a copy running
// which does not take its request (another user's, or this user's in another session) is told so, and
// never ends quietly. The system drops both locks when a copy ends, however it ends, so a file left
// behind never keeps a start out.
//
// The private folder is the session's runtime folder when that is the user's own with mode 0700, or
// else a folder of the same kind in the temporary folder ("nubo-<uid>", or "nubo-<uid>-XXXXXX" when
// that name is taken by a folder that is not private).
//
// The socket understands two requests from a copy of the same user, each sent whole on its own
// connection, after which the sender shuts its sending side: "activate\n", and "open\n" followed by the
// absolute path of a document in the system's file name encoding. Either may come after a line
// "token " followed by the activation token the desktop gave the second start (XDG_ACTIVATION_TOKEN),
// with which the running copy may come to the front where the desktop decides that (Wayland); a
// request without that line means the same as before. The copy answers "ok\n" when it takes
// the request, and carries it out only when that answer reached the sender; a sender that gives up
// waiting shuts its receiving side first. Anything else, a request longer than a path can be, or a
// connection that stays silent too long is dropped without an answer.

#include <QByteArray>
#include <QHash>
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
        AlreadyRunning, // a copy of the same user runs and took the request to come to the front
        OtherUser,      // a copy runs that took no request: another user's, or one this start cannot reach
    };

    // lockPath: the lock file shared by all users; serverName: the name of the user's own socket, which
    // with ".lock" appended also names the user's own lock.
    CSingleInstance(QString lockPath, QString serverName, QObject *parent = nullptr);
    ~CSingleInstance() override;

    // documentPath: a document this start was asked to open; when a copy of the same user runs, it is
    // handed to that copy (a relative path made absolute here first). AlreadyRunning only when that
    // copy has taken it.
    Outcome Acquire(const QString &documentPath = QString());

    // The default lock file and server name of the program.
    static QString DefaultLockPath();
    static QString DefaultServerName();

signals:
    // A second start asked this copy to come to the front, and to open documentPath unless it is empty;
    // activationToken: the token that start was given by the desktop to bring a window forward, or empty.
    void activationRequested(const QString &documentPath, const QByteArray &activationToken);

private:
    enum class OwnLock { Taken, Held, Missing };

    OwnLock TakeOwnLock();
    void ReleaseOwnLock();
    QString SocketPath() const;
    void Listen();
    void OnNewConnection();
    void ReadRequest(QSocketNotifier *notifier);
    void CloseConnection(QSocketNotifier *notifier);
    // True for a well-formed request; documentPath is then its document (empty for "activate") and
    // token its activation token (empty without one).
    static bool ParseRequest(QByteArray request, QString &documentPath, QByteArray &token);
    // Tells the sender on fd that its request was taken; false when the sender no longer listens.
    static bool Answer(int fd);
    // True when the running copy answered that it took the request.
    bool AskFirstToActivate(const QString &documentPath) const;

    QString m_strLockPath;
    QString m_strServerName;
    QString m_strFolder; // the private folder of the socket and the user's own lock; empty = none
    std::unique_ptr<CSharedInstanceLock> m_pSharedLock;
    int m_nOwnLockFd = -1;
    int m_nServerFd = -1;
    QString m_strSocketPath; // the socket this copy listens on; removed when it ends
    QSocketNotifier *m_pServerNotifier = nullptr;
    QHash<QSocketNotifier *, QByteArray> m_requests; // what each open connection has sent so far
};

} // namespace nubo
