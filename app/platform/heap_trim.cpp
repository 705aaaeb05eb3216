/*
 * Waits out a burst of work on a single-shot timer, then asks glibc to return free heap memory to
 * the system.
 */
#include "platform/heap_trim.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

HeapTrim::HeapTrim(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &HeapTrim::trimNow);
}

void HeapTrim::soon()
{
    // Starting a running timer restarts its full wait, so calls at 0 s and 2 s give one trim, at
    // about 5 s.
    m_timer.start();
}

void HeapTrim::trimNow()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
