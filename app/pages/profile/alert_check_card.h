#pragma once

#include "data/audio_output_check.h"
#include "widgets/panel.h"

#include <QCoroTask>

#include <chrono>

class ActionButton;
class QLabel;

// "Tester l’alerte": plays the new-order ringtone for a few seconds and says which audio output it
// went to, so the merchant learns before an order comes that it would not be heard. Without an audio
// output, or with the program's output muted, it says so in red.
class AlertCheckCard : public Panel
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRingDuration{3000};

    explicit AlertCheckCard(AudioOutputCheck::PlayerFactory makePlayer = {},
                            std::chrono::milliseconds ringDuration = kRingDuration,
                            QWidget *parent = nullptr);

    // The sound a check plays and its volume (0 to 1): the alert's, by default its first ringtone at full
    // volume.
    void setRingtone(const QString &asset, double volume);

    // Rings once; the button's action. Does nothing while a ring runs.
    QCoro::Task<> runCheck();

    AudioOutputCheck *check() const { return m_check; }
    ActionButton *testButton() const { return m_button; }
    QLabel *statusLabel() const { return m_status; }
    // What the status line says, and whether it is a warning.
    QString statusText() const;
    bool isWarning() const;
    // The outcome of the last ring, if any.
    const std::optional<AudioCheckResult> &lastResult() const { return m_lastResult; }

Q_SIGNALS:
    // The status line changed (also told to assistive tools).
    void statusAnnounced(const QString &text);

private:
    void render();

    AudioOutputCheck *m_check;
    std::chrono::milliseconds m_ringDuration;
    QString m_asset;
    double m_volume = 1.0;
    std::optional<AudioCheckResult> m_lastResult;
    ActionButton *m_button;
    QLabel *m_status;
};
