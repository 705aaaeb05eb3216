#pragma once

#include "platform/machine_events.h"

#include <QString>

// What only the host program can do for the application: bring the main window forward, show the orders
// waiting for validation outside the window, keep the launch-at-startup setting, keep the computer awake
// and tell of wakes and network changes. Host and application run
// in one process; the host hands its implementation to the application through its services. Every call runs
// on the UI thread.
class DesktopHost
{
public:
    virtual ~DesktopHost() = default;

    // Shows a hidden window, restores a minimised one, raises and activates it.
    virtual void restoreAndActivate() = 0;

    // How many orders wait for validation (0: none), for the window title and the tray icon, how that reads
    // ("2 commandes à valider") and how long the oldest has waited ("la plus ancienne attend depuis 6 min");
    // both empty for none.
    virtual void showPendingOrderCount(int count, const QString &text, const QString &oldestWaiting) = 0;
    // An alert the merchant may not see or hear (opened while the window was not in front, or ringing with
    // no audio output): a desktop notification, whose activation brings the window forward, and a request
    // for attention on the taskbar entry.
    virtual void notifyNewOrder(const QString &title, const QString &text) = 0;
    // While an alert rings (true until a later false): the window stays above other windows, which the
    // desktop grants even when it refuses the foreground, and its taskbar entry asks for attention until
    // the window is in front.
    virtual void holdInFront(bool hold) = 0;
    // New orders no longer reach the program (the session ended without the merchant asking, or neither
    // the backend nor the realtime link answers): `text` in a desktop notification that stays until the
    // merchant reads it and, until it is called again with an empty text, in the tray icon's tooltip.
    virtual void showOrdersStopped(const QString &text) = 0;

    // False where the desktop offers no way to start the program with the user's session.
    virtual bool supportsLaunchAtStartup() const = 0;
    // Whether the startup entry exists (its content is not compared); false when it cannot be read.
    virtual bool isLaunchAtStartupEnabled() const = 0;
    // Writes (true) or removes (false) the startup entry; an absent entry counts as removed. False when the
    // host could not. An implementation may also throw SelvaneHostException with a message for the user.
    virtual bool setLaunchAtStartup(bool enabled) = 0;

    // Wakes, network changes and the keep-awake state; lives as long as the host.
    virtual MachineEvents &machineEvents() = 0;
    // Asks the system to keep the computer from going to sleep on its own (true), or lets it again
    // (false). The system may answer later: every change of the state is told by
    // MachineEvents::keepAwakeChanged.
    virtual void setKeepAwake(bool keep) = 0;
    virtual SelvaneKeepAwakeState keepAwakeState() const = 0;
};
