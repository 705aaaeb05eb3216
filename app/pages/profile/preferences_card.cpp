/*
 * Shows the merchant's reminder, ticket, ringtone and volume settings and writes each choice back
 * as soon as it is made. Data runs in a loop: a control calls a setter of UserPreferences, its
 * `changed` signal calls render(), and render() sets the controls again from what is stored. No
 * setting is kept in the card itself, so a change made elsewhere shows up here in the same way.
 * The loop ends because render() silences the controls whose signals also fire on changes made by
 * code.
 */
#include "pages/profile/preferences_card.h"

#include "data/ringtones.h"
#include "data/user_preferences.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/toggle_switch.h"
#include "widgets/wrapped_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One setting: its title and what it does on the left, `control` on the right; gives the column of texts,
// for what goes below them.
QVBoxLayout *settingRow(QVBoxLayout *card, const QString &title, const QString &description, QWidget *control)
{
    // The labels get the same parent as the control, so the control must already have a parent
    // widget when it is handed in; the constructor creates its controls under child() for that
    // reason.
    QWidget *parent = control->parentWidget();
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(WrappedLabel::plain(title, AppTheme::titleMedium(), parent));
    texts->addWidget(WrappedLabel::plain(description, AppTheme::bodyMedium(), parent));
    row->addLayout(texts, 1);
    row->addWidget(control, 0, Qt::AlignTop);
    card->addLayout(row);
    // The column is already part of the card's layout here, so whatever the caller adds to it
    // lands under the description and stays to the left of the control.
    return texts;
}

// Puts a caption before `control` on one line. The items are caption (0), control (1) and stretch
// (2); the volume row relies on these positions when it inserts its percentage.
QHBoxLayout *labelled(const QString &label, QWidget *control)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(WrappedLabel::plain(label, AppTheme::bodyMedium(), control->parentWidget()));
    line->addWidget(control);
    line->addStretch(1);
    return line;
}

} // namespace

// Fills the controls and connects them first, then lets render() give them their stored values.
// The list of printers is copied here and not read again, so a printer installed later appears
// only in a card built afterwards.
PreferencesCard::PreferencesCard(UserPreferences &preferences, const QStringList &printers, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_preferences(preferences)
    , m_printers(printers)
    , m_reminderSwitch(new ToggleSwitch(child()))
    , m_reminderInterval(new QComboBox(child()))
    , m_ticketSwitch(new ToggleSwitch(child()))
    , m_printerChoice(new QComboBox(child()))
    , m_ticketStatus(new WrappedLabel(child()))
    , m_ringtoneChoice(new QComboBox(child()))
    , m_volumeSlider(new QSlider(Qt::Horizontal, child()))
    , m_volumeLabel(new QLabel(child()))
{
    auto *card = new QVBoxLayout(child());
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(18);
    card->addWidget(WrappedLabel::plain(u"Préférences"_s, AppTheme::headlineSmall(), child()));

    m_reminderSwitch->setAccessibleName(u"Rappel des commandes non validées"_s);
    QVBoxLayout *reminder = settingRow(
        card, u"Rappel des commandes non validées"_s,
        u"Une commande fermée sans être validée sonne de nouveau tant qu’elle attend sa validation."_s,
        m_reminderSwitch);
    // The minutes travel as item data and the text is for reading only: 1 gives "Chaque minute", 5
    // would give "Toutes les 5 minutes" with the data 5. render() finds the entry again by that
    // number.
    for (const std::chrono::minutes interval : UserPreferences::kReminderIntervals)
        m_reminderInterval->addItem(interval.count() == 1 ? u"Chaque minute"_s
                                                          : u"Toutes les %1 minutes"_s.arg(interval.count()),
                                    int(interval.count()));
    m_reminderInterval->setAccessibleName(u"Intervalle du rappel"_s);
    reminder->addLayout(labelled(u"Intervalle"_s, m_reminderInterval));
    connect(m_reminderSwitch, &QAbstractButton::toggled, &m_preferences,
            &UserPreferences::setRemindsWaitingOrders);
    // `activated` fires for a choice made by the user and not for setCurrentIndex(), so the combo
    // boxes need no signal blocker in render().
    connect(m_reminderInterval, &QComboBox::activated, this, [this](int index) {
        m_preferences.setReminderInterval(std::chrono::minutes(m_reminderInterval->itemData(index).toInt()));
    });

    m_ticketSwitch->setAccessibleName(u"Imprimer le ticket à la validation"_s);
    QVBoxLayout *ticket = settingRow(
        card, u"Imprimer le ticket à la validation"_s,
        u"Chaque commande validée imprime son ticket cuisine sur l’imprimante choisie, sans fenêtre."_s,
        m_ticketSwitch);
    m_printerChoice->addItems(m_printers);
    m_printerChoice->setAccessibleName(u"Imprimante du ticket"_s);
    ticket->addLayout(labelled(u"Imprimante"_s, m_printerChoice));
    m_ticketStatus->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kRed, 13, QFont::Medium}.applyTo(m_ticketStatus);
    ticket->addWidget(m_ticketStatus);
    // The printer is stored before the switch, so printing is not turned on while the stored
    // printer is still empty or one that has gone. The first setter may already run render() and
    // move the switch back, which is why the second uses the `on` received and not the state of
    // the switch.
    connect(m_ticketSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_preferences.setTicketPrinter(m_printerChoice->currentText());
        m_preferences.setPrintsTicketAtValidation(on);
    });
    connect(m_printerChoice, &QComboBox::activated, this,
            [this] { m_preferences.setTicketPrinter(m_printerChoice->currentText()); });

    for (const Ringtone &ringtone : ringtones())
        m_ringtoneChoice->addItem(ringtone.name, ringtone.id);
    m_ringtoneChoice->setAccessibleName(u"Sonnerie"_s);
    QVBoxLayout *sound = settingRow(
        card, u"Sonnerie des nouvelles commandes"_s,
        u"La sonnerie et le volume des alertes\u202F; «\u202FTester l’alerte\u202F» les fait entendre."_s,
        m_ringtoneChoice);
    // The range must be set before render() gives the slider its value: with Qt's default range of
    // 0 to 99, a volume of 100 would be cut to 99. It also comes before the connection below, so a
    // value moved by the new range is not stored as a choice.
    m_volumeSlider->setRange(UserPreferences::kMinimumVolume, UserPreferences::kMaximumVolume);
    m_volumeSlider->setSingleStep(5);
    m_volumeSlider->setPageStep(10);
    m_volumeSlider->setAccessibleName(u"Volume de la sonnerie"_s);
    m_volumeSlider->setMinimumWidth(180);
    m_volumeLabel->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().applyTo(m_volumeLabel);
    QHBoxLayout *volume = labelled(u"Volume"_s, m_volumeSlider);
    // Index 2 is the place of the stretch, so the percentage goes between the slider and the empty
    // space.
    volume->insertWidget(2, m_volumeLabel);
    sound->addLayout(volume);
    connect(m_ringtoneChoice, &QComboBox::activated, this, [this](int index) {
        m_preferences.setRingtoneId(m_ringtoneChoice->itemData(index).toString());
    });
    // A slider reports its value while it is being dragged, so the volume is stored, and the
    // percentage redrawn, at each step and not just on release.
    connect(m_volumeSlider, &QSlider::valueChanged, &m_preferences, &UserPreferences::setRingtoneVolume);

    connect(&m_preferences, &UserPreferences::changed, this, &PreferencesCard::render);
    render();
}

