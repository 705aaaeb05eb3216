/*
 * Plays decoded sounds through winmm by passing a small ring of buffers back and forth with the
 * device. openOutput() readies the device, fills and queues the buffers and starts the timer; at
 * each tick refill() takes back the played ones and queues them again with the next samples, until
 * none is left. fill() advances m_position, the one reading point the buffers share, and each
 * buffer's queued flag tells whether winmm still holds it. closeOutput() ends a sound but keeps
 * the device, while releaseOutput() gives up both, as fail() does before it signals.
 */
#include "data/wave_out_audio_player.h"

#include "data/selvane_logging.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Well below one buffer's duration, so the queue never runs dry.
constexpr auto kRefillInterval = 50ms;

// Works on a buffer's own copy, so m_sound stays at full level for the next turn of a loop. The
// volume must lie between 0 and 1 for the result to fit in 16 bits: -32768 at 0.5 gives -16384.
void scale(QByteArray &samples, double volume)
{
    auto *sample = reinterpret_cast<qint16 *>(samples.data());
    const qsizetype count = samples.size() / DecodedSound::kBytesPerSample;
    for (qsizetype i = 0; i < count; ++i)
        sample[i] = qint16(sample[i] * volume);
}

} // namespace

QString waveOutErrorText(MMRESULT result)
{
    wchar_t text[MAXERRORLENGTH] = {};
    const QString described = waveOutGetErrorTextW(result, text, MAXERRORLENGTH) == MMSYSERR_NOERROR
                                  ? QString::fromWCharArray(text).trimmed()
                                  : QString();
    // The number stays even when winmm has no text for it: 4242 would read "erreur winmm (4242)".
    return u"%1 (%2)"_s.arg(described.isEmpty() ? u"erreur winmm"_s : described).arg(result);
}

WaveOutAudioPlayer::WaveOutAudioPlayer(QObject *parent)
    : DecodedSoundPlayer(parent)
{
    m_refillTimer.setInterval(kRefillInterval);
    connect(&m_refillTimer, &QTimer::timeout, this, &WaveOutAudioPlayer::refill);
    connect(&m_outputs, &AudioOutputWatch::outputsChanged, this, &WaveOutAudioPlayer::reopenIfIdle);
    // Ready before the first alert; one that cannot open now is opened by play().
    if (waveOutGetNumDevs() > 0)
        readyDevice(kReadySampleRate, kReadyChannelCount);
}

WaveOutAudioPlayer::~WaveOutAudioPlayer()
{
    // While queued, winmm holds pointers into m_buffers, so they are taken back before the members
    // go. The base destructor could not do it: by then this class's overrides are out of reach.
    releaseOutput();
}

std::optional<double> WaveOutAudioPlayer::playingVolume() const
{
    // The timer runs from the end of openOutput() until closeOutput(), so its being active is what
    // marks a sound as playing.
    return m_refillTimer.isActive() ? std::optional<double>(m_volume) : std::nullopt;
}

MMRESULT WaveOutAudioPlayer::readyDevice(int sampleRate, int channelCount)
{
    // The wave mapper picks the default output when it opens: another default needs another opening.
    const std::optional<QString> output = defaultAudioOutputName();
    if (m_device && sampleRate == m_deviceSampleRate && channelCount == m_deviceChannelCount &&
        output == m_deviceOutput)
        return MMSYSERR_NOERROR;
    releaseOutput();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channelCount);
    format.nSamplesPerSec = DWORD(sampleRate);
    format.wBitsPerSample = WORD(DecodedSound::kBytesPerSample * 8);
    // These two must agree with the fields above: at 44100 Hz mono with 2 bytes a sample, a block
    // is 2 bytes and a second 88200.
    format.nBlockAlign = WORD(channelCount * DecodedSound::kBytesPerSample);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    QElapsedTimer opening;
    opening.start();
    const MMRESULT opened = waveOutOpen(&m_device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (opened != MMSYSERR_NOERROR) {
        // A null handle is how the other methods know that no device is open.
        m_device = nullptr;
        qCWarning(lcAudio).noquote() << u"La sortie audio ne s’ouvre pas : "_s + waveOutErrorText(opened);
        return opened;
    }
    m_deviceSampleRate = sampleRate;
    m_deviceChannelCount = channelCount;
    m_deviceOutput = output;
    qCDebug(lcAudio) << "Audio output opened and kept ready in" << opening.nsecsElapsed() / 1000 << "µs";
    return MMSYSERR_NOERROR;
}

