#pragma once

#include "data/audio_player.h"
#include "data/decoded_sound.h"

// What the players that send decoded samples straight to an output share: each asset decoded once, the
// release mode the next play() opens with, and the output that play() opens and stop() closes. A player
// keeps nothing open between sounds.
class DecodedSoundPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    using AudioPlayer::AudioPlayer;

    QCoro::Task<> stop() override;
    // Applies from the next play(): a sound keeps the mode it was opened with.
    QCoro::Task<> setReleaseMode(AudioReleaseMode mode) override;
    QCoro::Task<> play(const QString &asset, double volume) override;
    QCoro::Task<> release() override;

protected:
    // Opens the output on `sound` and completes once it plays; throws AudioPlayerError when it cannot.
    virtual QCoro::Task<> openOutput(const DecodedSound &sound, double volume, bool loop) = 0;
    // Closes the output, if open; also called by the player's own destructor.
    virtual void closeOutput() = 0;

private:
    DecodedSoundCache m_sounds;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::Stop;
};
