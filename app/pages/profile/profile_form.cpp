/*
 * Edits the name, e-mail and zone of one profile and hands them to the ProfileSaver received at
 * construction. Typing goes into the line edits and, when there is a draft, also into that draft,
 * from which a rebuilt form can start. The button and Enter in the zone field both lead to save(),
 * which validates, marks the form busy, waits for the saver and then reports the outcome. The form
 * can be deleted during that wait or by a listener of `saved`, so save() checks that it still
 * exists before touching it again.
 */
#include "pages/profile/profile_form.h"

#include "data/outside_text.h"
#include "data/selvane_api_exception.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/profile_avatar.h"
#include "widgets/snackbar_host.h"
#include "widgets/text_field.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAvatarRadius = 28;
// Applies to the trimmed name, so spaces alone count as no name.
constexpr int kMinimumNameLength = 2;
// What the account can hold, in characters.
constexpr qsizetype kNameLimit = 100;
constexpr qsizetype kEmailLimit = 254;
constexpr qsizetype kZoneLimit = 80;

// What keeps a field's text (trimmed) from being sent as the person meant it, if anything: a line break
// or an invisible character (a pasted bidi override, a zero-width space) or more than `limit` characters.
QString textProblem(const QString &text, qsizetype limit)
{
    // This test comes before the length, so a text that fails both gets the message about
    // characters first.
    if (containsInvisibleOrControl(text))
        return u"Retirez les retours à la ligne et les caractères invisibles."_s;
    // Counts Unicode code points, not QChars: an emoji stored as a surrogate pair has a size() of
    // 2 but counts as 1 here, so the number shown is closer to what the person typed.
    const qsizetype length = text.toUcs4().size();
    if (length > limit)
        return u"Au plus %1 caractères (%2 saisis)."_s.arg(limit).arg(length);
    return {};
}

} // namespace

// Builds the column from top to bottom. The three fields must exist before keepDraftIn(), which
// may replace the profile's texts and then follows the edits.
ProfileForm::ProfileForm(const SelvaneProfile &profile, ProfileSaver saver,
                         std::shared_ptr<ProfileDraft> draft, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_saver(std::move(saver))
{
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(profile));
    column->addSpacing(26);

    m_name = addField(u"Nom complet"_s, profile.name);
    // addField() returns the inner field; its parent is the block that also holds the label, and
    // that block is what goes into the column.
    column->addWidget(m_name->parentWidget());
    column->addSpacing(18);
    m_email = addField(u"Adresse e-mail"_s, profile.email);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_email->parentWidget());
    column->addSpacing(18);
    m_zone = addField(u"Zone principale"_s, profile.zone);
    column->addWidget(m_zone->parentWidget());
    column->addSpacing(24);

    // Enter moves on to the next field; in the last one it saves.
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_email->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_zone->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(m_zone->lineEdit(), &QLineEdit::returnPressed, this, [this] { save(); });

    if (draft)
        keepDraftIn(profile, *draft);

    m_save = new ActionButton(u"Enregistrer"_s);
    m_save->setMinimumSize(140, 48);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignRight);

    setAccessibleName(u"Mon profil"_s);
}

// Tells whether a draft still belongs to the profile shown. Id 7, name "Ana", no e-mail and zone
// "Nord" give "7-Ana--Nord"; a new zone gives another string, and the old draft is then dropped.
QString ProfileForm::identity(const SelvaneProfile &profile)
{
    return QString::number(profile.id) % u'-' % profile.name % u'-' % profile.email % u'-' % profile.zone;
}

// Restores a matching draft or starts it over from the profile, then records later edits in it.
// The connections hold a plain pointer and the form keeps no share in the draft, so the caller
// must hold on to its shared_ptr as long as the form lives.
void ProfileForm::keepDraftIn(const SelvaneProfile &profile, ProfileDraft &draft)
{
    const QString ownIdentity = identity(profile);
    if (draft.identity == ownIdentity) {
        m_name->lineEdit()->setText(draft.name);
        m_email->lineEdit()->setText(draft.email);
        m_zone->lineEdit()->setText(draft.zone);
    } else {
        // Overwrites the caller's object in place, so its pointer stays valid and the next form
        // finds this identity.
        draft = ProfileDraft{ownIdentity, profile.name, profile.email, profile.zone};
    }
    // The draft outlives the form; the form writes to it only while it lives.
    const auto follow = [this](QString ProfileDraft::*field, TextField *source, ProfileDraft *target) {
        // `textEdited` reports what the user types and not setText(), so texts filled in by code
        // are not taken for edits. The untrimmed text is kept, to give back exactly what was
        // typed.
        connect(source->lineEdit(), &QLineEdit::textEdited, this,
                [field, target](const QString &text) { target->*field = text; });
    };
    follow(&ProfileDraft::name, m_name, &draft);
    follow(&ProfileDraft::email, m_email, &draft);
    follow(&ProfileDraft::zone, m_zone, &draft);
}

