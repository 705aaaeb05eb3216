/*
 * Decides when reloads leave, with at most one in flight. A request is sent at once or kept as a
 * single queued wish. Whoever receives reloadDue has to report back through settled, which sends
 * the queued wish or starts the retry timer; without that report, later requests stay queued. The
 * safety-net timer runs apart from this and only asks for look-ups.
 */
#include "portal/reload_schedule.h"

#include <QRandomGenerator>

using namespace std::chrono;

ReloadSchedule::ReloadSchedule(ReloadTimings timings, QObject *parent)
    : QObject(parent)
    , m_timings(timings)
    , m_retryBackoff(timings.retryBase, timings.retryMax, timings.jitter)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ReloadSchedule::send);
    m_safetyNet.setSingleShot(true);
    connect(&m_safetyNet, &QTimer::timeout, this, [this] {
        // Armed before the signal, so that a slot that disconnects or stops the schedule has the
        // last word.
        m_safetyNet.start(jittered(m_timings.safetyNet));
        Q_EMIT lookUpDue();
    });
}

void ReloadSchedule::request()
{
    if (m_stopped)
        return;
    if (m_inFlight) {
        m_queued = true;
        return;
    }
    send();
}

void ReloadSchedule::settled(bool answered)
{
    if (m_stopped || !m_inFlight)
        return;
    m_inFlight = false;
    if (answered) {
        m_retryBackoff.reset();
        setRechecking(false);
        if (m_queued)
            send();
        return;
    }
    // A wish that came meanwhile is served by the retry.
    m_queued = false;
    setRechecking(true);
    m_retry.start(m_retryBackoff.next());
}

void ReloadSchedule::setConnected(bool connected)
{
    // The running timer stands for the connected state, so repeating it does not push the next
    // look-up back.
    if (m_stopped || connected == m_safetyNet.isActive())
        return;
    if (connected)
        m_safetyNet.start(jittered(m_timings.safetyNet));
    else
        m_safetyNet.stop();
}

void ReloadSchedule::stop()
{
    m_stopped = true;
    m_retry.stop();
    m_safetyNet.stop();
}

void ReloadSchedule::send()
{
    m_retry.stop();
    m_queued = false;
    // Set before the signal, so that a slot may call settled at once.
    m_inFlight = true;
    Q_EMIT reloadDue();
}

void ReloadSchedule::setRechecking(bool rechecking)
{
    if (rechecking == m_rechecking)
        return;
    m_rechecking = rechecking;
    Q_EMIT recheckingChanged(rechecking);
}

milliseconds ReloadSchedule::jittered(milliseconds delay) const
{
    // With a jitter of 0.2 the factor lies between 0.8 and 1.2: 120000 ms becomes 96 to 144 s.
    const double factor = 1.0 + m_timings.jitter * (2.0 * QRandomGenerator::global()->generateDouble() - 1.0);
    return milliseconds(qint64(double(delay.count()) * factor));
}
