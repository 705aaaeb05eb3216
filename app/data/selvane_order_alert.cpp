/*
 * Keeps a ringtone sounding through coroutines that wait on the audio player. startLoop() and the
 * restart timer lead to ringOnce(), and so does followOutputs() when an output appears or changes.
 * A failure, thrown or signalled by the player, ends in soundLost(), which either schedules a
 * retry or waits for an output. m_ringing holds the intent to ring, m_ringingOn what is achieved,
 * and m_generation tells an attempt resuming after a wait whether it is still the current one.
 */
#include "data/selvane_order_alert.h"

#include "data/selvane_logging.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString failureLine(const QString &what, const std::exception &error)
{
    return what + QString::fromUtf8(error.what());
}

} // namespace

SelvaneOrderAlert::SelvaneOrderAlert(AlertAudio audio, QObject *parent)
    : QObject(parent)
    , m_player(std::move(audio.ringtonePlayer))
    , m_warningPlayer(std::move(audio.warningPlayer))
    , m_defaultOutput(std::move(audio.defaultOutput))
    , m_outputWatch(audio.outputWatch ? std::move(audio.outputWatch) : std::make_unique<AudioOutputWatch>())
{
    m_restart.setSingleShot(true);
    // The returned task is dropped here: a QCoro task starts at once and runs on without an
    // awaiter.
    connect(&m_restart, &QTimer::timeout, this, [this] { ringOnce(); });
    // Covers a sound that breaks off after play() succeeded, when no attempt is left to catch an
    // exception.
    connect(m_player.get(), &AudioPlayer::failed, this, [this](const QString &reason) {
        logRingFailure(u"La sonnerie s'est arrêtée: "_s + reason);
        soundLost();
    });
    connect(m_outputWatch.get(), &AudioOutputWatch::outputsChanged, this, &SelvaneOrderAlert::followOutputs);
}

SelvaneOrderAlert::~SelvaneOrderAlert() = default;

QString SelvaneOrderAlert::troubleText(RingtoneTrouble trouble)
{
    switch (trouble) {
    case RingtoneTrouble::None:
        break;
    case RingtoneTrouble::NoOutput:
        return kNoOutputText;
    case RingtoneTrouble::Failed:
        return kRingtoneFailedText;
    }
    return {};
}

void SelvaneOrderAlert::setTrouble(RingtoneTrouble trouble)
{
    // Repeated failures of the same kind therefore send a single signal.
    if (trouble == m_trouble)
        return;
    m_trouble = trouble;
    Q_EMIT ringtoneTroubleChanged(trouble);
}

void SelvaneOrderAlert::logRingFailure(const QString &line)
{
    if (const std::optional<QString> admitted = m_failureLog.admit(line))
        qCWarning(lcAudio).noquote() << *admitted;
}

void SelvaneOrderAlert::setRingtone(const QString &asset, double volume)
{
    m_asset = asset;
    m_volume = volume;
}

QCoro::Task<> SelvaneOrderAlert::startLoop()
{
    m_ringing = true;
    m_restartDelay = kFirstRestartDelay;
    // Each alert's first failure is news.
    m_failureLog.reset();
    co_await ringOnce();
}

