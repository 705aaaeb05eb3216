#pragma once

#include <QObject>

#include <memory>

// Tells whether the computer runs on battery, now and at each change. One implementation file per OS,
// chosen by CMake: power_source_watch_upower.cpp (UPower's OnBattery on the system bus),
// power_source_watch_win.cpp (the system's power status, read again at each WM_POWERBROADCAST with
// PBT_APMPOWERSTATUSCHANGE), power_source_watch_null.cpp (never on battery). Where the system cannot tell,
// the computer counts as on mains.
class PowerSourceWatch : public QObject
{
    Q_OBJECT

public:
    explicit PowerSourceWatch(QObject *parent = nullptr);
    ~PowerSourceWatch() override;

    bool isOnBattery() const { return m_onBattery; }

Q_SIGNALS:
    void changed(bool onBattery);

private:
    struct Listener;

    // What the system says now; changed() when it differs from before.
    void take(bool onBattery)
    {
        if (onBattery == m_onBattery)
            return;
        m_onBattery = onBattery;
        Q_EMIT changed(onBattery);
    }

    std::unique_ptr<Listener> m_listener;
    bool m_onBattery = false;
};
