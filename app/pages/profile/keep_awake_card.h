#pragma once

#include "pages/profile/switch_setting_card.h"
#include "platform/keep_awake_setting.h"
#include "platform/machine_events.h"

class QComboBox;

// Whether the computer is kept from sleeping while the merchant is signed in, as a card with a switch and
// the choice of when: on mains only (the default) or always. The switch shows what the system holds, not
// the wish: when the system refuses, it reads off and the status line says why. On battery with "on mains
// only", the switch stays on and the status line says that the computer may sleep until it is plugged in.
class KeepAwakeCard : public SwitchSettingCard
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Garder l’ordinateur éveillé");
    static inline const QString kOnMainsText = QStringLiteral("Sur secteur uniquement");
    static inline const QString kAlwaysText = QStringLiteral("Toujours");
    static inline const QString kOnBatteryStatus =
        QStringLiteral("Sur batterie\u00a0: l’ordinateur peut se mettre en veille jusqu’au retour sur secteur.");

    // The setting is lent by the root and outlives the card.
    explicit KeepAwakeCard(KeepAwakeSetting &setting, QWidget *parent = nullptr);

    // What the status line says for `state`.
    static QString statusText(const SelvaneKeepAwakeState &state);

    // "Sur secteur uniquement" or "Toujours".
    QComboBox *modeChoice() const { return m_modeChoice; }

private:
    void render();

    KeepAwakeSetting &m_setting;
    QComboBox *m_modeChoice;
};
