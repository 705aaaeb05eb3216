// The power source on Windows: the system's power status, read at start and again each time Windows tells
// the top-level windows that it may have changed (WM_POWERBROADCAST with PBT_APMPOWERSTATUSCHANGE), through
// the Win32 core in win/power_broadcast.

#include "power_source_watch.h"

#include "host_logging.h"
#include "win/power_broadcast.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

struct PowerSourceWatch::Listener : QAbstractNativeEventFilter
{
    explicit Listener(PowerSourceWatch *watch)
        : watch(watch)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Listener() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG &msg = *static_cast<const MSG *>(message);
        if (IsPowerStatusBroadcast(msg.message, msg.wParam))
            watch->take(IsOnBattery());
        return false; // Qt still handles the message
    }

    PowerSourceWatch *watch;
};

PowerSourceWatch::PowerSourceWatch(QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>(this))
{
    m_onBattery = IsOnBattery();
    qCInfo(lcHost) << (m_onBattery ? "The computer runs on battery" : "The computer runs on mains");
}

PowerSourceWatch::~PowerSourceWatch() = default;
