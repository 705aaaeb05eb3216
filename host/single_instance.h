#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class InstanceLock;
class InstancePipeServer;
class QWinEventNotifier;

// One running copy per user session: a second copy would open a second realtime connection, ring twice
// and could validate an order twice. The first copy holds a lock file and listens on a local socket,
// both in a private folder of the user's (the runtime folder, else a folder of its own that only the
// user may enter); a later copy asks it to show its window and leaves. A lock left behind by a killed
// copy is recognised as stale (its process is gone) and taken over. The running copy answers one
// request per connection and drops a connection that stays silent. A later copy may also ask the
// running one to quit (the installer does, before it replaces or removes the program's files). On Windows
// the lock is a mutex of the user's (win/instance_lock.h) and the channel a named pipe per user and logon
// session (win/instance_pipe.h).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        // This copy runs: it holds the lock and answers later copies.
        First,
        // A running copy showed its window; this one should end (exit code 0).
        HandedOver,
        // A copy holds the lock but never answered; this one should end.
        Unanswered,
        // No private folder can hold the lock: this copy runs, but cannot keep a second one out.
        Unguarded,
    };

    // What a request to quit found.
    enum class QuitOutcome {
        // No copy was running.
        NoneRan,
        // A copy with its window shown (or minimised) has ended.
        EndedShown,
        // A copy whose window was hidden in the tray has ended.
        EndedHidden,
        // A copy still runs: it did not take the request, or did not end in time.
        StillRunning,
    };

    // The lock and the socket are named after `key`, in the first of `folders` that is private to the
    // user (made when missing): a folder of this user's, not a link, that nobody else may enter, with room
    // for the socket's path.
    explicit SingleInstance(QString key = defaultKey(), const QStringList &folders = defaultFolders(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();
    // $XDG_RUNTIME_DIR, then a folder of the program's in the user's cache folder, then one in the
    // temporary folder named after the user's id.
    static QStringList defaultFolders();

    // Takes the lock, or hands over to the copy that holds it. Waits up to `patience` for a copy that is
    // still starting to answer.
    Role claim(std::chrono::milliseconds patience = std::chrono::seconds(10));

    // Asks the running copy of this user to quit as the tray menu's "Quitter" does, and waits up to
    // `patience` until it has ended. An installer starts the new version again as the copy was.
    QuitOutcome quitRunningCopy(std::chrono::milliseconds patience = std::chrono::seconds(30));

    // Tells whether this copy's window is hidden in the tray; a copy asked to quit says so in its answer.
    void setWindowHiddenQuery(std::function<bool()> isWindowHidden) { m_isWindowHidden = std::move(isWindowHidden); }

#ifndef Q_OS_WIN
    // The private folder chosen, or empty when none is usable.
    QString folder() const { return m_folder; }

    QString lockPath() const;
#endif
    QString serverName() const;

    // The request a later copy sends, and the answer it waits for.
    static constexpr QByteArrayView kShowRequest = "show\n";
    static constexpr QByteArrayView kQuitRequest = "quit\n";
    static constexpr QByteArrayView kShownReply = "ok\n";
    // The answer of a copy whose window is hidden in the tray.
    static constexpr QByteArrayView kHiddenReply = "hidden\n";

Q_SIGNALS:
    // A later copy asked for the window.
    void showRequested();
    // A later copy asked this one to end.
    void quitRequested();

private:
    // The answer this copy gives now.
    QByteArrayView currentReply() const { return m_isWindowHidden && m_isWindowHidden() ? kHiddenReply : kShownReply; }

    // Signals a request that was answered; false for anything else.
    bool takeRequest(QByteArrayView request)
    {
        if (request == kShowRequest)
            Q_EMIT showRequested();
        else if (request == kQuitRequest)
            Q_EMIT quitRequested();
        else
            return false;
        return true;
    }

    // Takes the lock: the role this copy runs in, or none while another copy holds it.
    std::optional<Role> takeLock();
    // Asks the copy that holds the lock to show its window; true when it did.
    bool askToShow() const;

#ifdef Q_OS_WIN
    // win/single_instance_win.cpp
    void openChannel();
    // Moves the exchange with a later copy on, without waiting.
    void servePipe();

    QString m_key;
    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<InstancePipeServer> m_pipe;
    std::unique_ptr<QWinEventNotifier> m_pipeEvent;
    QTimer m_pipeDeadline;
#else
    bool listen();
    // The running copy's answer, or empty when none came; `reached` is set once the request was sent.
    QByteArray askRunningCopy(QByteArrayView request, std::chrono::milliseconds timeout,
                              bool *reached = nullptr) const;
    void serve(QLocalSocket *socket);

    QString m_key;
    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
#endif
    std::function<bool()> m_isWindowHidden;
};
