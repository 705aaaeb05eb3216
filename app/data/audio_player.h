#pragma once

#include <QString>

#include <QCoroTask>

#include <stdexcept>

// What happens when a sound reaches its end.
enum class AudioReleaseMode {
    stop, // playback ends
    loop, // playback starts again from the beginning, without limit
};

// A player failure; what() is the reason, in UTF-8.
class AudioPlayerError : public std::runtime_error
{
public:
    explicit AudioPlayerError(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {}
};

// The audio player the ringing alert drives. Every operation completes asynchronously and may fail
// with AudioPlayerError.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;

    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> setReleaseMode(AudioReleaseMode mode) = 0;
    // Plays an application asset such as "audio/new_delivery_notification.mp3" at `volume`
    // (0 to 1); completes once playback has started.
    virtual QCoro::Task<> play(const QString &asset, double volume) = 0;
    // Frees the player; it is not used afterwards.
    virtual QCoro::Task<> release() = 0;
};