void PreferencesCard::render()
{
    // setChecked() and setValue() emit `toggled` and `valueChanged` even when called from code.
    // Without these blockers, showing the stored state would write it back, and a ticket switch
    // shown off for want of its printer would erase the stored wish.
    const QSignalBlocker quietReminder(m_reminderSwitch);
    const QSignalBlocker quietTicket(m_ticketSwitch);
    const QSignalBlocker quietVolume(m_volumeSlider);

    const bool reminds = m_preferences.remindsWaitingOrders();
    m_reminderSwitch->setChecked(reminds);
    // findData() gives -1 for an interval that is not in the list, and the box then shows no
    // choice.
    m_reminderInterval->setCurrentIndex(m_reminderInterval->findData(int(m_preferences.reminderInterval().count())));
    m_reminderInterval->setEnabled(reminds);

    // A printer chosen earlier and gone since turns the setting off: a ticket must not vanish unseen.
    const bool hasPrinter = !m_printers.isEmpty();
    const QString printer = m_preferences.ticketPrinter();
    // All three must hold. With "Cuisine" stored and only "Bureau" installed, the switch reads off
    // although printing is still stored as on; the box stays on "Bureau", and flipping the switch
    // stores that printer. Nothing is written here, so a later card that finds "Cuisine" again
    // shows the switch on.
    const bool prints = hasPrinter && m_preferences.printsTicketAtValidation() && m_printers.contains(printer);
    if (m_printers.contains(printer))
        m_printerChoice->setCurrentText(printer);
    m_ticketSwitch->setChecked(prints);
    m_ticketSwitch->setEnabled(hasPrinter);
    m_printerChoice->setEnabled(hasPrinter);
    m_printerChoice->setVisible(hasPrinter);
    m_ticketStatus->setText(hasPrinter ? QString() : kNoPrinterText);
    m_ticketStatus->setVisible(!hasPrinter);

    m_ringtoneChoice->setCurrentIndex(m_ringtoneChoice->findData(m_preferences.ringtoneId()));
    m_volumeSlider->setValue(m_preferences.ringtoneVolume());
    m_volumeLabel->setText(QString::number(m_preferences.ringtoneVolume()) + u" %"_s);
}
