// Keeping the computer awake on Linux desktops. A desktop portal, where one answers on the session bus,
// is asked first (it also serves sandboxed installs); otherwise logind, on the system bus, holds an idle
// inhibitor for as long as we keep the descriptor it hands back open.

#include "keep_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

#include <utility>

using namespace Qt::StringLiterals;
using Status = SelvaneKeepAwakeState::Status;

namespace {

const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kLogindService = u"org.freedesktop.login1"_s;
const QString kWhy = u"Selvane attend les commandes de vos clients."_s;
// The portal's flags: suspend (4) and idle (8).
constexpr uint kPortalSuspendAndIdle = 4 | 8;

void closePortalRequest(const QString &handle)
{
    QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        kPortalService, handle, u"org.freedesktop.portal.Request"_s, u"Close"_s));
}

} // namespace

struct KeepAwake::Request
{
    // Each hold() is one generation: an answer to an older one is let go as it arrives.
    int generation = 0;
    // logind's inhibitor: it lasts as long as this descriptor is open.
    QDBusUnixFileDescriptor inhibitor;
    // The portal's request object, closed to let go.
    QString portalHandle;

    void letGo()
    {
        ++generation;
        inhibitor = QDBusUnixFileDescriptor();
        if (!portalHandle.isEmpty())
            closePortalRequest(std::exchange(portalHandle, QString()));
    }
};

KeepAwake::KeepAwake(QObject *parent)
    : QObject(parent)
    , m_request(std::make_unique<Request>())
{}

KeepAwake::~KeepAwake()
{
    m_request->letGo();
}

void KeepAwake::hold()
{
    if (m_state.status == Status::Held || m_state.status == Status::Pending)
        return;
    const int generation = ++m_request->generation;
    setState(Status::Pending);

    const auto askLogind = [this, generation] {
        QDBusConnection system = QDBusConnection::systemBus();
        if (!system.isConnected() ||
            !(system.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
            setState(Status::Unsupported);
            return;
        }
        QDBusMessage inhibit = QDBusMessage::createMethodCall(
            kLogindService, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"Inhibit"_s);
        inhibit << u"idle"_s << u"Selvane"_s << kWhy << u"block"_s;
        auto *watcher = new QDBusPendingCallWatcher(system.asyncCall(inhibit), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, generation](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
                    // Released meanwhile: the descriptor closes as the reply goes.
                    if (generation != m_request->generation)
                        return;
                    if (reply.isError()) {
                        setState(Status::Refused, reply.error().message());
                        return;
                    }
                    m_request->inhibitor = reply.value();
                    setState(Status::Held);
                });
    };

    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected() || !session.interface()->isServiceRegistered(kPortalService)) {
        askLogind();
        return;
    }
    QDBusMessage inhibit =
        QDBusMessage::createMethodCall(kPortalService, u"/org/freedesktop/portal/desktop"_s,
                                       u"org.freedesktop.portal.Inhibit"_s, u"Inhibit"_s);
    inhibit << QString() << kPortalSuspendAndIdle << QVariantMap{{u"reason"_s, kWhy}};
    auto *watcher = new QDBusPendingCallWatcher(session.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, askLogind](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (generation != m_request->generation) {
                    if (!reply.isError())
                        closePortalRequest(reply.value().path());
                    return;
                }
                // A portal without this interface (or one that says no) leaves logind to ask.
                if (reply.isError()) {
                    askLogind();
                    return;
                }
                m_request->portalHandle = reply.value().path();
                setState(Status::Held);
            });
}

void KeepAwake::release()
{
    m_request->letGo();
    setState(Status::Released);
}
