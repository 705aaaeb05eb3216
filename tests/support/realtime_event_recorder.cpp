/*
 * Records a realtime service's events through connections made in the constructor, so it must
 * exist before the events a test wants to see. The text form of an event serves failure messages.
 */
#include "realtime_event_recorder.h"

#include <QTest>

#include <algorithm>

// QtTest frees this text with delete[], hence qstrdup().
char *toString(const SelvaneRealtimeEvent &event)
{
    if (event.type() == SelvaneRealtimeEventType::Resync)
        return qstrdup("resync");
    const auto id = [](std::optional<qint64> value) {
        return value ? QByteArray::number(*value) : QByteArray("none");
    };
    const QByteArray text = "newOrder(" + id(event.deliveryId()) + ", " + id(event.foodSelvaneId()) + ")";
    return qstrdup(text.constData());
}

RealtimeEventRecorder::RealtimeEventRecorder(SelvaneRealtimeService *service, QObject *parent)
    : QObject(parent)
{
    connect(service, &SelvaneRealtimeService::events, this, [this](const SelvaneRealtimeEvent &event) {
        m_events.append(event);
        if (onEvent)
            onEvent(event);
    });
    connect(service, &SelvaneRealtimeService::eventsClosed, this, [this] {
        // Only the first close takes the count, so events arriving later do not change it.
        if (m_closedCount++ == 0)
            m_eventsBeforeClose = int(m_events.size());
    });
}

int RealtimeEventRecorder::count(SelvaneRealtimeEventType type) const
{
    return int(std::count_if(m_events.cbegin(), m_events.cend(),
                             [type](const SelvaneRealtimeEvent &event) { return event.type() == type; }));
}
