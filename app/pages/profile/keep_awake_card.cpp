/*
 * Ties a switch and a mode list to the shared KeepAwakeSetting. What the user does goes to the
 * setting, and render reads everything back from it, so the card keeps no copy of the state. The
 * setting is held by reference and has to outlive the card.
 */
#include "pages/profile/keep_awake_card.h"

#include "platform/keep_awake_setting.h"
#include "theme/app_colors.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
using Status = SelvaneKeepAwakeState::Status;

KeepAwakeCard::KeepAwakeCard(KeepAwakeSetting &setting, QWidget *parent)
    : SwitchSettingCard(u"local_cafe"_s, kTitle,
                        u"Selvane empêche la mise en veille automatique tant que vous êtes connecté, pour ne "
                        u"manquer aucune commande."_s,
                        parent)
    , m_setting(setting)
    , m_modeChoice(new QComboBox(this))
{
    // The mode travels as an int in the item data, which findData matches and the handler casts
    // back, so the order of the entries is free to change.
    m_modeChoice->addItem(kOnMainsText, int(KeepAwakeSetting::Mode::OnMains));
    m_modeChoice->addItem(kAlwaysText, int(KeepAwakeSetting::Mode::Always));
    m_modeChoice->setAccessibleName(u"Quand garder l’ordinateur éveillé"_s);
    m_modeChoice->setCurrentIndex(m_modeChoice->findData(int(m_setting.mode())));
    addDetail(m_modeChoice);
    // activated comes only from the user, so the index set by render is not written back to the
    // setting.
    connect(m_modeChoice, &QComboBox::activated, this, [this](int index) {
        m_setting.setMode(KeepAwakeSetting::Mode(m_modeChoice->itemData(index).toInt()));
    });
    // Connected before render is connected to the same signal: slots run in connection order, so
    // render sees the new wish.
    connect(this, &SwitchSettingCard::flipped, &m_setting, &KeepAwakeSetting::setWanted);
    connect(&m_setting, &KeepAwakeSetting::stateChanged, this, &KeepAwakeCard::render);
    // A flip the host answers at once changes no state it tells of: the wish still changed.
    connect(this, &SwitchSettingCard::flipped, this, &KeepAwakeCard::render);
    render();
}

QString KeepAwakeCard::statusText(const SelvaneKeepAwakeState &state)
{
    switch (state.status) {
    case Status::Held:
        return u"Activé — l’ordinateur ne se mettra pas en veille tant que vous êtes connecté."_s;
    case Status::Pending:
        return u"Demande en cours auprès du système…"_s;
    case Status::Refused:
        // The system's reason is added after a colon only when there is one, so the sentence never
        // ends on a bare colon.
        return state.reason.isEmpty()
                   ? u"Le système a refusé de garder l’ordinateur éveillé."_s
                   : u"Le système a refusé de garder l’ordinateur éveillé\u00A0: "_s + state.reason;
    case Status::Unsupported:
        return u"Ce système ne permet pas à Selvane de garder l’ordinateur éveillé."_s;
    case Status::Released:
        break;
    }
    // Released: turned off (the card shows only while signed in).
    return u"Désactivé — l’ordinateur peut se mettre en veille et Selvane manquer des commandes."_s;
}

void KeepAwakeCard::render()
{
    const SelvaneKeepAwakeState state = m_setting.state();
    {
        // Bringing the list in line with the setting is not a choice by the user, so its signals
        // are held back for this block.
        const QSignalBlocker quiet(m_modeChoice);
        m_modeChoice->setCurrentIndex(m_modeChoice->findData(int(m_setting.mode())));
    }
    m_modeChoice->setEnabled(state.status != Status::Unsupported);
    // Tested before the status, because a Released status would otherwise show the switch off and
    // the text for a feature turned off, although the wish stands.
    if (m_setting.isReleasedOnBattery()) {
        // Still wished: it holds again once the computer is plugged in.
        showControl(false, true, true);
        showStatus(kOnBatteryStatus, AppColors::kGrey);
        return;
    }
    // A pending request already shows the switch on, while a refused one shows it off with the
    // reason in red.
    const bool on = state.status == Status::Held || state.status == Status::Pending;
    showControl(state.status == Status::Pending, on, state.status != Status::Unsupported);
    // Grey is left for Pending, Released and Unsupported.
    const QColor color = state.status == Status::Held      ? AppColors::kGreen
                         : state.status == Status::Refused ? AppColors::kRed
                                                           : AppColors::kGrey;
    showStatus(statusText(state), color);
}
