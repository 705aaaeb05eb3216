#pragma once

#include "data/selvane_profile.h"

#include <QWidget>

#include <memory>

class AlertCheckCard;
class PreferencesCard;
class ProfileForm;
class SelvaneApi;
class SelvaneWindowController;
class StartupSettingCard;
class UserPreferences;

// The account's profile, editable, the launch-at-startup setting, the alert check (with the ringtone and
// volume chosen) and the merchant's preferences, inside its own page scroll. Built afresh from each loaded profile: a changed profile gets a new form and a card that reads
// its state again.
struct ProfileDraft;

class ProfilePage : public QWidget
{
    Q_OBJECT

public:
    ProfilePage(const SelvaneProfile &profile, const QString &token, const SelvaneApi &api,
                const SelvaneWindowController &windowController, UserPreferences &preferences,
                const QStringList &printers, std::shared_ptr<ProfileDraft> draft = {}, QWidget *parent = nullptr);

    ProfileForm *form() const { return m_form; }
    StartupSettingCard *startupCard() const { return m_startupCard; }
    AlertCheckCard *alertCheckCard() const { return m_alertCheckCard; }
    PreferencesCard *preferencesCard() const { return m_preferencesCard; }

Q_SIGNALS:
    // The profile was saved: the page's data is out of date.
    void saved();

private:
    ProfileForm *m_form;
    StartupSettingCard *m_startupCard;
    AlertCheckCard *m_alertCheckCard;
    PreferencesCard *m_preferencesCard;
};
