#pragma once

#include <QHash>
#include <QSet>
#include <QtGlobal>

#include <chrono>
#include <deque>
#include <functional>

// A set of order ids that forgets: an id leaves once it was last added `maxAge` ago, and beyond `capacity`
// ids the one added longest ago leaves first. What the portal remembers of past orders (announced, settled)
// stays bounded however many weeks it runs. Lookups take constant time.
class RecentIds
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::hours kMaxAge{48};
    static constexpr qsizetype kCapacity = 5000;

    explicit RecentIds(std::chrono::milliseconds maxAge = kMaxAge, qsizetype capacity = kCapacity,
                       Clock clock = std::chrono::steady_clock::now);

    // Adds the id, or makes it young again.
    void insert(qint64 id);
    void remove(qint64 id);
    bool contains(qint64 id) const;
    qsizetype size() const;
    QSet<qint64> ids() const;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    bool isExpired(TimePoint addedAt, TimePoint now) const;
    void forgetOld();

    std::chrono::milliseconds m_maxAge;
    qsizetype m_capacity;
    Clock m_clock;
    QHash<qint64, TimePoint> m_addedAt;
    // Oldest first. An entry whose time no longer matches m_addedAt was added again or removed since.
    std::deque<std::pair<qint64, TimePoint>> m_byAge;
};
