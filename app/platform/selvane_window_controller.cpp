/*
 * Forwards requests to the host when there is one and settles what happens when there is none:
 * plain requests do nothing, queries return null or an unsupported state, and only setting launch
 * at startup throws.
 */
#include "platform/selvane_window_controller.h"

#include "platform/desktop_host.h"
#include "platform/selvane_host_exception.h"

QCoro::Task<void> SelvaneWindowController::show() const
{
    if (m_host)
        m_host->restoreAndActivate();
    // Nothing is awaited here; this line is what makes the function a coroutine.
    co_return;
}

void SelvaneWindowController::showPendingOrderCount(int count, const QString &text,
                                                    const QString &oldestWaiting) const
{
    if (m_host)
        m_host->showPendingOrderCount(count, text, oldestWaiting);
}

void SelvaneWindowController::notifyNewOrder(const QString &title, const QString &text) const
{
    if (m_host)
        m_host->notifyNewOrder(title, text);
}

void SelvaneWindowController::holdInFront(bool hold) const
{
    if (m_host)
        m_host->holdInFront(hold);
}

void SelvaneWindowController::showOrdersStopped(const QString &text) const
{
    if (m_host)
        m_host->showOrdersStopped(text);
}

MachineEvents *SelvaneWindowController::machineEvents() const
{
    return m_host ? &m_host->machineEvents() : nullptr;
}

void SelvaneWindowController::setKeepAwake(bool keep) const
{
    if (m_host)
        m_host->setKeepAwake(keep);
}

SelvaneKeepAwakeState SelvaneWindowController::keepAwakeState() const
{
    if (!m_host)
        return {SelvaneKeepAwakeState::Status::Unsupported, {}};
    return m_host->keepAwakeState();
}

QCoro::Task<SelvaneStartupState> SelvaneWindowController::launchAtStartupState() const
{
    // The null test must come first, as the second one needs a host. Both cases give the same
    // value, so callers cannot tell them apart.
    if (!m_host || !m_host->supportsLaunchAtStartup())
        co_return unsupportedStartupState;
    co_return SelvaneStartupState(true, m_host->isLaunchAtStartupEnabled());
}

QCoro::Task<SelvaneStartupState> SelvaneWindowController::setLaunchAtStartup(bool enabled) const
{
    // Thrown inside a coroutine, so it reaches the caller when the task is awaited, not at the
    // call.
    if (!m_host)
        throw SelvaneNoHostException();
    if (!m_host->setLaunchAtStartup(enabled))
        throw SelvaneHostException(kStartupUpdateFailedCode, kStartupUpdateFailedMessage);
    // What the host holds now, not what was asked for.
    co_return SelvaneStartupState(true, m_host->isLaunchAtStartupEnabled());
}
