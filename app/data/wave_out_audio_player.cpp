#include "data/wave_out_audio_player.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Well below one buffer's duration, so the queue never runs dry.
constexpr auto kRefillInterval = 50ms;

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
    return u"%1 (%2)"_s.arg(described.isEmpty() ? u"erreur winmm"_s : described).arg(result);
}

WaveOutAudioPlayer::WaveOutAudioPlayer(QObject *parent)
    : DecodedSoundPlayer(parent)
{
    m_refillTimer.setInterval(kRefillInterval);
    connect(&m_refillTimer, &QTimer::timeout, this, &WaveOutAudioPlayer::refill);
}

WaveOutAudioPlayer::~WaveOutAudioPlayer()
{
    closeOutput();
}

std::optional<double> WaveOutAudioPlayer::playingVolume() const
{
    return m_device ? std::optional<double>(m_volume) : std::nullopt;
}

QCoro::Task<> WaveOutAudioPlayer::openOutput(const DecodedSound &sound, double volume, bool loop)
{
    if (waveOutGetNumDevs() == 0)
        throw AudioPlayerError(u"aucune sortie audio"_s);

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(sound.channelCount);
    format.nSamplesPerSec = DWORD(sound.sampleRate);
    format.wBitsPerSample = WORD(DecodedSound::kBytesPerSample * 8);
    format.nBlockAlign = WORD(sound.bytesPerFrame());
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    const MMRESULT opened = waveOutOpen(&m_device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (opened != MMSYSERR_NOERROR) {
        m_device = nullptr;
        throw AudioPlayerError(u"la sortie audio a refusé le son: "_s + waveOutErrorText(opened));
    }

    m_sound = sound;
    m_loops = loop;
    m_volume = std::clamp(volume, 0.0, 1.0);
    m_position = 0;
    for (Buffer &buffer : m_buffers) {
        if (!fill(buffer))
            break;
        const MMRESULT queued = queue(buffer);
        if (queued != MMSYSERR_NOERROR) {
            closeOutput();
            throw AudioPlayerError(u"la sortie audio a refusé le son: "_s + waveOutErrorText(queued));
        }
    }
    m_sinceProgress.start();
    m_refillTimer.start();
    co_return;
}

bool WaveOutAudioPlayer::fill(Buffer &buffer)
{
    const qsizetype frames = qsizetype(m_sound.sampleRate) * kBufferDuration.count() / 1000;
    const qsizetype wanted = frames * m_sound.bytesPerFrame();
    const QByteArray &samples = m_sound.samples;
    buffer.data.resize(wanted);
    qsizetype filled = 0;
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
    buffer.header = WAVEHDR{};
    buffer.header.lpData = buffer.data.data();
    buffer.header.dwBufferLength = DWORD(buffer.data.size());
    MMRESULT result = waveOutPrepareHeader(m_device, &buffer.header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR)
        return result;
    result = waveOutWrite(m_device, &buffer.header, sizeof(WAVEHDR));
    if (result != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(m_device, &buffer.header, sizeof(WAVEHDR));
        return result;
    }
    buffer.queued = true;
    return MMSYSERR_NOERROR;
}

void WaveOutAudioPlayer::takeBack(Buffer &buffer)
{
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
            if (fill(buffer)) {
                const MMRESULT queued = queue(buffer);
                if (queued != MMSYSERR_NOERROR) {
                    fail(u"la sortie audio a refusé la suite du son: "_s + waveOutErrorText(queued));
                    return;
                }
            }
        }
        anyQueued = anyQueued || buffer.queued;
    }
    if (!anyQueued) {
        // A sound played once has been heard to its end.
        closeOutput();
        return;
    }
    if (progressed)
        m_sinceProgress.restart();
    else if (std::chrono::milliseconds(m_sinceProgress.elapsed()) > kStallTimeout)
        fail(u"la sortie audio ne joue plus"_s);
}

void WaveOutAudioPlayer::closeOutput()
{
    if (!m_device)
        return;
    m_refillTimer.stop();
    // Reset hands every queued buffer back, marked done.
    waveOutReset(m_device);
    for (Buffer &buffer : m_buffers) {
        if (buffer.queued)
            takeBack(buffer);
    }
    waveOutClose(std::exchange(m_device, nullptr));
}

void WaveOutAudioPlayer::fail(const QString &reason)
{
    closeOutput();
    Q_EMIT failed(reason);
}
