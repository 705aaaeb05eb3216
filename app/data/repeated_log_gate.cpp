/*
 * Sorts each log message into one of three outcomes: let through, held back and counted, or let
 * through with that count added. admit() keeps the state in m_seen; reset() also drops counts not
 * yet told.
 */
#include "data/repeated_log_gate.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Distinct messages remembered; an older one is forgotten and may go out again.
constexpr size_t kRemembered = 16;

} // namespace

RepeatedLogGate::RepeatedLogGate(std::chrono::milliseconds interval, Clock clock)
    : m_interval(interval)
    , m_clock(std::move(clock))
{}

std::optional<QString> RepeatedLogGate::admit(const QString &message)
{
    const auto now = m_clock();
    const auto seen = std::find_if(m_seen.begin(), m_seen.end(),
                                   [&](const Seen &entry) { return entry.message == message; });
    if (seen == m_seen.end()) {
        if (m_seen.size() == kRemembered)
            m_seen.erase(m_seen.begin());
        m_seen.push_back({message, now});
        return message;
    }
    // Measured from the last line let through. With a one-minute interval, repeats at 0, 20, 40
    // and 60 s give lines at 0 and 60 s, the second telling of 2 held back.
    if (now - seen->loggedAt < m_interval) {
        ++seen->heldBack;
        return std::nullopt;
    }
    const int heldBack = std::exchange(seen->heldBack, 0);
    seen->loggedAt = now;
    if (heldBack == 0)
        return message;
    return message + u" (répété %1 fois entre-temps)"_s.arg(heldBack);
}

void RepeatedLogGate::reset()
{
    m_seen.clear();
}
