/*
 * Carries out the player operations through the output hooks a subclass supplies. The release mode
 * is only stored, then read when play() opens the output; release() also drops the decoded sounds.
 */
#include "data/decoded_sound_player.h"

QCoro::Task<> DecodedSoundPlayer::stop()
{
    closeOutput();
    co_return;
}

QCoro::Task<> DecodedSoundPlayer::setReleaseMode(AudioReleaseMode mode)
{
    m_releaseMode = mode;
    co_return;
}

QCoro::Task<> DecodedSoundPlayer::play(const QString &asset, double volume)
{
    // An unreadable asset fails before the sound playing now is cut.
    const DecodedSound &sound = m_sounds.sound(asset);
    closeOutput();
    co_await openOutput(sound, volume, m_releaseMode == AudioReleaseMode::Loop);
}

QCoro::Task<> DecodedSoundPlayer::release()
{
    releaseOutput();
    m_sounds.clear();
    co_return;
}
