#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// The program's log in a file that support can ask a merchant for: every message Qt lets through goes
// there too, one line each (time, level, then the line as the usual output shows it), besides where it
// went before. Nothing new is logged here: the lines are the program's own, which never hold a token, a
// password or a phone number. At kRotateBytes the file becomes "<name>.1", the older ones move up and only
// kKeptFiles of them stay. Writing is safe from any thread; a file that cannot be opened is tried again
// at the next line and never stops the program.
class LogFile
{
public:
    static constexpr qint64 kRotateBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 3;

    explicit LogFile(QString path, qint64 rotateBytes = kRotateBytes, int keptFiles = kKeptFiles);
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    // Windows: %LOCALAPPDATA%\Quenordis\Selvane\logs; elsewhere $XDG_STATE_HOME/selvane (by default
    // ~/.local/state/selvane).
    static QString defaultFolder();
    // selvane.log in defaultFolder().
    static QString defaultPath();

    QString path() const { return m_path; }

    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // Sends Qt's messages to `file` as well, until uninstall() (or the end of the LogFile).
    static void install(LogFile *file);
    static void uninstall();

private:
    bool openFile();
    void rotate();

    QString m_path;
    qint64 m_rotateBytes;
    int m_keptFiles;
    QMutex m_mutex;
    QFile m_file;
};
