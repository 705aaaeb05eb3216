#pragma once

#include "widgets/panel.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QSlider;
class ToggleSwitch;
class UserPreferences;

// "Préférences": how the portal rings and prints for this merchant on this computer. Each control writes
// its choice to `preferences` at once. Ticket printing can only be turned on when `printers` names at
// least one printer; otherwise the card says why it stays off.
class PreferencesCard : public Panel
{
    Q_OBJECT

public:
    static inline const QString kNoPrinterText =
        QStringLiteral("Aucune imprimante n’est installée sur cet ordinateur\u00A0: le ticket ne peut pas être "
                       "imprimé automatiquement.");

    // `printers`: the system's printers (QPrinterInfo::availablePrinterNames()).
    PreferencesCard(UserPreferences &preferences, const QStringList &printers, QWidget *parent = nullptr);

    ToggleSwitch *reminderSwitch() const { return m_reminderSwitch; }
    QComboBox *reminderInterval() const { return m_reminderInterval; }
    ToggleSwitch *ticketSwitch() const { return m_ticketSwitch; }
    QComboBox *printerChoice() const { return m_printerChoice; }
    QLabel *ticketStatus() const { return m_ticketStatus; }
    QComboBox *ringtoneChoice() const { return m_ringtoneChoice; }
    QSlider *volumeSlider() const { return m_volumeSlider; }
    QLabel *volumeLabel() const { return m_volumeLabel; }

private:
    void render();

    UserPreferences &m_preferences;
    QStringList m_printers;
    ToggleSwitch *m_reminderSwitch;
    QComboBox *m_reminderInterval;
    ToggleSwitch *m_ticketSwitch;
    QComboBox *m_printerChoice;
    QLabel *m_ticketStatus;
    QComboBox *m_ringtoneChoice;
    QSlider *m_volumeSlider;
    QLabel *m_volumeLabel;
};
