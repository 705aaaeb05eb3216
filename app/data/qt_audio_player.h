#pragma once

#include "data/decoded_sound_player.h"

#include <optional>

class QAudioSink;
class SoundStream;

// AudioPlayer on Qt Multimedia's audio output, playing MP3 assets compiled into the program's resources
// (":/<asset>") on the system's default output. Each asset is decoded once into memory (a ringtone is a
// few hundred kilobytes), and its samples go straight to the output: no media pipeline and no threads of
// its own. The output stream is opened by play() and closed again by stop(), so nothing of the sound
// system wakes the program while it is silent.
class QtAudioPlayer : public DecodedSoundPlayer
{
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    // For observation: the open output (none while silent), and the stream it reads.
    const QAudioSink *output() const { return m_output; }
    const SoundStream *stream() const { return m_stream; }
    bool isPlaying() const;
    std::optional<double> playingVolume() const override;

Q_SIGNALS:
    // The output opened, changed state or closed.
    void outputChanged();

private:
    QCoro::Task<> openOutput(const DecodedSound &sound, double volume, bool loop) override;
    void closeOutput() override;
    QCoro::Task<> waitUntilPlaying();
    void closeOutputWhenDrained();

    QAudioSink *m_output = nullptr;
    // play() has seen the output start: a later failure is reported with failed().
    bool m_started = false;
    SoundStream *m_stream = nullptr;
};
