#pragma once

#include "data/selvane_profile.h"

#include <QWidget>

#include <memory>

class AlertCheckCard;
class ProfileForm;
class SelvaneApi;
class SelvaneWindowController;
class StartupSettingCard;

// The account's profile, editable, the launch-at-startup setting and the alert check, inside its own page
// scroll. Built afresh from each loaded profile: a changed profile gets a new form and a card that reads
// its state again.
struct ProfileDraft;

class ProfilePage : public QWidget
{
    Q_OBJECT

public:
    ProfilePage(const SelvaneProfile &profile, const QString &token, const SelvaneApi &api,
                const SelvaneWindowController &windowController, std::shared_ptr<ProfileDraft> draft = {},
                QWidget *parent = nullptr);

    ProfileForm *form() const { return m_form; }
    StartupSettingCard *startupCard() const { return m_startupCard; }
    AlertCheckCard *alertCheckCard() const { return m_alertCheckCard; }

Q_SIGNALS:
    // The profile was saved: the page's data is out of date.
    void saved();

private:
    ProfileForm *m_form;
    StartupSettingCard *m_startupCard;
    AlertCheckCard *m_alertCheckCard;
};
