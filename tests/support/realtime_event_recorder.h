#pragma once

#include "data/selvane_realtime.h"

#include <QList>
#include <QObject>

#include <functional>

// How QCOMPARE shows an event.
char *toString(const SelvaneRealtimeEvent &event);

// Subscribes to a SelvaneRealtimeService and keeps what it delivers, in order.
class RealtimeEventRecorder : public QObject
{
    Q_OBJECT

public:
    explicit RealtimeEventRecorder(SelvaneRealtimeService *service, QObject *parent = nullptr);

    QList<SelvaneRealtimeEvent> events() const { return m_events; }
    int count(SelvaneRealtimeEventType type) const;
    // How often eventsClosed() came, and how many events had arrived by the first time.
    int closedCount() const { return m_closedCount; }
    int eventsBeforeClose() const { return m_eventsBeforeClose; }

    // Called from the subscriber's slot for every event, after recording it.
    std::function<void(const SelvaneRealtimeEvent &)> onEvent;

private:
    QList<SelvaneRealtimeEvent> m_events;
    int m_closedCount = 0;
    int m_eventsBeforeClose = -1;
};
