#pragma once

#include "data/audio_player.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// Whether a ringing alert can be heard: is there an audio output, which one plays, and is the program's
// own output muted.
struct AudioOutputStatus
{
    bool hasDevice = false;
    QString deviceName; // the output's description; empty without one
    bool muted = false; // the program's output is muted or at zero volume

    bool canSound() const { return hasDevice && !muted; }
    friend bool operator==(const AudioOutputStatus &, const AudioOutputStatus &) = default;
};

// What a test ring found.
struct AudioCheckResult
{
    AudioOutputStatus output; // the output the ringtone went to
    QString failure;          // the player's reason when it could not play; empty when it played
};

// Watches the system's audio outputs and plays the ringtone on demand, for the merchant to check that
// new orders will be heard before one comes.
class AudioOutputCheck : public QObject
{
    Q_OBJECT

public:
    static inline const QString kNoOutputWarning =
        QStringLiteral("Aucune sortie audio\u00A0: les nouvelles commandes ne sonneront pas.");

    using PlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

    // `makePlayer` gives the player of each test ring; by default the system's, like the alert's.
    explicit AudioOutputCheck(PlayerFactory makePlayer = {}, QObject *parent = nullptr);
    ~AudioOutputCheck() override;

    // The outputs as they stand.
    static AudioOutputStatus current();
    // The last status seen (updated when the system's outputs change).
    const AudioOutputStatus &status() const { return m_status; }

    // Plays the ringtone `asset` at `volume` (0 to 1) for `duration` on the default output, stops and lets
    // the player go.
    QCoro::Task<AudioCheckResult> ring(std::chrono::milliseconds duration, QString asset, double volume);
    bool isRinging() const { return m_ringing; }

Q_SIGNALS:
    void statusChanged(const AudioOutputStatus &status);

private:
    void refresh();

    PlayerFactory m_makePlayer;
    AudioOutputStatus m_status;
    bool m_ringing = false;
};
