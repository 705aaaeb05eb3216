// The computer's sleep as logind announces it on the system bus: PrepareForSleep(true) before it sleeps,
// PrepareForSleep(false) once it has woken.

#include "resume_watch.h"

#include "host_logging.h"

#include <QDBusConnection>

using namespace Qt::StringLiterals;

// QtDBus delivers a bus signal only to a slot named by its signature.
class SleepSignalReceiver : public QObject
{
    Q_OBJECT

public:
    explicit SleepSignalReceiver(ResumeWatch *watch)
        : m_watch(watch)
    {}

public Q_SLOTS:
    void prepareForSleep(bool goingToSleep)
    {
        qCInfo(lcHost) << (goingToSleep ? "The computer goes to sleep" : "The computer woke from sleep");
        if (!goingToSleep)
            Q_EMIT m_watch->resumed();
    }

private:
    ResumeWatch *m_watch;
};

struct ResumeWatch::Listener
{
    explicit Listener(ResumeWatch *watch)
        : receiver(watch)
    {}

    SleepSignalReceiver receiver;
};

ResumeWatch::ResumeWatch(QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>(this))
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected() || !system.connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                                 u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s,
                                                 &m_listener->receiver, SLOT(prepareForSleep(bool))))
        qCInfo(lcHost) << "No word of the computer's sleep: logind is not reachable";
}

ResumeWatch::~ResumeWatch() = default;

#include "resume_watch_logind.moc"
