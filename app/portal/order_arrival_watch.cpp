/*
 * Measures silence with a single-shot timer that runs only while the realtime link is down: its
 * timeout cuts orders off, and a connection or a backend answer lifts that.
 */
#include "portal/order_arrival_watch.h"

OrderArrivalWatch::OrderArrivalWatch(std::chrono::milliseconds silenceLimit, QObject *parent)
    : QObject(parent)
{
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    m_silence.setInterval(silenceLimit);
    connect(&m_silence, &QTimer::timeout, this, [this] { setCutOff(true); });
    m_silence.start();
}

void OrderArrivalWatch::stop()
{
    m_stopped = true;
    m_silence.stop();
}

void OrderArrivalWatch::setRealtimeHealth(const RealtimeHealth &health)
{
    const bool connected = health.state == RealtimeHealth::State::Connected;
    // Moving between two unconnected states changes nothing here, so the silence is not counted
    // afresh.
    if (m_stopped || connected == m_realtimeConnected)
        return;
    m_realtimeConnected = connected;
    if (connected) {
        m_silence.stop();
        setCutOff(false);
    } else {
        m_silence.start();
    }
}

void OrderArrivalWatch::noteBackendAnswered()
{
    if (m_stopped)
        return;
    setCutOff(false);
    // Starting a running timer begins the full interval again.
    if (!m_realtimeConnected)
        m_silence.start();
}

void OrderArrivalWatch::setCutOff(bool cutOff)
{
    if (cutOff == m_cutOff)
        return;
    m_cutOff = cutOff;
    Q_EMIT cutOffChanged(cutOff);
}
