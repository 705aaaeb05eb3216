/*
 * Stacks the profile form and the settings cards in one scrolling column and wires them together.
 * The page keeps no settings itself: each card works on the object passed to it, and the page
 * forwards the form's `saved` signal. The preferences, the window controller and the keep-awake
 * setting are held by reference in the cards, so they must outlive the page.
 */
#include "pages/profile/profile_page.h"

#include "data/ringtones.h"
#include "data/user_preferences.h"
#include "pages/profile/alert_check_card.h"
#include "pages/profile/keep_awake_card.h"
#include "pages/profile/preferences_card.h"
#include "pages/profile/profile_form.h"
#include "pages/profile/startup_setting_card.h"
#include "theme/app_theme.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ProfilePage::ProfilePage(const SelvaneProfile &profile, ProfileSaver saver,
                         const SelvaneWindowController &windowController, UserPreferences &preferences,
                         const QStringList &printers, KeepAwakeSetting *keepAwake,
                         std::shared_ptr<ProfileDraft> draft, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *layout = PageScroll::fillingColumn(this);
    // The cards are created as children of the widget that carries the column, not of the page
    // itself.
    QWidget *content = layout->parentWidget();

    layout->addWidget(
        new PageHeader(u"PARAMÈTRES"_s, u"Mon profil"_s,
                       u"Les modifications sont enregistrées directement dans votre compte Quenordis."_s,
                       AppTheme::bodyMedium().withSize(16), content));
    layout->addSpacing(26);

    m_form = new ProfileForm(profile, std::move(saver), std::move(draft), content);
    connect(m_form, &ProfileForm::saved, this, &ProfilePage::saved);
    layout->addWidget(m_form);
    layout->addSpacing(20);
    m_startupCard = new StartupSettingCard(windowController, content);
    layout->addWidget(m_startupCard);
    layout->addSpacing(20);
    // Without a setting both the card and its spacing are left out, and keepAwakeCard() returns
    // null; callers must test it.
    if (keepAwake) {
        m_keepAwakeCard = new KeepAwakeCard(*keepAwake, content);
        layout->addWidget(m_keepAwakeCard);
        layout->addSpacing(20);
    }
    m_alertCheckCard = new AlertCheckCard({}, AlertCheckCard::kRingDuration, content);
    layout->addWidget(m_alertCheckCard);
    layout->addSpacing(20);
    m_preferencesCard = new PreferencesCard(preferences, printers, content);
    layout->addWidget(m_preferencesCard);

    // "Tester l'alerte" plays what an order would.
    const auto followRingtone = [this, &preferences] {
        // The volume is stored as a percentage and passed on as a fraction: 80 becomes 0.8.
        // Dividing by 100.0 and not 100 avoids an integer division, which would give 0 for
        // anything below 100.
        m_alertCheckCard->setRingtone(ringtoneById(preferences.ringtoneId()).asset,
                                      preferences.ringtoneVolume() / 100.0);
    };
    // `changed` reports later changes only, so the alert card needs this first call to start with
    // the stored ringtone.
    followRingtone();
    connect(&preferences, &UserPreferences::changed, this, followRingtone);
}
