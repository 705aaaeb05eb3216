/*
 * Builds the sign-in form and runs the sign-in. The constructor assembles the brand panel and the
 * scrollable form, and each resize chooses between that panel and the form's own logo. A submit
 * goes through validate, then setBusy, then the awaited login call: success emits authenticated
 * and leaves the page busy, while failure shows the error and unlocks the fields. The field
 * pointers are filled in by buildForm, so the other methods depend on it having run.
 */
#include "pages/login_page.h"

#include "data/selvane_api.h"
#include "data/selvane_api_exception.h"
#include "pages/login_brand_panel.h"
#include "pages/selvane_logo.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/centered_column_layout.h"
#include "widgets/check_tile.h"
#include "widgets/message_banner.h"
#include "widgets/page_header.h"
#include "widgets/text_field.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFormMaximumWidth = 440;
constexpr int kFormPadding = 32;
constexpr int kMinimumPhoneDigits = 9;

QLabel *textLabel(const QString &text, const TextStyle &style)
{
    auto *label = new WrappedLabel(text);
    style.applyTo(label);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// `widget` with `space` under it, so both come and go together.
QWidget *withSpaceBelow(QWidget *widget, int space, Qt::Alignment alignment = {})
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, space);
    layout->addWidget(widget, 0, alignment);
    return row;
}

// Counts ASCII digits alone, so the plus sign and the spaces do not matter: "+221 77 000 00 00"
// counts 12.
int decimalDigits(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

} // namespace

LoginPage::LoginPage(const SelvaneApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    // No parent is passed here: adding both widgets to the page's layout, at the end of the
    // constructor, makes them its children.
    m_brandPanel = new LoginBrandPanel;
    m_formScroll = new QScrollArea;
    m_formScroll->setWidgetResizable(true);
    m_formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formScroll->setFrameShape(QFrame::NoFrame);
    m_formScroll->viewport()->setAutoFillBackground(false);

    auto *formArea = new QWidget;
    auto *column = new CenteredColumnLayout(formArea);
    column->setContentsMargins(kFormPadding, kFormPadding, kFormPadding, kFormPadding);
    column->setMaximumColumnWidth(kFormMaximumWidth);
    column->setVerticalAlignment(Qt::AlignVCenter);
    column->addWidget(buildForm());
    m_formScroll->setWidget(formArea);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_brandPanel, 5);
    layout->addWidget(m_formScroll, 4);

    // Needs the panel and the logo row to exist, so it follows buildForm; it sets the starting
    // form before any resize event.
    applyWidth(width());
}

QWidget *LoginPage::buildForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_formLogo = new SelvaneLogo(false);
    m_logoRow = withSpaceBelow(m_formLogo, 40, Qt::AlignLeft);
    layout->addWidget(m_logoRow);

    layout->addWidget(new Eyebrow(u"Espace partenaire"_s));
    layout->addSpacing(10);
    layout->addWidget(textLabel(u"Bienvenue"_s, AppTheme::displaySmall()));
    layout->addSpacing(10);
    layout->addWidget(textLabel(u"Connectez-vous avec le compte associé à vos établissements."_s,
                                AppTheme::bodyMedium().withSize(15)));
    layout->addSpacing(34);

    const TextStyle fieldLabel = AppTheme::bodyMedium().withColor(AppColors::kInk).withWeight(700);
    layout->addWidget(textLabel(u"Numéro de téléphone"_s, fieldLabel));
    layout->addSpacing(8);
    m_phone = new TextField;
    m_phone->setLeadingIcon(u"phone"_s);
    QLineEdit *phone = m_phone->lineEdit();
    phone->setPlaceholderText(u"+221 77 000 00 00"_s);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone->setAccessibleName(u"Numéro de téléphone"_s);
    // The lambda reads m_password when Enter is pressed, so it can be connected before that field
    // is created below.
    connect(phone, &QLineEdit::returnPressed, this,
            [this] { m_password->lineEdit()->setFocus(Qt::OtherFocusReason); });
    layout->addWidget(m_phone);
    layout->addSpacing(18);

    layout->addWidget(textLabel(u"Mot de passe"_s, fieldLabel));
    layout->addSpacing(8);
    m_password = new TextField;
    m_password->setLeadingIcon(u"lock"_s);
    QLineEdit *password = m_password->lineEdit();
    password->setPlaceholderText(u"Votre mot de passe"_s);
    password->setAccessibleName(u"Mot de passe"_s);
    m_password->setTrailingWidget(buildPasswordToggle());
    connect(password, &QLineEdit::returnPressed, this, [this] { submit(); });
    layout->addWidget(m_password);
    layout->addSpacing(20);

    m_remember = new CheckTile(u"Se souvenir de moi"_s, u"Rester connecté sur cet ordinateur sécurisé."_s);
    connect(m_remember, &QCheckBox::toggled, this, [this](bool checked) { m_rememberMe = checked; });
    layout->addWidget(m_remember);
    layout->addSpacing(24);

    m_errorBox = new MessageBanner(u"error_outline"_s, AppColors::kRed, AppColors::kRedTint);
    m_errorRow = withSpaceBelow(m_errorBox, 16);
    m_errorRow->hide();
    layout->addWidget(m_errorRow);

    m_signIn = new ActionButton(u"Se connecter"_s);
    m_signIn->setMinimumHeight(52);
    m_signIn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_signIn, &QPushButton::clicked, this, [this] { submit(); });
    layout->addWidget(m_signIn);
    layout->addSpacing(24);

    auto *note =
        textLabel(u"Vos accès sont ceux du compte Quenordis auquel vos établissements sont affectés."_s,
                  AppTheme::bodyMedium().withSize(13));
    note->setAlignment(Qt::AlignHCenter);
    layout->addWidget(note);

    // Needs both the password field and its toggle, so it comes after them; it gives the toggle
    // its first icon and hint and sets the echo mode.
    setPasswordObscured(true);
    return form;
}

