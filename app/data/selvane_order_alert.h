#pragma once

#include "data/audio_player.h"
#include "data/system_audio.h"

#include <QObject>

#include <memory>

// Rings the new-order ringtone in a loop until told to stop. Never fails towards its callers:
// audio failures are logged and swallowed, and told as ringtoneFailed() so that the screens stop promising
// a sound nobody hears. When calls overlap, the latest startLoop() or stop() wins.
class SelvaneOrderAlert : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kRingtoneAsset = "audio/new_delivery_notification.mp3";
    // What the screens say while the ringtone should ring and cannot.
    static inline const QString kRingtoneFailedText = QStringLiteral("La sonnerie n'a pas pu démarrer");

    explicit SelvaneOrderAlert(std::unique_ptr<AudioPlayer> player = makeSystemAudioPlayer(),
                               QObject *parent = nullptr);

    // The last startLoop() could not make the ringtone play, or it stopped by itself since; false again
    // after stop() or a startLoop() that plays.
    bool ringtoneFailed() const { return m_ringtoneFailed; }
    // The sound and its volume (0 to 1) from the next startLoop() on.
    void setRingtone(const QString &asset, double volume);
    const QString &ringtoneAsset() const { return m_asset; }
    double volume() const { return m_volume; }

    // (Re)starts the ringtone from its beginning, looping.
    QCoro::Task<> startLoop();
    // Silences the ringtone and cancels a startLoop() still preparing.
    QCoro::Task<> stop();
    // stop(), then releases the player; the alert is not used afterwards. A failure to release is
    // not caught.
    QCoro::Task<> dispose();

Q_SIGNALS:
    void ringtoneFailedChanged(bool failed);

private:
    void setRingtoneFailed(bool failed);

    std::unique_ptr<AudioPlayer> m_player;
    QString m_asset = QString::fromLatin1(kRingtoneAsset);
    double m_volume = 1.0;
    // Counts startLoop() and stop() calls; a startLoop() that sees another value after a wait gives up.
    int m_generation = 0;
    bool m_ringtoneFailed = false;
};
