// The power source as UPower tells it on the system bus: its OnBattery property, read at start (without
// waiting for the answer) and followed through PropertiesChanged. Without UPower (a desktop PC, a container),
// the computer counts as on mains.

#include "power_source_watch.h"

#include "host_logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.UPower"_s;
const QString kPath = u"/org/freedesktop/UPower"_s;
const QString kProperty = u"OnBattery"_s;

} // namespace

// QtDBus delivers a bus signal only to a slot named by its signature.
class PowerPropertiesReceiver : public QObject
{
    Q_OBJECT

public:
    explicit PowerPropertiesReceiver(std::function<void(bool)> take)
        : m_take(std::move(take))
    {}

public Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface == kService && changed.contains(kProperty))
            m_take(changed.value(kProperty).toBool());
    }

private:
    std::function<void(bool)> m_take;
};

struct PowerSourceWatch::Listener
{
    explicit Listener(PowerSourceWatch *watch)
        : receiver([watch](bool onBattery) { watch->take(onBattery); })
    {}

    PowerPropertiesReceiver receiver;
};

PowerSourceWatch::PowerSourceWatch(QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<Listener>(this))
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return;
    system.connect(kService, kPath, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s,
                   &m_listener->receiver, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, u"org.freedesktop.DBus.Properties"_s,
                                                      u"Get"_s);
    get << kService << kProperty;
    auto *watcher = new QDBusPendingCallWatcher(system.asyncCall(get, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            qCInfo(lcHost) << "No word of the power source: UPower is not reachable";
            return;
        }
        take(reply.value().variant().toBool());
    });
}

PowerSourceWatch::~PowerSourceWatch() = default;

#include "power_source_watch_upower.moc"
