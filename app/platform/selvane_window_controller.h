#pragma once

#include "platform/machine_events.h"
#include "platform/selvane_startup_state.h"

#include <QString>

#include <QCoroTask>

class DesktopHost;

// The application's requests to the host program: bring the main window forward, read and change launch
// at startup. It holds nothing but the host it was given, which may be null (no host: tests, or a
// program run without one). The host outlives the controller.
class SelvaneWindowController
{
public:
    static inline const QString kStartupUpdateFailedCode = QStringLiteral("STARTUP_UPDATE_FAILED");
    static inline const QString kStartupUpdateFailedMessage =
        QStringLiteral("Le réglage de démarrage n’a pas pu être modifié.");

    explicit SelvaneWindowController(DesktopHost *host = nullptr)
        : m_host(host)
    {}

    DesktopHost *host() const { return m_host; }

    // Brings the main window to the front; completes normally without a host.
    QCoro::Task<void> show() const;

    // The orders waiting for validation, in the window title and on the tray icon; nothing without a host.
    void showPendingOrderCount(int count, const QString &text, const QString &oldestWaiting) const;
    // A desktop notification for an alert the merchant may not see or hear; nothing without a host.
    void notifyNewOrder(const QString &title, const QString &text) const;
    // Keeps the window above the others while an alert rings; nothing without a host.
    void holdInFront(bool hold) const;
    // New orders no longer arrive (see DesktopHost); nothing without a host.
    void showOrdersStopped(const QString &text) const;

    // Wakes and network changes, and the keep-awake state; null without a host.
    MachineEvents *machineEvents() const;
    // Nothing without a host.
    void setKeepAwake(bool keep) const;
    // Unsupported without a host.
    SelvaneKeepAwakeState keepAwakeState() const;

    // unsupportedStartupState without a host or when the host does not support it.
    QCoro::Task<SelvaneStartupState> launchAtStartupState() const;

    // The state the host read back after the change. Throws SelvaneNoHostException without a host,
    // SelvaneHostException(kStartupUpdateFailedCode, kStartupUpdateFailedMessage) when the host could not
    // write, and lets any other exception of the host through.
    QCoro::Task<SelvaneStartupState> setLaunchAtStartup(bool enabled) const;

private:
    DesktopHost *m_host;
};
