#pragma once

#include "data/audio_player.h"
#include "data/decoded_sound.h"

#include <optional>

class QAudioSink;
class SoundStream;

// AudioPlayer on Qt Multimedia's audio output, playing MP3 assets compiled into the program's resources
// (":/<asset>") on the system's default output. Each asset is decoded once into memory (a ringtone is a
// few hundred kilobytes), and its samples go straight to the output: no media pipeline and no threads of
// its own. The output stream is opened by play() and closed again by stop(), so nothing of the sound
// system wakes the program while it is silent.
class QtAudioPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<> stop() override;
    QCoro::Task<> setReleaseMode(AudioReleaseMode mode) override;
    QCoro::Task<> play(const QString &asset, double volume) override;
    QCoro::Task<> release() override;

    // For observation: the open output (none while silent), and the stream it reads.
    const QAudioSink *output() const { return m_output; }
    const SoundStream *stream() const { return m_stream; }
    bool isPlaying() const;
    std::optional<double> playingVolume() const override;

Q_SIGNALS:
    // The output opened, changed state or closed.
    void outputChanged();

private:
    QCoro::Task<> waitUntilPlaying();
    void closeOutput();
    void closeOutputWhenDrained();

    DecodedSoundCache m_sounds;
    QAudioSink *m_output = nullptr;
    // play() has seen the output start: a later failure is reported with failed().
    bool m_started = false;
    SoundStream *m_stream = nullptr;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::Stop;
};
