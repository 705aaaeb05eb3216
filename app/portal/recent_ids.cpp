/*
 * Keeps ids in two structures: a hash holding each id's latest time, which answers the lookups,
 * and a queue of additions in time order, which tells what to drop first. Adding an id again or
 * removing it leaves its older queue entry stale instead of searching for it. Each removal, and
 * each insert that records a new time, ends in a clean-up from the front of the queue. The const
 * reads clean nothing, so they test the age themselves.
 */
#include "portal/recent_ids.h"

#include <algorithm>

RecentIds::RecentIds(std::chrono::milliseconds maxAge, qsizetype capacity, Clock clock)
    : m_maxAge(maxAge)
    , m_capacity(capacity)
    , m_clock(std::move(clock))
{}

void RecentIds::insert(qint64 id)
{
    const TimePoint now = m_clock();
    // Added again at the same instant: its entry in the queue already says so.
    if (const auto known = m_addedAt.constFind(id); known != m_addedAt.cend() && *known == now)
        return;
    m_addedAt.insert(id, now);
    // Id 5 added at times 1 and 9 has two entries here; only the one with 9 matches the hash.
    m_byAge.emplace_back(id, now);
    forgetOld();
}

void RecentIds::remove(qint64 id)
{
    m_addedAt.remove(id);
    forgetOld();
}

bool RecentIds::contains(qint64 id) const
{
    const auto found = m_addedAt.constFind(id);
    return found != m_addedAt.cend() && !isExpired(*found, m_clock());
}

qsizetype RecentIds::size() const
{
    const TimePoint now = m_clock();
    return std::count_if(m_addedAt.cbegin(), m_addedAt.cend(),
                         [&](TimePoint addedAt) { return !isExpired(addedAt, now); });
}

QSet<qint64> RecentIds::ids() const
{
    const TimePoint now = m_clock();
    QSet<qint64> live;
    for (auto entry = m_addedAt.cbegin(); entry != m_addedAt.cend(); ++entry) {
        if (!isExpired(entry.value(), now))
            live.insert(entry.key());
    }
    return live;
}

bool RecentIds::isExpired(TimePoint addedAt, TimePoint now) const
{
    // An id aged exactly the maximum is already expired.
    return now - addedAt >= m_maxAge;
}

void RecentIds::forgetOld()
{
    const TimePoint now = m_clock();
    while (!m_byAge.empty()) {
        const auto [id, addedAt] = m_byAge.front();
        const auto current = m_addedAt.constFind(id);
        const bool stale = current == m_addedAt.cend() || *current != addedAt;
        // The front is the oldest addition, so once it is current, young and the set fits, nothing
        // behind it has to go.
        if (!stale && !isExpired(addedAt, now) && m_addedAt.size() <= m_capacity)
            break;
        if (!stale)
            m_addedAt.erase(current);
        m_byAge.pop_front();
    }
    // Ids added again and again leave stale entries behind the oldest live one: drop them now and then,
    // so the queue stays within twice the set.
    if (m_byAge.size() > 2 * size_t(m_addedAt.size()) + 64) {
        std::erase_if(m_byAge, [this](const std::pair<qint64, TimePoint> &entry) {
            const auto current = m_addedAt.constFind(entry.first);
            return current == m_addedAt.cend() || *current != entry.second;
        });
    }
}
