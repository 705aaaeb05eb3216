#include "data/socketio/socketio_backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Past this many doublings every delay is far beyond any maximum; stopping there keeps the
// arithmetic finite however long the server stays away.
constexpr int kMaxDoublings = 40;

} // namespace

SocketIoBackoff::SocketIoBackoff(std::chrono::milliseconds base, std::chrono::milliseconds max,
                                 double randomizationFactor, std::function<double()> random)
    : m_base(base)
    , m_max(max)
    , m_randomizationFactor(randomizationFactor)
    , m_random(random ? std::move(random) : [] { return QRandomGenerator::global()->generateDouble(); })
{}

std::chrono::milliseconds SocketIoBackoff::next()
{
    const double nominal = double(m_base.count()) * std::ldexp(1.0, std::min(m_attempts, kMaxDoublings));
    if (m_attempts < INT_MAX)
        ++m_attempts;
    const double centre = std::min(nominal, double(m_max.count()));
    const double low = centre * (1.0 - m_randomizationFactor);
    const double high = std::min(centre * (1.0 + m_randomizationFactor), double(m_max.count()));
    const double delay = low + m_random() * (high - low);
    return std::chrono::milliseconds(qint64(std::max(delay, 0.0)));
}
