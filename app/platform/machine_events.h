#pragma once

#include <QObject>
#include <QString>

// How the request to keep the computer awake stands.
struct SelvaneKeepAwakeState
{
    enum class Status {
        Released,    // not asked for: signed out, or turned off by the merchant
        Pending,     // asked; the system has not answered yet
        Held,        // the computer does not go to sleep on its own (the display still may)
        Refused,     // the system said no; `reason` says why
        Unsupported, // this system offers no way to ask
    };

    Status status = Status::Released;
    QString reason;

    friend bool operator==(const SelvaneKeepAwakeState &, const SelvaneKeepAwakeState &) = default;
};

// What the host hears from the machine, passed on to the application: the computer woke from sleep, the
// network changed (either may have left the realtime connection on a dead path that nothing reports), how
// the request to keep the computer awake stands, and whether the computer runs on battery. The host owns it
// and emits; the application listens.
class MachineEvents : public QObject
{
    Q_OBJECT

public:
    // On battery now; false where the host cannot tell (a desktop PC on mains reads the same).
    bool isOnBattery() const { return m_onBattery; }
    // The host tells what the system says; powerSourceChanged follows a change.
    void setOnBattery(bool onBattery)
    {
        if (onBattery == m_onBattery)
            return;
        m_onBattery = onBattery;
        Q_EMIT powerSourceChanged(onBattery);
    }

Q_SIGNALS:
    void resumed();
    void networkChanged();
    void keepAwakeChanged(const SelvaneKeepAwakeState &state);
    void powerSourceChanged(bool onBattery);

private:
    bool m_onBattery = false;
};
