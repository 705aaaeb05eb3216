#include "data/system_audio.h"

#include "data/qt_audio_player.h"
#include "data/selvane_logging.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <pulse/context.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

using namespace std::chrono_literals;

namespace {

// Outputs change in bursts (a device brings its sinks, then the default follows): told once they settle,
// when Qt's own list of outputs has caught up with the server.
constexpr auto kSettleTime = 200ms;

// The sound server's own news of its outputs: Qt 6.4 keeps QMediaDevices::audioOutputs() current with
// PulseAudio's sinks but never says that they changed. One connection for the whole process, on the
// server's client thread; changed() reaches the UI thread. None without a PulseAudio server (or PipeWire's).
class PulseOutputEvents : public QObject
{
    Q_OBJECT

public:
    static PulseOutputEvents *instance()
    {
        static PulseOutputEvents *events = [] {
            auto *made = new PulseOutputEvents(QCoreApplication::instance());
            if (made->m_context)
                return made;
            delete made;
            return static_cast<PulseOutputEvents *>(nullptr);
        }();
        return events;
    }

Q_SIGNALS:
    // A sink came or went, or the default output changed.
    void changed();

private:
    explicit PulseOutputEvents(QObject *parent)
        : QObject(parent)
        , m_loop(pa_threaded_mainloop_new())
    {
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Selvane");
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, &PulseOutputEvents::onState, this);
        pa_context_set_subscribe_callback(m_context, &PulseOutputEvents::onEvent, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(m_loop) < 0) {
            qCInfo(lcAudio) << "No sound server to watch the audio outputs with";
            pa_context_unref(std::exchange(m_context, nullptr));
        }
    }

    ~PulseOutputEvents() override
    {
        if (m_loop) {
            // The client thread ends first: nothing calls back afterwards.
            pa_threaded_mainloop_stop(m_loop);
            if (m_context) {
                pa_context_disconnect(m_context);
                pa_context_unref(m_context);
            }
            pa_threaded_mainloop_free(m_loop);
        }
    }

    // On the client thread.
    static void onState(pa_context *context, void *self)
    {
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (pa_operation *subscribing = pa_context_subscribe(
                    context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                    nullptr, nullptr))
                pa_operation_unref(subscribing);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The server went: so did its outputs.
            static_cast<PulseOutputEvents *>(self)->tell();
            break;
        default:
            break;
        }
    }

    // On the client thread.
    static void onEvent(pa_context *, pa_subscription_event_type_t event, uint32_t, void *self)
    {
        const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const int kind = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        // A sink's own changes (its volume, running or idle) are no news of the outputs.
        const bool sinkCameOrWent =
            facility == PA_SUBSCRIPTION_EVENT_SINK && kind != PA_SUBSCRIPTION_EVENT_CHANGE;
        if (sinkCameOrWent || facility == PA_SUBSCRIPTION_EVENT_SERVER)
            static_cast<PulseOutputEvents *>(self)->tell();
    }

    void tell() { QMetaObject::invokeMethod(this, &PulseOutputEvents::changed, Qt::QueuedConnection); }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};

} // namespace

std::unique_ptr<AudioPlayer> makeSystemAudioPlayer()
{
    return std::make_unique<QtAudioPlayer>();
}

std::optional<QString> defaultAudioOutputName()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::nullopt;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    return device.isNull() ? std::nullopt : std::optional<QString>(device.description());
}

AudioOutputWatch::AudioOutputWatch(QObject *parent)
    : QObject(parent)
{
    auto *settled = new QTimer(this);
    settled->setSingleShot(true);
    settled->setInterval(kSettleTime);
    connect(settled, &QTimer::timeout, this, &AudioOutputWatch::outputsChanged);
    const auto changed = [settled] { settled->start(); };
    connect(new QMediaDevices(this), &QMediaDevices::audioOutputsChanged, settled, changed);
    if (PulseOutputEvents *server = PulseOutputEvents::instance())
        connect(server, &PulseOutputEvents::changed, settled, changed);
}

AudioOutputWatch::~AudioOutputWatch() = default;

#include "system_audio_qt.moc"
