#pragma once

#include "data/audio_player.h"
#include "data/repeated_log_gate.h"
#include "data/system_audio.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Why an alert that should ring is not heard.
enum class RingtoneTrouble {
    None,     // it rings, or nothing should
    NoOutput, // the system has no audio output: it rings again once one appears
    Failed,   // the output refused the sound, or ended it: it is tried again shortly
};

Q_DECLARE_METATYPE(RingtoneTrouble)

// What the alert plays on and listens to: the system's own by default. Tests put scripted parts here.
struct AlertAudio
{
    std::unique_ptr<AudioPlayer> ringtonePlayer = makeSystemAudioPlayer();
    // Plays the warning, beside a ringtone that may be ringing.
    std::unique_ptr<AudioPlayer> warningPlayer = makeSystemAudioPlayer();
    // The default output's description; none while the system has no output.
    std::function<std::optional<QString>()> defaultOutput = defaultAudioOutputName;
    // Tells when outputs appear, go or change; none: the system's own watch.
    std::unique_ptr<AudioOutputWatch> outputWatch;
};

// Rings the new-order ringtone in a loop until told to stop, and plays the warning that orders no longer
// arrive. Never fails towards its callers: audio failures are logged and swallowed, and told as
// ringtoneTrouble() so that the screens stop promising a sound nobody hears.
//
// While it should ring it watches its sound. A stream that fails or that the system ends (the output
// removed, the stream killed) starts again on the default output: kFirstRestartDelay later while an output
// exists, each further failure in a row waiting twice as long up to kLongestRestartDelay; at once when an
// output appears after there was none. When the default output changes while it rings on another one, it
// moves there. Outputs are watched, never polled. When calls overlap, the latest startLoop() or stop() wins.
class SelvaneOrderAlert : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kRingtoneAsset = "audio/new_delivery_notification.mp3";
    static constexpr auto kWarningAsset = "audio/orders_cut_off_warning.mp3";
    // What the screens say while the ringtone should ring and cannot.
    static inline const QString kRingtoneFailedText = QStringLiteral("La sonnerie n’a pas pu démarrer.");
    static inline const QString kNoOutputText =
        QStringLiteral("Aucune sortie audio : branchez un haut-parleur pour entendre les commandes.");
    static constexpr std::chrono::milliseconds kFirstRestartDelay{500};
    static constexpr std::chrono::milliseconds kLongestRestartDelay{2000};
    // A warning turned down with the ringtone must still be heard.
    static constexpr double kLeastWarningVolume = 0.6;

    explicit SelvaneOrderAlert(AlertAudio audio = {}, QObject *parent = nullptr);
    ~SelvaneOrderAlert() override;

    // Between startLoop() and stop(): the ringtone is meant to ring.
    bool isRinging() const { return m_ringing; }
    // Why the ringtone meant to ring is not heard; None again once it rings, and after stop().
    RingtoneTrouble ringtoneTrouble() const { return m_trouble; }
    // What the screens say for `trouble`; empty for None.
    static QString troubleText(RingtoneTrouble trouble);

    // The sound and its volume (0 to 1) from the next startLoop() on.
    void setRingtone(const QString &asset, double volume);
    const QString &ringtoneAsset() const { return m_asset; }
    double volume() const { return m_volume; }

    // (Re)starts the ringtone from its beginning, looping.
    QCoro::Task<> startLoop();
    // Silences the ringtone and cancels a startLoop() still preparing or a restart to come.
    QCoro::Task<> stop();
    // Plays the warning once, at the ringtone's volume but not below kLeastWarningVolume, whether or not
    // the ringtone rings.
    QCoro::Task<> playWarning();
    // stop(), then releases the players; the alert is not used afterwards. A failure to release is
    // not caught.
    QCoro::Task<> dispose();

Q_SIGNALS:
    void ringtoneTroubleChanged(RingtoneTrouble trouble);

private:
    // One attempt at ringing on the default output.
    QCoro::Task<> ringOnce();
    // The sound meant to ring is not heard: says why, and tries again when it can.
    void soundLost();
    void followOutputs();
    void setTrouble(RingtoneTrouble trouble);
    void logRingFailure(const QString &line);

    std::unique_ptr<AudioPlayer> m_player;
    std::unique_ptr<AudioPlayer> m_warningPlayer;
    std::function<std::optional<QString>()> m_defaultOutput;
    std::unique_ptr<AudioOutputWatch> m_outputWatch;
    QString m_asset = QString::fromLatin1(kRingtoneAsset);
    double m_volume = 1.0;
    // Counts the attempts to ring and the stop() calls; an attempt that sees another value after a wait
    // gives up.
    int m_generation = 0;
    bool m_ringing = false;
    // The output the ringtone plays on; none while it does not play.
    std::optional<QString> m_ringingOn;
    RingtoneTrouble m_trouble = RingtoneTrouble::None;
    QTimer m_restart;
    std::chrono::milliseconds m_restartDelay = kFirstRestartDelay;
    // An output that keeps failing gives one line a minute, not one per attempt.
    RepeatedLogGate m_failureLog;
};
