#pragma once

#include <QString>

// Whether the program starts with the user's session, kept where the operating system looks for such
// programs. One implementation file per OS, chosen by CMake: launch_at_startup_xdg.cpp (the XDG
// autostart entry), launch_at_startup_win.cpp (the current user's Run key), launch_at_startup_null.cpp
// (nowhere: unsupported). Every call runs on the UI thread and blocks only on local storage.
class LaunchAtStartup
{
public:
    // programPath: absolute path of the running program, written into the entry (tests pass their own).
    explicit LaunchAtStartup(QString programPath);

    const QString &programPath() const { return m_programPath; }

    // False where the OS offers no place for the entry.
    bool isSupported() const;
    // Whether the session will really start this program: the entry exists, is not switched off and
    // names this program; false when it cannot be read.
    bool isEnabled() const;
    // Writes (true: over whatever entry was there) or removes (false) the entry; an absent entry counts
    // as removed. False when it could not be done.
    bool setEnabled(bool enabled);

private:
    QString m_programPath;
};
