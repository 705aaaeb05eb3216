#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// What happens when a sound reaches its end.
enum class AudioReleaseMode {
    Stop, // playback ends
    Loop, // playback starts again from the beginning, without limit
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
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> setReleaseMode(AudioReleaseMode mode) = 0;
    // Plays an application asset such as "audio/new_delivery_notification.mp3" at `volume`
    // (0 to 1); completes once playback has started.
    virtual QCoro::Task<> play(const QString &asset, double volume) = 0;
    // Frees the player; it is not used afterwards.
    virtual QCoro::Task<> release() = 0;

    // The volume of the sound playing now; none while silent, or when the player cannot tell.
    virtual std::optional<double> playingVolume() const { return std::nullopt; }

Q_SIGNALS:
    // A sound that had started stopped by itself because the output failed (the device went away or
    // refused to go on); `reason` is in French, for the log.
    void failed(const QString &reason);
};
