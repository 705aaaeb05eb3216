#include "data/audio_output_check.h"

#include "data/qt_audio_player.h"
#include "data/selvane_logging.h"
#include "data/selvane_order_alert.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QPointer>

#include <QCoroTimer>

using namespace Qt::StringLiterals;

namespace {

// The program's output is one for the whole process: what one check learns, every check shows.
bool s_programOutputMuted = false;
QList<AudioOutputCheck *> s_checks;

} // namespace

AudioOutputCheck::AudioOutputCheck(PlayerFactory makePlayer, QObject *parent)
    : QObject(parent)
    , m_makePlayer(makePlayer ? std::move(makePlayer)
                              : [] { return std::unique_ptr<AudioPlayer>(new QtAudioPlayer); })
    , m_status(current())
{
    m_status.muted = s_programOutputMuted;
    s_checks.append(this);
    auto *devices = new QMediaDevices(this);
    connect(devices, &QMediaDevices::audioOutputsChanged, this, [this] { refresh(); });
}

AudioOutputCheck::~AudioOutputCheck()
{
    s_checks.removeOne(this);
}

AudioOutputStatus AudioOutputCheck::current(const QAudioOutput *programOutput)
{
    AudioOutputStatus status;
    const QAudioDevice device = programOutput && !programOutput->device().isNull()
                                    ? programOutput->device()
                                    : QMediaDevices::defaultAudioOutput();
    status.hasDevice = !QMediaDevices::audioOutputs().isEmpty() && !device.isNull();
    status.deviceName = status.hasDevice ? device.description() : QString();
    status.muted = programOutput && (programOutput->isMuted() || programOutput->volume() <= 0.0f);
    return status;
}

void AudioOutputCheck::refresh(const QAudioOutput *programOutput)
{
    AudioOutputStatus status = current(programOutput);
    status.muted = status.muted || s_programOutputMuted;
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

QCoro::Task<AudioCheckResult> AudioOutputCheck::ring(std::chrono::milliseconds duration, QString asset,
                                                     double volume)
{
    const QPointer<AudioOutputCheck> self(this);
    m_ringing = true;
    std::unique_ptr<AudioPlayer> player = m_makePlayer();
    AudioCheckResult result;
    try {
        co_await player->stop();
        co_await player->setReleaseMode(AudioReleaseMode::loop);
        co_await player->play(asset, volume);
        result.output = current();
        // The program's own output, when the player is ours: a sound at zero volume reaches nobody.
        if (const auto *ours = dynamic_cast<const QtAudioPlayer *>(player.get())) {
            const std::optional<double> volume = ours->volume();
            result.output.muted = volume && *volume <= 0.0;
        }
        co_await QCoro::sleepFor(duration);
    } catch (const AudioPlayerError &error) {
        result.output = current();
        result.failure = QString::fromUtf8(error.what());
        qCWarning(lcAudio) << "The test ring could not play:" << result.failure;
    }
    try {
        co_await player->stop();
        co_await player->release();
    } catch (const AudioPlayerError &error) {
        qCWarning(lcAudio) << "The test ring's player could not be released:" << error.what();
    }
    if (self)
        m_ringing = false;
    // What the ring found about the program's output holds until the next ring.
    if (result.failure.isEmpty())
        s_programOutputMuted = result.output.muted;
    for (AudioOutputCheck *check : std::as_const(s_checks))
        check->refresh();
    co_return result;
}
