#pragma once

#include "data/audio_player.h"
#include "data/decoded_sound.h"

// What the players that send decoded samples straight to an output share: each asset decoded once, the
// release mode the next play() opens with, and the output that play() starts and stop() stops. A player may
// keep its output ready between sounds (so that an alert pays no opening); release() lets go of it.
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
    // Starts `sound` on the output (opening it unless it is ready) and completes once it plays; throws
    // AudioPlayerError when it cannot.
    virtual QCoro::Task<> openOutput(const DecodedSound &sound, double volume, bool loop) = 0;
    // Stops the sound, if any; the output may stay ready. Also called by the player's own destructor.
    virtual void closeOutput() = 0;
    // Stops the sound and lets go of the output, ready or not.
    virtual void releaseOutput() { closeOutput(); }

private:
    DecodedSoundCache m_sounds;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::Stop;
};
