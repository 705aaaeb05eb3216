#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Lets a repeated log line through at most once per interval: a peer that fails the same way at each
// reconnection attempt gives one line a minute, not one per attempt. The next line let through says
// how many were held back.
class RepeatedLogGate
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit RepeatedLogGate(std::chrono::milliseconds interval = std::chrono::minutes(1),
                             Clock clock = std::chrono::steady_clock::now);

    // The line to log for `message` now, or none when the same message went out less than an interval ago.
    std::optional<QString> admit(const QString &message);
    // Forgets what went out: after a success the next failure is news.
    void reset();

private:
    struct Seen
    {
        QString message;
        std::chrono::steady_clock::time_point loggedAt;
        int heldBack = 0;
    };

    const std::chrono::milliseconds m_interval;
    const Clock m_clock;
    std::vector<Seen> m_seen; // a few distinct messages, the oldest first
};
