#pragma once

#include "data/selvane_account.h"
#include "widgets/panel.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class ActionButton;
class TextField;

// Sends the trimmed name, e-mail and zone; completes once the backend has taken them, throws
// SelvaneApiException (or anything else) when it has not.
using ProfileSaver = std::function<QCoro::Task<void>(QString name, QString email, QString zone)>;

// What was typed in a profile form, kept by whoever shows the page: a form built again for the same profile
// (same identity: id, name, e-mail and zone) starts from it, so a reload while the merchant types loses
// nothing. A changed profile gets a fresh form.
struct ProfileDraft
{
    QString identity;
    QString name;
    QString email;
    QString zone;
};

// The editable part of the profile page: a header with the avatar, then the name, e-mail address and
// main zone of the account, saved with "Enregistrer" or Enter in the zone field. The fields are checked
// only when saving. A successful save shows "Profil enregistré." and reports `saved`; a failed one shows
// the backend's message and keeps what was typed.
//
// A form serves one profile: whoever shows a changed profile builds a new form for it.
class ProfileForm : public Panel
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kMessageDuration{4000};

    // `draft` may be none: the form then starts from the profile and keeps nothing.
    ProfileForm(const SelvaneProfile &profile, ProfileSaver saver, std::shared_ptr<ProfileDraft> draft = {},
                QWidget *parent = nullptr);

    static QString identity(const SelvaneProfile &profile);

    // Checks the fields and sends the trimmed values. Does nothing while a save runs or when a field is
    // refused (the messages appear under the fields). What arrives after the form has gone is dropped.
    QCoro::Task<> save();

    bool isSaving() const { return m_saving; }

    TextField *nameField() const { return m_name; }
    TextField *emailField() const { return m_email; }
    TextField *zoneField() const { return m_zone; }
    ActionButton *saveButton() const { return m_save; }

Q_SIGNALS:
    // The backend has taken the new profile.
    void saved();

private:
    QWidget *buildHeader(const SelvaneProfile &profile);
    void keepDraftIn(const SelvaneProfile &profile, ProfileDraft &draft);
    TextField *addField(const QString &label, const QString &text);
    bool validate();
    void setSaving(bool saving);
    void showMessage(const QString &text);

    ProfileSaver m_saver;
    TextField *m_name = nullptr;
    TextField *m_email = nullptr;
    TextField *m_zone = nullptr;
    ActionButton *m_save = nullptr;
    bool m_saving = false;
};
