#pragma once

#include "data/selvane_account.h"
#include "pages/profile/profile_form.h"

#include <QWidget>

#include <memory>

class AlertCheckCard;
class KeepAwakeCard;
class KeepAwakeSetting;
class PreferencesCard;
class SelvaneWindowController;
class StartupSettingCard;
class UserPreferences;

// The account's profile, editable, the launch-at-startup and keep-awake settings, the alert check (with the
// ringtone and volume chosen) and the merchant's preferences, inside its own page scroll. Built afresh from
// each loaded profile: a changed profile gets a new form and a card that reads its state again.
class ProfilePage : public QWidget
{
    Q_OBJECT

public:
    // Without a keep-awake setting, the page has no card for it.
    ProfilePage(const SelvaneProfile &profile, ProfileSaver saver,
                const SelvaneWindowController &windowController, UserPreferences &preferences,
                const QStringList &printers, KeepAwakeSetting *keepAwake = nullptr,
                std::shared_ptr<ProfileDraft> draft = {}, QWidget *parent = nullptr);

    ProfileForm *form() const { return m_form; }
    StartupSettingCard *startupCard() const { return m_startupCard; }
    KeepAwakeCard *keepAwakeCard() const { return m_keepAwakeCard; }
    AlertCheckCard *alertCheckCard() const { return m_alertCheckCard; }
    PreferencesCard *preferencesCard() const { return m_preferencesCard; }

Q_SIGNALS:
    // The profile was saved: the page's data is out of date.
    void saved();

private:
    ProfileForm *m_form;
    StartupSettingCard *m_startupCard;
    KeepAwakeCard *m_keepAwakeCard = nullptr;
    AlertCheckCard *m_alertCheckCard;
    PreferencesCard *m_preferencesCard;
};
