// The computer's sleep as Windows announces it to top-level windows: WM_POWERBROADCAST, read by the Win32
// core in win/power_broadcast.

#include "resume_watch.h"

#include "win/power_broadcast.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

struct ResumeWatch::Listener : QAbstractNativeEventFilter
{
    explicit Listener(ResumeWatch *watch)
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
        if (IsResumeBroadcast(msg.message, msg.wParam))
            Q_EMIT watch->resumed();
        return false; // Qt still handles the message
    }

    ResumeWatch *watch;
};

ResumeWatch::ResumeWatch(QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>(this))
{}

ResumeWatch::~ResumeWatch() = default;
