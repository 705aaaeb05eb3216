#pragma once

#include "platform/machine_events.h"

#include <QObject>
#include <QPointer>
#include <QString>

class SelvaneWindowController;

// The merchant's wish to keep the computer awake while signed in (on unless turned off, remembered for
// the user in a small settings file) and when: on mains only (the default: a laptop on battery is let
// sleep rather than drained) or always. Carried out through the host: held while signed in, wished and,
// for OnMains, not on battery; released otherwise, and again as the power source changes. The state it
// tells is the host's, so a system that refuses reads as refused, not as on.
class KeepAwakeSetting : public QObject
{
    Q_OBJECT

public:
    // The controller is lent by the root and outlives the setting.
    explicit KeepAwakeSetting(const SelvaneWindowController &controller,
                              QString settingsPath = defaultSettingsPath(), QObject *parent = nullptr);
    // Releases the computer if it was held.
    ~KeepAwakeSetting() override;

    // In the user's configuration folder of the program.
    static QString defaultSettingsPath();

    enum class Mode { OnMains, Always };

    bool isWanted() const { return m_wanted; }
    // Remembers the wish and applies it at once when signed in.
    void setWanted(bool wanted);
    Mode mode() const { return m_mode; }
    // Remembers when to keep awake and applies it at once when signed in.
    void setMode(Mode mode);
    // Wished and signed in, but let go because the computer runs on battery (Mode::OnMains).
    bool isReleasedOnBattery() const;
    // Holds the computer awake from sign-in (when wished) and lets it go at sign-out.
    void setSignedIn(bool signedIn);

    SelvaneKeepAwakeState state() const;

Q_SIGNALS:
    void stateChanged(const SelvaneKeepAwakeState &state);

private:
    void apply();
    bool onBattery() const { return m_events && m_events->isOnBattery(); }

    const SelvaneWindowController &m_controller;
    QPointer<MachineEvents> m_events;
    const QString m_settingsPath;
    bool m_wanted = true;
    Mode m_mode = Mode::OnMains;
    bool m_signedIn = false;
    bool m_asked = false;
};
