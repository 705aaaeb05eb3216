/*
 * Watches the connection of a realtime service and derives from it a health state, a resync after
 * the server closed the connection, and repeated catch-ups while offline. Each change goes through
 * handleConnection(), which sets the timers first and then reads the health from them. One timer
 * reconnects after a close by the server, one waits before going offline, and one repeats the
 * catch-ups; while that last one runs, the health is Offline. After stop() the watch stays silent.
 */
#include "portal/realtime_watch.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace std::chrono;

RealtimeWatch::RealtimeWatch(SelvaneRealtimeService *realtime, QString token, QObject *parent)
    : QObject(parent)
    , m_realtime(realtime)
    , m_token(std::move(token))
    , m_timings(realtime->timings())
    , m_serverBackoff(m_timings.socket.reconnectionDelay, m_timings.socket.reconnectionDelayMax,
                      m_timings.socket.randomizationFactor)
{
    m_serverReconnect.setSingleShot(true);
    connect(&m_serverReconnect, &QTimer::timeout, this, [this] {
        // The wait is over, so the retry delay is cleared before connect() can bring newer states.
        publish(RealtimeHealth{m_health.state, 0ms, m_health.downSince});
        if (m_realtime)
            m_realtime->connect(m_token);
    });
    m_offlineAfter.setSingleShot(true);
    connect(&m_offlineAfter, &QTimer::timeout, this, &RealtimeWatch::goOffline);
    m_catchUp.setSingleShot(true);
    connect(&m_catchUp, &QTimer::timeout, this, [this] {
        // Single-shot and started again by hand, so each interval gets its own jitter. It restarts
        // before the signal, because handleConnection() takes an active m_catchUp to mean offline.
        m_catchUp.start(jittered(m_timings.offlineReloadInterval));
        Q_EMIT catchUpDue();
    });

    connect(realtime, &SelvaneRealtimeService::connectionChanged, this, &RealtimeWatch::handleConnection);
    // The service may already be connecting or connected, which the signal alone would not tell.
    handleConnection(realtime->connection());
}

void RealtimeWatch::stop()
{
    m_stopped = true;
    m_serverReconnect.stop();
    m_offlineAfter.stop();
    m_catchUp.stop();
    if (m_realtime)
        disconnect(m_realtime, nullptr, this, nullptr);
}

void RealtimeWatch::handleConnection(const SelvaneRealtimeConnection &connection)
{
    using State = SelvaneRealtimeConnection::State;
    if (m_stopped)
        return;
    m_connection = connection;
    switch (connection.state) {
    case State::Idle:
        return;
    case State::Connected: {
        m_serverReconnect.stop();
        m_offlineAfter.stop();
        m_catchUp.stop();
        m_everConnected = true;
        m_connectedFor.start();
        m_downFor.invalidate();
        publish(RealtimeHealth{RealtimeHealth::State::Connected, 0ms, {}});
        // Back after being sent away: nobody else knows that events may have been missed.
        if (std::exchange(m_resyncOnConnect, false))
            Q_EMIT resyncDue();
        return;
    }
    case State::ClosedByServer:
        // Must come before the health is built below, which reads the new delay from this timer.
        scheduleServerReconnect();
        break;
    case State::Connecting:
    case State::Waiting:
        break;
    }

    // Down: count the time from the loss, however many attempts come meanwhile, on a steady clock (the
    // wall clock jumps with a change of time or time zone).
    if (!m_downFor.isValid())
        m_downFor.start();
    // Started once for each loss: later attempts find one of the two timers running and cannot
    // push the offline moment back.
    if (!m_catchUp.isActive() && !m_offlineAfter.isActive())
        m_offlineAfter.start(
            std::max<milliseconds>(0ms, jittered(m_timings.offlineAfter) - milliseconds(m_downFor.elapsed())));
    RealtimeHealth health;
    // Offline lasts through new attempts until one connects. Connecting is shown only before the
    // first connection ever made; later attempts show as Reconnecting.
    if (m_catchUp.isActive())
        health.state = RealtimeHealth::State::Offline;
    else if (!m_everConnected && connection.state == State::Connecting)
        health.state = RealtimeHealth::State::Connecting;
    else
        health.state = RealtimeHealth::State::Reconnecting;
    if (connection.state == State::Waiting)
        health.retryDelay = connection.retryDelay;
    else if (connection.state == State::ClosedByServer)
        health.retryDelay = duration_cast<milliseconds>(m_serverReconnect.intervalAsDuration());
    health.downSince = connection.downSince;
    publish(health);
}

void RealtimeWatch::scheduleServerReconnect()
{
    // A connection that held for a while starts the delays again from the shortest.
    if (m_connectedFor.isValid() && m_connectedFor.elapsed() >= m_timings.socket.stableAfter.count())
        m_serverBackoff.reset();
    // Forgotten, so that a second close without a connection in between cannot reset the delays on
    // the strength of the old one.
    m_connectedFor.invalidate();
    m_resyncOnConnect = true;
    m_serverReconnect.start(m_serverBackoff.next());
}

void RealtimeWatch::goOffline()
{
    if (m_stopped || m_connection.state == SelvaneRealtimeConnection::State::Connected)
        return;
    m_catchUp.start(jittered(m_timings.offlineReloadInterval));
    publish(RealtimeHealth{RealtimeHealth::State::Offline, m_health.retryDelay, m_connection.downSince});
    Q_EMIT catchUpDue();
}

milliseconds RealtimeWatch::jittered(milliseconds delay) const
{
    // The factor runs from -1 up to just under 1: with a jitter of 0.2, a delay of 10 s becomes 8
    // to 12 s.
    const double spread =
        (2.0 * QRandomGenerator::global()->generateDouble() - 1.0) * m_timings.catchUpJitter;
    return milliseconds(qint64(double(delay.count()) * (1.0 + spread)));
}

void RealtimeWatch::publish(RealtimeHealth health)
{
    if (health == m_health)
        return;
    m_health = health;
    Q_EMIT healthChanged(m_health);
}
