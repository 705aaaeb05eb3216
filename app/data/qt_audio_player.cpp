/*
 * Plays a decoded sound through a QAudioSink that pulls its samples from a SoundStream.
 * openOutput() creates the pair, then waits in waitUntilPlaying() until the sink runs, fails or
 * times out. Failure, draining and destruction end in closeOutput(), which takes both objects
 * down. m_output also marks which sound is current: code that resumes after a wait, a timer or a
 * signal compares its own sink with it and gives way when they differ.
 */
#include "data/qt_audio_player.h"

#include "data/sound_stream.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartTimeout = 10s;

QAudioFormat formatOf(const DecodedSound &sound)
{
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

bool isFailure(QAudio::Error error)
{
    // UnderrunError is left out: a late buffer is a gap in a sound that goes on, not its end.
    return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
}

} // namespace

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : DecodedSoundPlayer(parent)
{
    m_streamCheck.setInterval(kStreamCheckInterval);
    connect(&m_streamCheck, &QTimer::timeout, this, &QtAudioPlayer::checkStream);
}

QtAudioPlayer::~QtAudioPlayer()
{
    // The sink must go before the stream it reads; QObject's own cleanup of children would not
    // ensure that.
    closeOutput();
}

bool QtAudioPlayer::isPlaying() const
{
    // False while the last buffer drains, as the sink is idle by then, though playingVolume()
    // still gives its volume.
    return m_output && m_output->state() == QAudio::ActiveState;
}

std::optional<double> QtAudioPlayer::playingVolume() const
{
    return m_output ? std::optional<double>(m_output->volume()) : std::nullopt;
}

QCoro::Task<> QtAudioPlayer::openOutput(const DecodedSound &sound, double volume, bool loop)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        throw AudioPlayerError(u"aucune sortie audio"_s);

    m_stream = new SoundStream(sound.samples, loop, this);
    m_output = new QAudioSink(device, formatOf(sound), this);
    m_output->setVolume(volume);
    connect(m_output, &QAudioSink::stateChanged, this, [this, output = m_output](QAudio::State state) {
        if (output != m_output)
            return;
        // Before m_started is set, a failure is left to waitUntilPlaying(), which throws it to the
        // caller instead of emitting failed().
        if (m_started && state == QAudio::StoppedState && isFailure(output->error())) {
            endSound(u"la sortie audio s’est arrêtée"_s);
            return;
        }
        // A sound played once has been read to its end: close the stream once the output has played it.
        if (state == QAudio::IdleState && m_stream->atEnd())
            closeOutputWhenDrained();
        Q_EMIT outputChanged();
    });
    m_output->start(m_stream);
    Q_EMIT outputChanged();
    // Player and sink may both be deleted during the wait, so self is tested before m_output is
    // read.
    const QPointer<QtAudioPlayer> self(this);
    const QPointer<QAudioSink> output(m_output);
    co_await waitUntilPlaying();
    if (self && output && output == m_output) {
        m_started = true;
        m_streamCheck.start();
    }
}

void QtAudioPlayer::checkStream()
{
    // The server answers that it takes no data on a stream it killed.
    if (m_output && m_output->bytesFree() < 0)
        endSound(u"le serveur de son a mis fin au flux (sortie retirée ou flux coupé)"_s);
}

void QtAudioPlayer::endSound(const QString &reason)
{
    // Closed first, so that a slot of failed() already finds the player silent.
    closeOutput();
    Q_EMIT failed(reason);
}

QCoro::Task<> QtAudioPlayer::waitUntilPlaying()
{
    QPointer<QtAudioPlayer> self(this);
    const QPointer<QAudioSink> output(m_output);
    // One deadline covers all rounds of the loop, so repeated state changes cannot stretch the
    // wait.
    const QDeadlineTimer deadline(kStartTimeout);
    while (true) {
        // Stopped or released meanwhile: the later call wins.
        if (!self || !output || output != m_output)
            co_return;
        if (isFailure(output->error())) {
            closeOutput();
            throw AudioPlayerError(u"la sortie audio a refusé le son"_s);
        }
        // A very short sound may already be read to its end here, so idle counts as started too.
        if (output->state() == QAudio::ActiveState || output->state() == QAudio::IdleState)
            co_return;
        if (deadline.hasExpired()) {
            closeOutput();
            throw AudioPlayerError(u"la lecture n’a pas démarré"_s);
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning with a timeout of zero.
        co_await qCoro(this, &QtAudioPlayer::outputChanged,
                       std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
    }
}

void QtAudioPlayer::closeOutputWhenDrained()
{
    const QPointer<QAudioSink> output(m_output);
    // The stream is read out, but up to a full buffer may still be unheard. At 44100 Hz in 16-bit
    // stereo, 17640 bytes last 100 ms, so the timer fires after 150 ms.
    const auto buffered = std::chrono::microseconds(m_output->format().durationForBytes(m_output->bufferSize()));
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(buffered) + 50ms, this, [this, output] {
        if (output && output == m_output)
            closeOutput();
    });
}

void QtAudioPlayer::closeOutput()
{
    if (!m_output)
        return;
    // Closing the output ends its stream on the sound server: a silent player holds nothing open there.
    QAudioSink *output = std::exchange(m_output, nullptr);
    m_started = false;
    m_streamCheck.stop();
    output->disconnect(this);
    output->stop();
    delete output;
    delete std::exchange(m_stream, nullptr);
    // Also wakes a pending waitUntilPlaying(), which sees that its sink is no longer current and
    // returns.
    Q_EMIT outputChanged();
}