QCoro::Task<> SelvaneOrderAlert::ringOnce()
{
    m_restart.stop();
    m_ringingOn.reset();
    // If this attempt takes 5 and stop() then raises the counter to 6, the attempt sees the
    // difference at its next check and leaves.
    const int generation = ++m_generation;
    QPointer<SelvaneOrderAlert> self(this);
    // The pointer is tested first, because the alert may be destroyed during a wait and
    // m_generation would go with it.
    const auto superseded = [&] { return !self || m_generation != generation; };
    try {
        co_await m_player->stop();
        if (superseded())
            co_return;
        co_await m_player->setReleaseMode(AudioReleaseMode::Loop);
        if (superseded())
            co_return;
        // The output the player opens: the default one as the sound starts.
        const std::optional<QString> output = m_defaultOutput();
        co_await m_player->play(m_asset, m_volume);
        if (superseded())
            co_return;
        if (m_trouble != RingtoneTrouble::None)
            qCInfo(lcAudio).noquote()
                << u"La sonnerie a repris sur la sortie audio "_s + output.value_or(QString());
        // An empty name still marks the ringtone as playing; only an empty optional means it is
        // not.
        m_ringingOn = output.value_or(QString());
        m_failureLog.reset();
        setTrouble(RingtoneTrouble::None);
    } catch (const std::exception &error) {
        const QString line = failureLine(u"Lecture en boucle de la sonnerie impossible: "_s, error);
        // With the alert gone no member may be touched, so the line bypasses m_failureLog.
        if (!self) {
            qCWarning(lcAudio).noquote() << line;
            co_return;
        }
        logRingFailure(line);
        // A superseded attempt must not schedule a retry over the newer call.
        if (!superseded())
            soundLost();
    }
}

void SelvaneOrderAlert::soundLost()
{
    m_ringingOn.reset();
    // A failure that arrives after stop() must not bring the ringtone back.
    if (!m_ringing)
        return;
    if (!m_defaultOutput()) {
        // The next output to appear starts it again (followOutputs).
        m_restart.stop();
        setTrouble(RingtoneTrouble::NoOutput);
        return;
    }
    setTrouble(RingtoneTrouble::Failed);
    // The wait is used before it is doubled: from startLoop() on, successive failures wait 500,
    // 1000, 2000 and again 2000 ms.
    m_restart.start(m_restartDelay);
    m_restartDelay = std::min(m_restartDelay * 2, kLongestRestartDelay);
}

void SelvaneOrderAlert::followOutputs()
{
    if (!m_ringing)
        return;
    const std::optional<QString> output = m_defaultOutput();
    if (!output) {
        // A stream still playing on the output that went ends by itself (failed()).
        if (m_trouble != RingtoneTrouble::None)
            soundLost();
        return;
    }
    // Ringing on "A" while the default becomes "B" restarts the sound; a change that leaves "A"
    // the default does nothing.
    const bool movedAway = m_ringingOn && *m_ringingOn != *output;
    if (m_trouble != RingtoneTrouble::None || movedAway)
        ringOnce();
}

QCoro::Task<> SelvaneOrderAlert::stop()
{
    // The state changes before the first wait, so a pending attempt or a late failure already
    // finds the ringing called off.
    m_ringing = false;
    m_restart.stop();
    m_ringingOn.reset();
    ++m_generation;
    setTrouble(RingtoneTrouble::None);
    try {
        co_await m_player->stop();
    } catch (const std::exception &error) {
        qCWarning(lcAudio).noquote() << failureLine(u"Arrêt de la sonnerie impossible: "_s, error);
    }
}

QCoro::Task<> SelvaneOrderAlert::playWarning()
{
    QPointer<SelvaneOrderAlert> self(this);
    AudioPlayer *player = m_warningPlayer.get();
    // A ringtone volume of 0.3 gives a warning at 0.6, one of 0.8 stays at 0.8.
    const double volume = std::max(m_volume, kLeastWarningVolume);
    try {
        co_await player->stop();
        if (!self)
            co_return;
        co_await player->setReleaseMode(AudioReleaseMode::Stop);
        if (!self)
            co_return;
        co_await player->play(QString::fromLatin1(kWarningAsset), volume);
    } catch (const std::exception &error) {
        qCWarning(lcAudio).noquote() << failureLine(u"Lecture de l’avertissement impossible: "_s, error);
    }
}

QCoro::Task<> SelvaneOrderAlert::dispose()
{
    QPointer<SelvaneOrderAlert> self(this);
    // Stopping first cancels the restart timer and clears m_ringing, so no retry starts on a
    // released player.
    co_await stop();
    if (!self)
        co_return;
    co_await m_player->release();
    if (!self)
        co_return;
    co_await m_warningPlayer->release();
}
