#pragma once

#include "data/audio_player.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// AudioPlayer on Qt Multimedia, playing assets compiled into the program's resources (":/<asset>")
// on the system's default output. The media player is created on first use.
class QtAudioPlayer : public QObject, public AudioPlayer
{
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<> stop() override;
    QCoro::Task<> setReleaseMode(AudioReleaseMode mode) override;
    QCoro::Task<> play(const QString &asset, double volume) override;
    QCoro::Task<> release() override;

    // None until the first play; for observation.
    const QMediaPlayer *mediaPlayer() const { return m_player; }

Q_SIGNALS:
    // The media player's status, state or error changed.
    void playerChanged();

private:
    void createPlayer();
    QCoro::Task<> waitUntilPlaying();
    void destroyPlayer();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::stop;
};
