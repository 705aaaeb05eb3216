// Launch at startup where the program has no way to register itself: unsupported, and nothing changes.

#include "launch_at_startup.h"

LaunchAtStartup::LaunchAtStartup(QString programPath)
    : m_programPath(std::move(programPath))
{}

bool LaunchAtStartup::isSupported() const
{
    return false;
}

bool LaunchAtStartup::isEnabled() const
{
    return false;
}

bool LaunchAtStartup::setEnabled(bool)
{
    return false;
}
