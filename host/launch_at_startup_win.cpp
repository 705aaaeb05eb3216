// Launch at startup on Windows: the current user's Run key, through the Win32 core in win/run_key.

#include "launch_at_startup.h"

#include "win/run_key.h"

#include <QDir>

LaunchAtStartup::LaunchAtStartup(QString programPath)
    : m_programPath(std::move(programPath))
{}

bool LaunchAtStartup::isSupported() const
{
    return true;
}

// Without a path, the running program as Windows reports it. Qt's paths use forward slashes; the value
// holds Windows' own form, and the core refuses a path of 260 characters or more.
bool LaunchAtStartup::isEnabled() const
{
    if (m_programPath.isEmpty())
        return IsLaunchAtStartupEnabled();
    return IsLaunchAtStartupEnabled(QDir::toNativeSeparators(m_programPath).toStdWString());
}

bool LaunchAtStartup::setEnabled(bool enabled)
{
    if (m_programPath.isEmpty())
        return SetLaunchAtStartup(enabled);
    return SetLaunchAtStartup(enabled, QDir::toNativeSeparators(m_programPath).toStdWString());
}
