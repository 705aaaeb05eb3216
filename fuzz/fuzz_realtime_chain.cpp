// The realtime road from a WebSocket text frame to the event the shell receives: the input is split
// into frames at each newline and handed, one after the other, to the live chain of a realtime
// service (Engine.IO session, Socket.IO client, service), as the socket would hand them over. The
// socket itself never connects (nothing listens at its address); the frames stand in for the server.
#include "data/selvane_realtime.h"
#include "data/socketio/engineio_session.h"
#include "data/socketio/socketio_client.h"

#include "fuzz_support.h"

#include <QCoreApplication>
#include <QWebSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Taken first unless the input's first byte is odd, so that most inputs start past the handshake.
const QStringList kHandshake = {
    uR"(0{"sid":"f","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})"_s,
    uR"(40{"sid":"s"})"_s};

// How many inputs reached the end of the road; printed at exit, to show the fuzzer gets that far.
std::size_t g_inputsPublishing = 0;

QWebSocket *liveWebSocket(const SelvaneRealtimeService &service)
{
    const SocketIoClient *client = service.socket();
    const auto *session = client ? client->findChild<EngineIoSession *>() : nullptr;
    return session ? session->findChild<QWebSocket *>() : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    static QCoreApplication application(*argc, *argv);
    std::atexit([] { std::fprintf(stderr, "inputs that published an event: %zu\n", g_inputsPublishing); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList frames;
    if (size == 0 || data[0] % 2 == 0)
        frames = kHandshake;
    if (size > 0) {
        const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
        for (const QByteArray &frame : rest.split('\n'))
            frames.append(QString::fromUtf8(frame));
    }

    QList<SelvaneRealtimeEvent> published;
    {
        auto service = std::make_unique<SelvaneRealtimeService>(u"http://127.0.0.1:9"_s);
        QObject::connect(service.get(), &SelvaneRealtimeService::events, service.get(),
                         [&published](const SelvaneRealtimeEvent &event) { published.append(event); });
        service->connect(u"jeton-fuzz"_s);
        for (const QString &frame : frames) {
            // A frame may close the session; the next one goes to whatever socket is live then.
            QWebSocket *socket = liveWebSocket(*service);
            if (!socket)
                break;
            Q_EMIT socket->textMessageReceived(frame);
        }
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    if (!published.isEmpty())
        ++g_inputsPublishing;
    for (const SelvaneRealtimeEvent &event : published) {
        FUZZ_CHECK(!event.deliveryId() || *event.deliveryId() >= 1);
        FUZZ_CHECK(!event.foodSelvaneId() || *event.foodSelvaneId() >= 1);
        FUZZ_CHECK(event.type() == SelvaneRealtimeEventType::NewOrder ||
                   event == SelvaneRealtimeEvent::resync());
    }
    return 0;
}
