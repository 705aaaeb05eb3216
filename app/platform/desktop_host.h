#pragma once

#include <QString>

// What only the host program can do for the application: bring the main window forward, show the orders
// waiting for validation outside the window and keep the launch-at-startup setting. Host and application run
// in one process; the host hands its implementation to the application through its services. Every call runs
// on the UI thread.
class DesktopHost
{
public:
    virtual ~DesktopHost() = default;

    // Shows a hidden window, restores a minimised one, raises and activates it.
    virtual void restoreAndActivate() = 0;

    // How many orders wait for validation (0: none), for the window title and the tray icon, and how that
    // reads ("2 commandes à valider"; empty for none).
    virtual void showPendingOrderCount(int count, const QString &text) = 0;
    // An alert opened while the window was not in front: a desktop notification, whose activation brings
    // the window forward, and a request for attention on the taskbar entry.
    virtual void notifyNewOrder(const QString &title, const QString &text) = 0;
    // While an alert rings (true until a later false): the window stays above other windows, which the
    // desktop grants even when it refuses the foreground, and its taskbar entry asks for attention until
    // the window is in front.
    virtual void holdInFront(bool hold) = 0;

    // False where the desktop offers no way to start the program with the user's session.
    virtual bool supportsLaunchAtStartup() const = 0;
    // Whether the startup entry exists (its content is not compared); false when it cannot be read.
    virtual bool isLaunchAtStartupEnabled() const = 0;
    // Writes (true) or removes (false) the startup entry; an absent entry counts as removed. False when the
    // host could not. An implementation may also throw SelvaneHostException with a message for the user.
    virtual bool setLaunchAtStartup(bool enabled) = 0;
};
