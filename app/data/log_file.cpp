/*
 * Copies Qt's log messages to a size-limited file while still passing them to the handler that was
 * there before. install() sets a process-wide handler that finds the current LogFile through an
 * atomic pointer. write() then opens the file if needed, rotates it when the line would not fit,
 * appends and flushes, all under one mutex.
 */
#include "data/log_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

std::atomic<LogFile *> installedFile = nullptr;
QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (LogFile *file = installedFile.load())
        file->write(type, context, message);
    if (previousHandler)
        previousHandler(type, context, message);
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

} // namespace

LogFile::LogFile(QString path, qint64 rotateBytes, int keptFiles)
    : m_path(std::move(path))
    , m_rotateBytes(rotateBytes)
    , m_keptFiles(keptFiles)
{}

LogFile::~LogFile()
{
    // Another LogFile may have been installed since; it must stay in place.
    if (installedFile.load() == this)
        uninstall();
}

QString LogFile::defaultFolder()
{
#ifdef Q_OS_WIN
    // The local application data folder (not roaming): a log belongs to this computer.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quenordis/Selvane/logs"_s;
#else
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is not to be used: the desktop's rule is to fall back to the default.
    if (stateHome.isEmpty() || QDir::isRelativePath(stateHome))
        stateHome = QDir::homePath() + u"/.local/state"_s;
    return stateHome + u"/selvane"_s;
#endif
}

QString LogFile::defaultPath()
{
    return defaultFolder() + u"/selvane.log"_s;
}

void LogFile::install(LogFile *file)
{
    // Only the first install swaps Qt's handler. Swapping again when one file replaces another
    // would make previousHandler point to handleMessage itself, and each message would recurse
    // without end.
    if (installedFile.exchange(file) == nullptr)
        previousHandler = qInstallMessageHandler(handleMessage);
}

void LogFile::uninstall()
{
    // A repeated call finds null and leaves Qt's handler alone.
    if (installedFile.exchange(nullptr) != nullptr)
        qInstallMessageHandler(previousHandler);
}

void LogFile::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Built before the lock is taken, so threads wait for each other only during file work.
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                            levelName(type) + ' ' + qFormatLogMessage(type, context, message).toUtf8() + '\n';
    const QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen() && !openFile())
        return;
    // An empty file accepts even an oversized line, as rotating would gain nothing. With the
    // default limit of 1048576, a file of 1048500 bytes and a line of 100 would reach 1048600, so
    // rotation comes first.
    if (m_file.size() > 0 && m_file.size() + line.size() > m_rotateBytes) {
        rotate();
        if (!openFile())
            return;
    }
    // Written through at once: the last lines before a crash are the ones support needs.
    m_file.write(line);
    m_file.flush();
}

bool LogFile::openFile()
{
    QDir().mkpath(QFileInfo(m_path).path());
    m_file.setFileName(m_path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

// selvane.log → selvane.log.1 → … → selvane.log.<kept>, the oldest one dropped.
void LogFile::rotate()
{
    // Closed first, since Windows does not normally let an open file be renamed.
    m_file.close();
    const auto numbered = [this](int number) -> QString { return m_path + u'.' + QString::number(number); };
    // QFile::rename never overwrites, so the last place is emptied first and the moves run from
    // the highest number down. With 3 kept: .3 is deleted, .2 becomes .3, .1 becomes .2, then the
    // current file becomes .1.
    QFile::remove(numbered(m_keptFiles));
    for (int number = m_keptFiles - 1; number >= 1; --number)
        QFile::rename(numbered(number), numbered(number + 1));
    if (m_keptFiles > 0)
        QFile::rename(m_path, numbered(1));
    else
        QFile::remove(m_path);
}
