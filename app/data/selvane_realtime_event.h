#pragma once

#include <QMetaType>

#include <optional>

enum class SelvaneRealtimeEventType {
    NewOrder, // the server announced an order that waits for the merchant's validation
    Resync,   // the connection came back after a loss; events may have been missed
};

// What the realtime service publishes. Immutable.
class SelvaneRealtimeEvent
{
public:
    static SelvaneRealtimeEvent newOrder(std::optional<qint64> deliveryId,
                                         std::optional<qint64> foodSelvaneId);
    // Every resync event is this one value.
    static const SelvaneRealtimeEvent &resync();

    SelvaneRealtimeEventType type() const { return m_type; }
    // Positive ids as announced; none when missing or invalid, and always none for resync.
    std::optional<qint64> deliveryId() const { return m_deliveryId; }
    std::optional<qint64> foodSelvaneId() const { return m_foodSelvaneId; }

    bool operator==(const SelvaneRealtimeEvent &) const = default;

private:
    SelvaneRealtimeEvent(SelvaneRealtimeEventType type, std::optional<qint64> deliveryId,
                         std::optional<qint64> foodSelvaneId);

    SelvaneRealtimeEventType m_type;
    std::optional<qint64> m_deliveryId;
    std::optional<qint64> m_foodSelvaneId;
};

Q_DECLARE_METATYPE(SelvaneRealtimeEvent)