QWidget *ProfileForm::buildHeader(const SelvaneProfile &profile)
{
    auto *header = new QWidget(child());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new ProfileAvatar(profile.name, kAvatarRadius, header), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(WrappedLabel::plain(profile.displayName(), AppTheme::headlineSmall(), header));
    texts->addWidget(WrappedLabel::plain(profile.phone, AppTheme::bodyMedium(), header));
    row->addLayout(texts, 1);
    return header;
}

TextField *ProfileForm::addField(const QString &label, const QString &text)
{
    // The label and its field come and go together.
    auto *block = new QWidget(child());
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *caption = new QLabel(label, block);
    AppTheme::bodyMedium().withColor(AppColors::kInk).withWeight(800).applyTo(caption);
    layout->addWidget(caption);

    auto *field = new TextField(block);
    field->lineEdit()->setText(text);
    field->lineEdit()->setAccessibleName(label);
    caption->setBuddy(field->lineEdit());
    layout->addWidget(field);
    return field;
}

// Checks all the fields before answering, so each wrong one shows its message at once. Each error
// text is set even when empty, which clears the message of an earlier attempt.
bool ProfileForm::validate()
{
    const QString name = m_name->lineEdit()->text().trimmed();
    const QString email = m_email->lineEdit()->text().trimmed();
    const QString zone = m_zone->lineEdit()->text().trimmed();
    QString nameProblem = textProblem(name, kNameLimit);
    if (nameProblem.isEmpty() && name.size() < kMinimumNameLength)
        nameProblem = u"Saisissez votre nom."_s;
    QString emailProblem = textProblem(email, kEmailLimit);
    // The e-mail may be left empty; otherwise an "@" is all that is asked for here. The zone may
    // be empty too, while the name may not.
    if (emailProblem.isEmpty() && !email.isEmpty() && !email.contains(u'@'))
        emailProblem = u"Saisissez une adresse e-mail valide."_s;
    const QString zoneProblem = textProblem(zone, kZoneLimit);
    m_name->setErrorText(nameProblem);
    m_email->setErrorText(emailProblem);
    m_zone->setErrorText(zoneProblem);
    return nameProblem.isEmpty() && emailProblem.isEmpty() && zoneProblem.isEmpty();
}

void ProfileForm::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
}

// Without a snackbar host around the form, the message is dropped silently.
void ProfileForm::showMessage(const QString &text)
{
    if (SnackbarHost *messages = SnackbarHost::of(this))
        messages->showMessage(text, kMessageDuration);
}

QCoro::Task<> ProfileForm::save()
{
    // Enter in the zone field reaches this even while the button is busy, so the flag is what
    // keeps a second save from starting.
    if (m_saving || !validate())
        co_return;
    setSaving(true);

    // Read once, before the wait: these copies belong to the coroutine and remain usable if the
    // form is deleted meanwhile.
    const QString name = m_name->lineEdit()->text().trimmed();
    const QString email = m_email->lineEdit()->text().trimmed();
    const QString zone = m_zone->lineEdit()->text().trimmed();
    QPointer<ProfileForm> self(this);
    const ProfileSaver saver = m_saver; // the form may be gone when the answer comes

    // The failure is kept as text, so that success and failure both pass the same check of `self`
    // before anything is shown.
    std::optional<QString> failure;
    try {
        co_await saver(name, email, zone);
    } catch (...) {
        failure = failureText(std::current_exception(), u"Enregistrement impossible."_s);
    }
    // From the co_await to this test no member may be used, since the form may have been deleted
    // while the saver ran.
    if (!self)
        co_return;
    if (failure) {
        showMessage(*failure);
    } else {
        showMessage(u"Profil enregistré."_s);
        // Whoever hears this may replace the whole page, this form included.
        Q_EMIT saved();
        // The signal is delivered during the emit, so a listener may already have deleted the
        // form, and setSaving() would then write to freed memory.
        if (!self)
            co_return;
    }
    // Reached after a failure too, so the merchant can try again. On success the form stays busy
    // while the listeners of `saved` run.
    setSaving(false);
}
