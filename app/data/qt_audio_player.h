#pragma once

#include "data/decoded_sound_player.h"

#include <QTimer>

#include <optional>

class QAudioSink;
class SoundStream;

// AudioPlayer on Qt Multimedia's audio output, playing MP3 assets compiled into the program's resources
// (":/<asset>") on the system's default output. Each asset is decoded once into memory (a ringtone is a
// few hundred kilobytes), and its samples go straight to the output: no media pipeline and no threads of
// its own. The output stream is opened by play() and closed again by stop(), so nothing of the sound
// system wakes the program while it is silent.
//
// A sound that the system ends (its output removed, its stream killed) is told with failed(). Qt's
// PulseAudio output says nothing of it (its state stays active, without error), so while a sound plays the
// player looks at its stream every kStreamCheckInterval: a stream the server no longer takes data from is
// gone.
class QtAudioPlayer : public DecodedSoundPlayer
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kStreamCheckInterval{250};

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
    void checkStream();
    void endSound(const QString &reason);

    QAudioSink *m_output = nullptr;
    // play() has seen the output start: a later failure is reported with failed().
    bool m_started = false;
    SoundStream *m_stream = nullptr;
    QTimer m_streamCheck;
};