QWidget *LoginPage::buildPasswordToggle()
{
    m_passwordToggle = new QToolButton;
    m_passwordToggle->setIconSize(QSize(20, 20));
    m_passwordToggle->setFixedSize(36, 36);
    m_passwordToggle->setCursor(Qt::PointingHandCursor);
    // Tab reaches the toggle, but a click on it leaves the focus in the password field.
    m_passwordToggle->setFocusPolicy(Qt::TabFocus);
    connect(m_passwordToggle, &QToolButton::clicked, this,
            [this] { setPasswordObscured(!m_obscurePassword); });
    return m_passwordToggle;
}

// Keeps the flag, the echo mode, the icon and the hint in step. The icon and the hint describe
// what a click will do, not the current state.
void LoginPage::setPasswordObscured(bool obscured)
{
    m_obscurePassword = obscured;
    m_password->lineEdit()->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    const QString hint = obscured ? u"Afficher le mot de passe"_s : u"Masquer le mot de passe"_s;
    m_passwordToggle->setIcon(
        AppIcons::icon(obscured ? u"visibility"_s : u"visibility_off"_s, AppColors::kGrey));
    m_passwordToggle->setToolTip(hint);
    m_passwordToggle->setAccessibleName(hint);
}

// Asks isHidden rather than isVisible, so the answer is right even while the page itself is not on
// screen.
bool LoginPage::isWideLayout() const
{
    return !m_brandPanel->isHidden();
}

// The panel carries a logo of its own, so the form's logo is its opposite: shown at 939, hidden
// from 940.
void LoginPage::applyWidth(int width)
{
    const bool wide = width >= kWideLayoutWidth;
    m_brandPanel->setVisible(wide);
    m_logoRow->setVisible(!wide);
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show puts the focus in the phone field; later ones leave it where it was.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_phone->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

// Both fields are checked before returning, so both errors can show at once, and a field that
// passes has its error text emptied. The password is not trimmed: spaces alone count as one.
bool LoginPage::validate()
{
    const bool phoneValid = decimalDigits(m_phone->lineEdit()->text()) >= kMinimumPhoneDigits;
    const bool passwordValid = !m_password->lineEdit()->text().isEmpty();
    m_phone->setErrorText(phoneValid ? QString() : u"Saisissez un numéro de téléphone valide."_s);
    m_password->setErrorText(passwordValid ? QString() : u"Saisissez votre mot de passe."_s);
    return phoneValid && passwordValid;
}

void LoginPage::setBusy(bool busy)
{
    m_busy = busy;
    m_phone->lineEdit()->setEnabled(!busy);
    m_password->lineEdit()->setEnabled(!busy);
    m_remember->setEnabled(!busy);
    m_signIn->setBusy(busy);
}

// Clearing the error hides the whole row and leaves the old text in the banner, where the next
// error replaces it.
void LoginPage::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    if (m_error)
        m_errorBox->setText(*m_error);
    m_errorRow->setVisible(m_error.has_value());
}

QCoro::Task<> LoginPage::submit()
{
    // The busy check comes first, so a repeated Enter during a call does not even validate the
    // fields again.
    if (m_busy || !validate())
        co_return;
    setBusy(true);
    setError(std::nullopt);

    // The phone number is trimmed, but the password goes out exactly as typed, since spaces may
    // belong to it.
    const QString phone = m_phone->lineEdit()->text().trimmed();
    const QString password = m_password->lineEdit()->text();
    // The page may be deleted while the login is awaited. This pointer then turns null, so it must
    // be tested after the co_await before any member is touched.
    QPointer<LoginPage> self(this);
    QString failure;
    try {
        const SelvaneSession session = co_await m_api.login(phone, password);
        if (self)
            Q_EMIT authenticated(session, m_rememberMe);
        // Nothing touches the page after the signal, since a slot may delete it.
        co_return;
    } catch (...) {
        failure = failureText(std::current_exception(), u"La connexion a échoué. Réessayez."_s);
    }
    // A failure too can arrive after the page is gone; `failure` is a local, so storing it needed
    // no check.
    if (!self)
        co_return;
    setError(failure);
    setBusy(false);
}
