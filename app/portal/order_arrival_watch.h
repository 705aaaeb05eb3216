#pragma once

#include "portal/realtime_watch.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Whether new orders can still reach the signed-in portal. They can while the realtime link is connected,
// and while the backend answers the portal's requests (reloads, catch-ups, look-ups): when neither has been
// heard from for `silenceLimit`, orders are cut off; the next sign of life of either lets them flow again.
// The silence counts from the watch's making (the portal's start), from the moment the link went down, or
// from the backend's last answer, whichever is latest; a link that stays down changing its retry delay is
// no sign of life.
class OrderArrivalWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSilenceLimit = std::chrono::minutes(2);
    // What the portal says while orders are cut off: on screen, and on the desktop.
    static inline const QString kCutOffText = QStringLiteral(
        "Les commandes n’arrivent plus : Selvane ne joint plus le serveur depuis 2 minutes. Vérifiez la "
        "connexion Internet ; les commandes reprendront dès son retour.");
    static inline const QString kCutOffNotice =
        QStringLiteral("Les commandes n’arrivent plus : vérifiez la connexion Internet.");

    explicit OrderArrivalWatch(std::chrono::milliseconds silenceLimit = kSilenceLimit,
                               QObject *parent = nullptr);

    bool isCutOff() const { return m_cutOff; }
    // Listens and counts no more; the portal calls it when it goes away.
    void stop();

public Q_SLOTS:
    void setRealtimeHealth(const RealtimeHealth &health);
    void noteBackendAnswered();

Q_SIGNALS:
    void cutOffChanged(bool cutOff);

private:
    void setCutOff(bool cutOff);

    QTimer m_silence;
    bool m_realtimeConnected = false;
    bool m_cutOff = false;
    bool m_stopped = false;
};
