/*
 * Tells whether a ringing alert could be heard, and tests it by looping a sound for a given time.
 * Each check caches a status built from the default output's name and a process-wide muted flag; a
 * change of outputs or the end of a ring rebuilds it, and only a real difference is signalled. A
 * ring that played updates the flag before the registered checks refresh, so they agree.
 */
#include "data/audio_output_check.h"

#include "data/selvane_logging.h"
#include "data/selvane_order_alert.h"
#include "data/system_audio.h"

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
    , m_makePlayer(makePlayer ? std::move(makePlayer) : PlayerFactory(makeSystemAudioPlayer))
    , m_status(current())
{
    // current() leaves `muted` false, so the shared flag is laid over it: a check created after a
    // muted ring starts out muted.
    m_status.muted = s_programOutputMuted;
    s_checks.append(this);
    auto *watch = new AudioOutputWatch(this);
    connect(watch, &AudioOutputWatch::outputsChanged, this, &AudioOutputCheck::refresh);
}

AudioOutputCheck::~AudioOutputCheck()
{
    // The list holds raw pointers; a ring that ends later would otherwise call refresh() on a
    // deleted check.
    s_checks.removeOne(this);
}

AudioOutputStatus AudioOutputCheck::current()
{
    const std::optional<QString> name = defaultAudioOutputName();
    return {.hasDevice = name.has_value(), .deviceName = name.value_or(QString())};
}

void AudioOutputCheck::refresh()
{
    AudioOutputStatus status = current();
    status.muted = s_programOutputMuted;
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

QCoro::Task<AudioCheckResult> AudioOutputCheck::ring(std::chrono::milliseconds duration, QString asset,
                                                     double volume)
{
    // The check can be destroyed during a wait below, so members are touched after the first one
    // only behind this guard.
    const QPointer<AudioOutputCheck> self(this);
    m_ringing = true;
    std::unique_ptr<AudioPlayer> player = m_makePlayer();
    AudioCheckResult result;
    try {
        co_await player->stop();
        co_await player->setReleaseMode(AudioReleaseMode::Loop);
        co_await player->play(asset, volume);
        result.output = current();
        // The program's own output: a sound at zero volume reaches nobody.
        const std::optional<double> volume = player->playingVolume();
        // An unknown volume counts as not muted: none gives false, 0.0 gives true, 0.3 gives
        // false.
        result.output.muted = volume && *volume <= 0.0;
        co_await QCoro::sleepFor(duration);
    } catch (const AudioPlayerError &error) {
        result.output = current();
        result.failure = QString::fromUtf8(error.what());
        qCWarning(lcAudio) << "The test ring could not play:" << result.failure;
    }
    try {
        // Reached after a failed ring too; an error here is only logged, so the result keeps what
        // the ring found.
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
