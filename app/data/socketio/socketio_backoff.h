#pragma once

#include <chrono>
#include <functional>

// Delays between reconnection attempts: the base delay doubled for every attempt already made, moved at
// random by up to `randomizationFactor` of itself either way, and never above `max`. Once the doubling
// reaches `max`, the delays spread below it (between max × (1 − randomizationFactor) and max), so clients
// that lost the same server do not all come back at the same moment.
class SocketIoBackoff
{
public:
    // `random` gives numbers in [0, 1); tests pin it.
    SocketIoBackoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double randomizationFactor,
                    std::function<double()> random = {});

    // The delay before the next attempt; counts that attempt.
    std::chrono::milliseconds next();
    int attempts() const { return m_attempts; }
    void reset() { m_attempts = 0; }

private:
    std::chrono::milliseconds m_base;
    std::chrono::milliseconds m_max;
    double m_randomizationFactor;
    std::function<double()> m_random;
    int m_attempts = 0;
};
