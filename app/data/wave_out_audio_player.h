#pragma once

#include "data/decoded_sound_player.h"
#include "data/system_audio.h"

#include <QElapsedTimer>
#include <QTimer>

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <chrono>

// AudioPlayer on the system's waveform output (winmm waveOut) on the default device, through the wave
// mapper, which converts the sound to the device's own format: Qt 6.4's Windows output cannot (its Media
// Foundation resampler never loads), so it would stay silent. A few buffers of the decoded sound are
// queued on the device; while a sound plays, a timer gives each played buffer the samples that follow the
// last queued one, so a loop runs on without a gap. The device is kept ready: opened when the player is
// made (in the format of the program's ringtones), kept open, idle, between sounds, and opened again at
// once when the outputs change while it is idle, or at the next play() when the default output is another
// one or the sound another format, so that an alert pays no opening (7–21 ms under wine, more where a USB
// or Bluetooth output has to wake). A device that fails is closed and the sound's failure told (failed()).
// No callback thread: buffers are looked at from the timer, on the thread of the player.
class WaveOutAudioPlayer : public DecodedSoundPlayer
{
    Q_OBJECT

public:
    static constexpr int kBufferCount = 4;
    static constexpr std::chrono::milliseconds kBufferDuration{200};
    // With sound queued, a device that plays nothing for this long has stopped.
    static constexpr std::chrono::milliseconds kStallTimeout{3000};

    // The format the device is kept ready in: the program's ringtones' (44.1 kHz, mono).
    static constexpr int kReadySampleRate = 44100;
    static constexpr int kReadyChannelCount = 1;

    explicit WaveOutAudioPlayer(QObject *parent = nullptr);
    ~WaveOutAudioPlayer() override;

    std::optional<double> playingVolume() const override;

private:
    struct Buffer
    {
        WAVEHDR header{};
        QByteArray data;
        bool queued = false;
    };

    QCoro::Task<> openOutput(const DecodedSound &sound, double volume, bool loop) override;
    void closeOutput() override;
    void releaseOutput() override;
    // Opens the device for that format on the default output, unless it is open so already.
    MMRESULT readyDevice(int sampleRate, int channelCount);
    void reopenIfIdle();
    // The samples that come next, at the player's volume; false when a sound played once has ended.
    bool fill(Buffer &buffer);
    MMRESULT queue(Buffer &buffer);
    void takeBack(Buffer &buffer);
    void refill();
    void fail(const QString &reason);

    HWAVEOUT m_device = nullptr;
    // What the open device was opened for: its format and the default output then.
    int m_deviceSampleRate = 0;
    int m_deviceChannelCount = 0;
    std::optional<QString> m_deviceOutput;
    AudioOutputWatch m_outputs;
    DecodedSound m_sound;
    bool m_loops = false;
    double m_volume = 1.0;
    qsizetype m_position = 0;
    std::array<Buffer, kBufferCount> m_buffers;
    QTimer m_refillTimer;
    QElapsedTimer m_sinceProgress;
};

// The text winmm gives for `result`, with its number.
QString waveOutErrorText(MMRESULT result);