// A device plugged in or removed: an idle device is opened again on the default output at once; a sound
// playing goes on until it is stopped or fails, and the next play() opens the device anew.
void WaveOutAudioPlayer::reopenIfIdle()
{
    if (m_refillTimer.isActive() || waveOutGetNumDevs() == 0)
        return;
    // Read before releaseOutput() clears m_device; afterwards the format would fall back to the
    // ready one.
    const int sampleRate = m_device ? m_deviceSampleRate : kReadySampleRate;
    const int channelCount = m_device ? m_deviceChannelCount : kReadyChannelCount;
    // Released first, because readyDevice() would keep a device whose format and output name have
    // not changed. If the new opening fails, the next openOutput() tries again.
    releaseOutput();
    readyDevice(sampleRate, channelCount);
}

QCoro::Task<> WaveOutAudioPlayer::openOutput(const DecodedSound &sound, double volume, bool loop)
{
    if (waveOutGetNumDevs() == 0)
        throw AudioPlayerError(u"aucune sortie audio"_s);

    QElapsedTimer starting;
    starting.start();
    // Stops the sound under way and frees its buffers for filling; readyDevice() alone may keep
    // the device and leave them queued.
    closeOutput();
    const MMRESULT opened = readyDevice(sound.sampleRate, sound.channelCount);
    if (opened != MMSYSERR_NOERROR)
        throw AudioPlayerError(u"la sortie audio a refusé le son\u00A0: "_s + waveOutErrorText(opened));

    m_sound = sound;
    m_loops = loop;
    m_volume = std::clamp(volume, 0.0, 1.0);
    m_position = 0;
    // The four buffers hold 800 ms. A sound of 500 ms fills 200, 200 and 100 ms, and the fourth
    // stays unqueued. An empty sound queues nothing, and the first refill() ends it.
    for (Buffer &buffer : m_buffers) {
        if (!fill(buffer))
            break;
        const MMRESULT queued = queue(buffer);
        if (queued != MMSYSERR_NOERROR) {
            // The device may be gone: opened afresh next time.
            releaseOutput();
            throw AudioPlayerError(u"la sortie audio a refusé le son\u00A0: "_s + waveOutErrorText(queued));
        }
    }
    m_sinceProgress.start();
    m_refillTimer.start();
    qCDebug(lcAudio) << "First buffer queued" << starting.nsecsElapsed() / 1000 << "µs after play";
    co_return;
}

bool WaveOutAudioPlayer::fill(Buffer &buffer)
{
    // Counted in whole frames, so that no buffer splits a frame between channels: 44100 × 200 /
    // 1000 = 8820 frames, or 17640 bytes at 2 bytes a frame.
    const qsizetype frames = qsizetype(m_sound.sampleRate) * kBufferDuration.count() / 1000;
    const qsizetype wanted = frames * m_sound.bytesPerFrame();
    const QByteArray &samples = m_sound.samples;
    buffer.data.resize(wanted);
    qsizetype filled = 0;
    // A loop shorter than a buffer repeats inside it: 5000 bytes go into 17640 three times, then
    // 2640 more, where the next buffer resumes. Empty samples end the loop at once, even when
    // looping.
    while (filled < wanted && m_position < samples.size()) {
        const qsizetype chunk = std::min(wanted - filled, samples.size() - m_position);
        std::memcpy(buffer.data.data() + filled, samples.constData() + m_position, size_t(chunk));
        filled += chunk;
        m_position += chunk;
        if (m_loops && m_position == samples.size())
            m_position = 0;
    }
    buffer.data.truncate(filled);
    if (m_volume < 1.0)
        scale(buffer.data, m_volume);
    return filled > 0;
}

