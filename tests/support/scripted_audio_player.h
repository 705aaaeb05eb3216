#pragma once

#include "data/audio_player.h"
#include "data/selvane_order_alert.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>

// An AudioPlayer for tests: records every call, completes each one on a later turn of the event loop
// (after `latency`), and fails the operations it is told to fail. What it "plays" is tracked, not
// heard. Like a real player it obeys the latest command: a play that completes after a later stop
// was issued stays silent, and so does a stop issued before a play that has sounded.
class ScriptedAudioPlayer : public AudioPlayer
{
    Q_OBJECT

public:
    enum class Operation { Stop, SetReleaseMode, Play, Release };

    explicit ScriptedAudioPlayer(QObject *parent = nullptr);

    QCoro::Task<> stop() override;
    QCoro::Task<> setReleaseMode(AudioReleaseMode mode) override;
    QCoro::Task<> play(const QString &asset, double volume) override;
    QCoro::Task<> release() override;

    // Script
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    // Every later call of `operation` fails with AudioPlayerError(reason), until succeedOn().
    void failOn(Operation operation, const QString &reason) { m_failures.insert(operation, reason); }
    void succeedOn(Operation operation) { m_failures.remove(operation); }
    // The sound playing now stops by itself, as when its device goes away (failed() is emitted).
    void breakOutput(const QString &reason);

    // Record. Calls as they were made: "stop", "setReleaseMode(loop)",
    // "play(audio/new_delivery_notification.mp3, 1)", "release".
    QStringList calls() const { return m_calls; }
    // Plays that made a sound.
    int playCount() const { return m_playCount; }
    // Sounding now.
    bool isPlaying() const { return m_soundingCall >= 0; }
    bool isLooping() const { return m_releaseMode == AudioReleaseMode::Loop; }
    QString asset() const { return m_asset; }
    double volume() const { return m_volume; }
    bool isReleased() const { return m_released; }

Q_SIGNALS:
    // As each call is made, before it completes; `call` as recorded in calls().
    void called(const QString &call);
    void playStarted();
    void stopped();

private:
    // Records the call; gives its place in the order of calls.
    int record(const QString &call);
    // Waits for the latency; false when the player is gone by then. Throws the scripted failure.
    QCoro::Task<bool> complete(Operation operation);

    std::chrono::milliseconds m_latency{0};
    QHash<Operation, QString> m_failures;
    QStringList m_calls;
    int m_playCount = 0;
    int m_lastStopCall = -1;
    int m_soundingCall = -1;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::Stop;
    QString m_asset;
    double m_volume = 0;
    bool m_released = false;
};

// An alert's audio with both players scripted (the system's outputs stay the real ones).
AlertAudio scriptedAlertAudio();
