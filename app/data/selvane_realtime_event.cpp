/*
 * Builds the two kinds of realtime event through named functions, the constructor being private,
 * so a resync cannot be made with ids.
 */
#include "data/selvane_realtime_event.h"

SelvaneRealtimeEvent::SelvaneRealtimeEvent(SelvaneRealtimeEventType type, std::optional<qint64> deliveryId,
                                           std::optional<qint64> foodSelvaneId)
    : m_type(type)
    , m_deliveryId(deliveryId)
    , m_foodSelvaneId(foodSelvaneId)
{}

SelvaneRealtimeEvent SelvaneRealtimeEvent::newOrder(std::optional<qint64> deliveryId,
                                                    std::optional<qint64> foodSelvaneId)
{
    return {SelvaneRealtimeEventType::NewOrder, deliveryId, foodSelvaneId};
}

const SelvaneRealtimeEvent &SelvaneRealtimeEvent::resync()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SelvaneRealtimeEvent event{SelvaneRealtimeEventType::Resync, std::nullopt, std::nullopt};
    return event;
}
