// Launch at startup on freedesktop.org desktops: an entry in the user's autostart folder, which the
// session starts at sign-in.

#include "launch_at_startup.h"

#include "desktop_entry.h"
#include "host_logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// $XDG_CONFIG_HOME/autostart/<app id>.desktop; a relative or empty XDG_CONFIG_HOME is ignored.
QString entryPath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + u"/.config"_s;
    return configHome + u"/autostart/"_s + DesktopEntry::kAppId + u".desktop"_s;
}

bool isSameProgram(const QString &program, const QString &programPath)
{
    if (program.isEmpty())
        return false;
    if (program == programPath)
        return true;
    // The same file reached through another path (a link, a "..").
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(programPath).canonicalFilePath();
}

} // namespace

LaunchAtStartup::LaunchAtStartup(QString programPath)
    : m_programPath(std::move(programPath))
{}

bool LaunchAtStartup::isSupported() const
{
    return true;
}

bool LaunchAtStartup::isEnabled() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QHash<QString, QString> keys = DesktopEntry::mainGroup(QString::fromUtf8(file.readAll()));
    // The session skips a hidden or switched-off entry, and one that starts another program (an older
    // installation, another copy) does not start this one.
    if (keys.value(u"Hidden"_s) == u"true"_s || keys.value(u"X-GNOME-Autostart-enabled"_s) == u"false"_s)
        return false;
    return isSameProgram(DesktopEntry::programOfExec(keys.value(u"Exec"_s)), m_programPath);
}

bool LaunchAtStartup::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        qCWarning(lcHost) << "The autostart entry could not be removed:" << path;
        return false;
    }
    if (m_programPath.isEmpty() || QDir::isRelativePath(m_programPath)) {
        qCWarning(lcHost) << "No absolute program path for the autostart entry";
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qCWarning(lcHost) << "The autostart folder could not be made:" << QFileInfo(path).path();
        return false;
    }
    // Written whole or not at all: a half-written entry would still read as on.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(DesktopEntry::entryText(m_programPath).toUtf8()) < 0 ||
        !file.commit()) {
        qCWarning(lcHost) << "The autostart entry could not be written:" << path << file.errorString();
        return false;
    }
    return true;
}
