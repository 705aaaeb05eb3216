/*
 * Answers the application's desktop requests from fields set by the test and keeps what was asked
 * for later checks. The three launch-at-startup methods log first and then run the scripted
 * thrower, so a call that throws still appears in the log. The other requests go to lists of their
 * own, and keep-awake changes are also announced through the machine events.
 */
#include "scripted_desktop_host.h"

using namespace Qt::StringLiterals;

void ScriptedDesktopHost::restoreAndActivate()
{
    record(u"restoreAndActivate"_s);
    if (m_onRestore)
        m_onRestore();
}

bool ScriptedDesktopHost::supportsLaunchAtStartup() const
{
    record(u"supportsLaunchAtStartup"_s);
    if (m_thrower)
        m_thrower();
    return m_supported;
}

bool ScriptedDesktopHost::isLaunchAtStartupEnabled() const
{
    record(u"isLaunchAtStartupEnabled"_s);
    if (m_thrower)
        m_thrower();
    return m_enabled;
}

bool ScriptedDesktopHost::setLaunchAtStartup(bool enabled)
{
    record(enabled ? u"setLaunchAtStartup(true)"_s : u"setLaunchAtStartup(false)"_s);
    if (m_thrower)
        m_thrower();
    // A failed write leaves m_enabled as it was.
    if (m_writeFails)
        return false;
    // With a read-back of false, setLaunchAtStartup(true) returns true while
    // isLaunchAtStartupEnabled() then gives false.
    m_enabled = m_readBack.value_or(enabled);
    return true;
}

void ScriptedDesktopHost::showPendingOrderCount(int count, const QString &, const QString &oldestWaiting)
{
    m_pendingOrderCounts.append(count);
    m_oldestWaitingText = oldestWaiting;
}

void ScriptedDesktopHost::notifyNewOrder(const QString &title, const QString &text)
{
    m_notifications.append({title, text});
}

void ScriptedDesktopHost::holdInFront(bool hold)
{
    m_holdsInFront.append(hold);
}

// Const because the startup queries are const and must log too; m_calls is mutable for that
// reason.
void ScriptedDesktopHost::record(const QString &call) const
{
    m_calls.append(call);
}

void ScriptedDesktopHost::showOrdersStopped(const QString &text)
{
    m_ordersStoppedTexts.append(text);
}

void ScriptedDesktopHost::setKeepAwake(bool keep)
{
    using Status = SelvaneKeepAwakeState::Status;
    m_keepAwakeRequests.append(keep);
    SelvaneKeepAwakeState next;
    // When `keep` is false, `next` stays the default-constructed state. A refusal set while the
    // computer is held awake counts from the next request on.
    if (keep)
        next = m_keepAwakeRefusal.isEmpty() ? SelvaneKeepAwakeState{Status::Held, {}}
                                            : SelvaneKeepAwakeState{Status::Refused, m_keepAwakeRefusal};
    // A repeated request is listed above but signals nothing, as the state is unchanged.
    if (next == m_keepAwakeState)
        return;
    // Stored before the signal, so a slot that asks keepAwakeState() gets the new state.
    m_keepAwakeState = next;
    Q_EMIT m_machineEvents.keepAwakeChanged(next);
}
