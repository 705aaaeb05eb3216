#pragma once

#include <QObject>
#include <QTimer>

// Gives the heap's free pages back to the system a few seconds after a burst of work (a reload, a page or
// a dialog built and dropped). The C library keeps them otherwise: megabytes held by a program that then
// waits all day. One timer per burst, nothing while idle.
class HeapTrim : public QObject
{
public:
    static constexpr int kDelayMs = 3000;

    explicit HeapTrim(QObject *parent = nullptr);

    // (Re)starts the wait: the trim comes once the work has been quiet for kDelayMs.
    void soon();

    // Runs the trim now (where the C library has one).
    static void trimNow();

private:
    QTimer m_timer;
};
