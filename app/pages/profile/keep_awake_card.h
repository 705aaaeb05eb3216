#pragma once

#include "pages/profile/switch_setting_card.h"
#include "platform/machine_events.h"

class KeepAwakeSetting;

// Whether the computer is kept from sleeping while the merchant is signed in, as a card with a switch. The
// switch shows what the system holds, not the wish: when the system refuses, it reads off and the status
// line says why.
class KeepAwakeCard : public SwitchSettingCard
{
    Q_OBJECT

public:
    static inline const QString kTitle = QStringLiteral("Garder l'ordinateur éveillé");

    // The setting is lent by the root and outlives the card.
    explicit KeepAwakeCard(KeepAwakeSetting &setting, QWidget *parent = nullptr);

    // What the status line says for `state`.
    static QString statusText(const SelvaneKeepAwakeState &state);

private:
    void render();

    KeepAwakeSetting &m_setting;
};
