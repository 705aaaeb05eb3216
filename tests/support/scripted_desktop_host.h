#pragma once

#include "platform/desktop_host.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A desktop host whose answers the test sets, recording every call by name in order:
// "restoreAndActivate", "supportsLaunchAtStartup", "isLaunchAtStartupEnabled", "setLaunchAtStartup(true)",
// "setLaunchAtStartup(false)". The pending-order counts, the notifications, the holds in front, the
// keep-awake requests and the orders-stopped texts are kept apart, so that the call log stays about bringing
// the window forward and the startup entry. By default it supports launch at startup, starts disabled and
// writes successfully; a successful write changes what it reads back. Keeping the computer awake is held at
// once unless the test makes the system refuse it.
class ScriptedDesktopHost : public DesktopHost
{
public:
    void restoreAndActivate() override;
    bool supportsLaunchAtStartup() const override;
    bool isLaunchAtStartupEnabled() const override;
    bool setLaunchAtStartup(bool enabled) override;
    void showPendingOrderCount(int count, const QString &text, const QString &oldestWaiting) override;
    void notifyNewOrder(const QString &title, const QString &text) override;
    void holdInFront(bool hold) override;
    void showOrdersStopped(const QString &text) override;
    MachineEvents &machineEvents() override { return m_machineEvents; }
    void setKeepAwake(bool keep) override;
    SelvaneKeepAwakeState keepAwakeState() const override { return m_keepAwakeState; }

    struct Notification
    {
        QString title;
        QString text;
    };
    // Every count shown, oldest first; the last one is what the title and the tray show.
    const QList<int> &pendingOrderCounts() const { return m_pendingOrderCounts; }
    // -1 until the application shows one.
    int pendingOrderCount() const
    {
        return m_pendingOrderCounts.isEmpty() ? -1 : m_pendingOrderCounts.last();
    }
    // How long the oldest waiting order has waited, as last shown (empty for none).
    const QString &oldestWaitingText() const { return m_oldestWaitingText; }
    const QList<Notification> &notifications() const { return m_notifications; }
    // Every holdInFront() call, oldest first.
    const QList<bool> &holdsInFront() const { return m_holdsInFront; }
    bool isHeldInFront() const { return !m_holdsInFront.isEmpty() && m_holdsInFront.last(); }
    // Every text given to showOrdersStopped, oldest first.
    const QStringList &ordersStoppedTexts() const { return m_ordersStoppedTexts; }
    // Every keep-awake request, oldest first.
    const QList<bool> &keepAwakeRequests() const { return m_keepAwakeRequests; }
    // Holding the computer awake is refused with `reason` (empty: held).
    void setKeepAwakeRefusal(const QString &reason) { m_keepAwakeRefusal = reason; }

    void setSupported(bool supported) { m_supported = supported; }
    // What the host reads (and, after a successful write, what it holds).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Writes answer false and change nothing.
    void setWriteFails(bool fails) { m_writeFails = fails; }
    // Writes succeed but the entry reads back as this value (another program changed it meanwhile).
    void setReadBackAfterWrite(std::optional<bool> value) { m_readBack = value; }
    // Every call but restoreAndActivate throws this (none: no throwing).
    void setThrowing(std::function<void()> thrower) { m_thrower = std::move(thrower); }
    // Runs inside restoreAndActivate, after it is recorded (to see when the caller brought the window forward).
    void onRestore(std::function<void()> action) { m_onRestore = std::move(action); }

    const QStringList &calls() const { return m_calls; }
    qsizetype callCount(const QString &call) const { return m_calls.count(call); }
    int restoreCount() const { return int(m_calls.count(QStringLiteral("restoreAndActivate"))); }
    void clearCalls() { m_calls.clear(); }

private:
    void record(const QString &call) const;

    QList<bool> m_holdsInFront;

    bool m_supported = true;
    bool m_enabled = false;
    bool m_writeFails = false;
    std::optional<bool> m_readBack;
    std::function<void()> m_thrower;
    std::function<void()> m_onRestore;
    mutable QStringList m_calls;
    QList<int> m_pendingOrderCounts;
    QString m_oldestWaitingText;
    QList<Notification> m_notifications;
    QStringList m_ordersStoppedTexts;
    MachineEvents m_machineEvents;
    QList<bool> m_keepAwakeRequests;
    QString m_keepAwakeRefusal;
    SelvaneKeepAwakeState m_keepAwakeState;
};
