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
// network changed (either may have left the realtime connection on a dead path that nothing reports), and
// how the request to keep the computer awake stands. The host owns it and emits; the application listens.
class MachineEvents : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void resumed();
    void networkChanged();
    void keepAwakeChanged(const SelvaneKeepAwakeState &state);
};
