#pragma once

#include "data/socketio/socketio_backoff.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// The clocks of the reloads that announce orders.
struct ReloadTimings
{
    std::chrono::milliseconds retryBase{2000};
    std::chrono::milliseconds retryMax{30000};
    std::chrono::milliseconds safetyNet{120000};
    // Each delay is moved at random by up to this share of itself, either way.
    double jitter = 0.2;
};

// When the reload that may announce an order leaves. Never two at once: one in flight, and one more wanted
// meanwhile waits behind it. One that failed is sent again after a growing delay (about 2, 4, 8 s, at most
// 30 s, moved at random) until one is answered; a new wish sends it at once. While the realtime link is up,
// a look-up of the newest orders comes every two minutes or so, for an order whose notification was lost
// or whose reload failed for good.
class ReloadSchedule : public QObject
{
    Q_OBJECT

public:
    explicit ReloadSchedule(ReloadTimings timings = {}, QObject *parent = nullptr);

    // A reload is wanted (a realtime event, a resync, the start).
    void request();
    // The reload asked for by reloadDue has ended; `answered` when the backend gave its data.
    void settled(bool answered);
    // Whether the realtime link is up: the safety-net look-ups run only then.
    void setConnected(bool connected);
    // Stops every timer; nothing is asked any more.
    void stop();

    bool isInFlight() const { return m_inFlight; }
    // A reload failed and none has been answered since: orders are being checked again.
    bool isRechecking() const { return m_rechecking; }

Q_SIGNALS:
    // Send the reload now, and tell settled() when it has ended.
    void reloadDue();
    // Look up the newest orders now (the safety net).
    void lookUpDue();
    void recheckingChanged(bool rechecking);

private:
    void send();
    void setRechecking(bool rechecking);
    std::chrono::milliseconds jittered(std::chrono::milliseconds delay) const;

    const ReloadTimings m_timings;
    SocketIoBackoff m_retryBackoff;
    QTimer m_retry;
    QTimer m_safetyNet;
    bool m_inFlight = false;
    bool m_queued = false;
    bool m_rechecking = false;
    bool m_stopped = false;
};
