/*
 * Names the output Windows plays on by default and turns bursts of its device messages into single
 * outputsChanged() signals. An AudioOutputWatch owns a listener as its child; the listener filters
 * the application's native messages and restarts a timer at those about devices, and the watch
 * signals when the timer runs out. A watch made before the application object has no listener and
 * stays silent.
 */
#include "data/system_audio.h"

#include "data/wave_out_audio_player.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <dbt.h>

using namespace std::chrono_literals;

namespace {

// Asks the wave mapper which device it plays on (the user's default output).
#ifndef DRVM_MAPPER_PREFERRED_GET
constexpr UINT DRVM_MAPPER_PREFERRED_GET = 0x2000 + 21;
#endif

// Windows tells every top-level window when devices come and go; one change sends several messages.
class DeviceChangeListener final : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit DeviceChangeListener(AudioOutputWatch *watch)
        : QObject(watch)
    {
        // Each message restarts the wait: messages at 0, 100 and 300 ms give one signal, at 800
        // ms.
        m_settle.setSingleShot(true);
        m_settle.setInterval(500ms);
        connect(&m_settle, &QTimer::timeout, watch, &AudioOutputWatch::outputsChanged);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~DeviceChangeListener() override
    {
        // The watch may outlive the application object, and then there is nothing left to remove
        // the filter from.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG &msg = *static_cast<const MSG *>(message);
        if (msg.message == WM_DEVICECHANGE &&
            (msg.wParam == DBT_DEVNODES_CHANGED || msg.wParam == DBT_DEVICEARRIVAL ||
             msg.wParam == DBT_DEVICEREMOVECOMPLETE))
            m_settle.start();
        // False even for a device message: the filter only observes, and the message still has to
        // reach its window.
        return false;
    }

private:
    QTimer m_settle;
};

} // namespace

std::unique_ptr<AudioPlayer> makeSystemAudioPlayer()
{
    return std::make_unique<WaveOutAudioPlayer>();
}

std::optional<QString> defaultAudioOutputName()
{
    if (waveOutGetNumDevs() == 0)
        return std::nullopt;
    DWORD device = 0;
    DWORD flags = 0;
    const auto mapper = reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(WAVE_MAPPER));
    // Without an answer from the mapper, device 0 stands in; it exists, since the count above was
    // not zero.
    if (waveOutMessage(mapper, DRVM_MAPPER_PREFERRED_GET, reinterpret_cast<DWORD_PTR>(&device),
                       reinterpret_cast<DWORD_PTR>(&flags)) != MMSYSERR_NOERROR)
        device = 0;
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(device, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
        return QString();
    return QString::fromWCharArray(caps.szPname);
}

AudioOutputWatch::AudioOutputWatch(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication::instance())
        new DeviceChangeListener(this);
}

AudioOutputWatch::~AudioOutputWatch() = default;