MMRESULT WaveOutAudioPlayer::queue(Buffer &buffer)
{
    // Cleared of the flags from its last trip, the done mark included. From here until takeBack(),
    // buffer.data must not be resized or replaced, as the header points into it.
    buffer.header = WAVEHDR{};
    buffer.header.lpData = buffer.data.data();
    buffer.header.dwBufferLength = DWORD(buffer.data.size());
    MMRESULT result = waveOutPrepareHeader(m_device, &buffer.header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR)
        return result;
    result = waveOutWrite(m_device, &buffer.header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) {
        // Undone here because takeBack() is called only for buffers marked queued, which this one
        // never became.
        waveOutUnprepareHeader(m_device, &buffer.header, sizeof(WAVEHDR));
        return result;
    }
    buffer.queued = true;
    return MMSYSERR_NOERROR;
}

void WaveOutAudioPlayer::takeBack(Buffer &buffer)
{
    // The device must have finished with the buffer, since winmm refuses to unprepare one still
    // queued. refill() checks the done flag first, and closeOutput() resets the device.
    waveOutUnprepareHeader(m_device, &buffer.header, sizeof(WAVEHDR));
    buffer.queued = false;
}

void WaveOutAudioPlayer::refill()
{
    bool progressed = false;
    bool anyQueued = false;
    for (Buffer &buffer : m_buffers) {
        if (buffer.queued && (buffer.header.dwFlags & WHDR_DONE)) {
            takeBack(buffer);
            progressed = true;
            // Filled and queued in one go, so the samples go out in order whichever buffer comes
            // back first. At the end of a sound played once, fill() gives false and the buffer
            // stays out.
            if (fill(buffer)) {
                const MMRESULT queued = queue(buffer);
                if (queued != MMSYSERR_NOERROR) {
                    fail(u"la sortie audio a refusé la suite du son\u00A0: "_s + waveOutErrorText(queued));
                    // The loop cannot go on: fail() has taken back the other buffers and closed
                    // the device.
                    return;
                }
            }
        }
        // Checked after the refilling, so a buffer just queued again counts as still to be heard.
        anyQueued = anyQueued || buffer.queued;
    }
    if (!anyQueued) {
        // A sound played once has been heard to its end; the device stays ready.
        closeOutput();
        return;
    }
    // A buffer lasts at most 200 ms, so a working device gives one back long before the 3 seconds
    // are over.
    if (progressed)
        m_sinceProgress.restart();
    else if (std::chrono::milliseconds(m_sinceProgress.elapsed()) > kStallTimeout)
        fail(u"la sortie audio ne joue plus"_s);
}

void WaveOutAudioPlayer::closeOutput()
{
    // Stopped even without a device, so that playingVolume() gives none. No buffer can be queued
    // in that case.
    m_refillTimer.stop();
    if (!m_device)
        return;
    // Reset hands every queued buffer back, marked done; the device stays open, idle.
    waveOutReset(m_device);
    for (Buffer &buffer : m_buffers) {
        if (buffer.queued)
            takeBack(buffer);
    }
}

void WaveOutAudioPlayer::releaseOutput()
{
    // Comes first because winmm will not close a device that still has buffers queued.
    closeOutput();
    if (m_device)
        waveOutClose(std::exchange(m_device, nullptr));
}

void WaveOutAudioPlayer::fail(const QString &reason)
{
    // A device that failed is not kept: the next play() opens the default output anew.
    releaseOutput();
    // Told last, so a listener that plays again from the signal finds the player already released.
    Q_EMIT failed(reason);
}
