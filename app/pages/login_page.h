#pragma once

#include "data/selvane_account.h"

#include <QCoroTask>

#include <QWidget>

#include <optional>

class ActionButton;
class CheckTile;
class LoginBrandPanel;
class MessageBanner;
class QScrollArea;
class QToolButton;
class SelvaneApi;
class SelvaneLogo;
class TextField;

// The sign-in screen: phone number and password of the platform account, "Se souvenir de moi", and
// on a window of 940 or more a navy brand panel beside the form (5 to 4). `submit` validates the two
// fields, calls `login` and raises `authenticated` with the session and the remember choice. A new page is
// built for every sign-in screen.
class LoginPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideLayoutWidth = 940;

    // `api` is borrowed: it must outlive the page.
    explicit LoginPage(const SelvaneApi &api, QWidget *parent = nullptr);

    // Started by the sign-in button and by Enter in the password field; ignored while busy.
    QCoro::Task<> submit();

    bool isBusy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }
    bool isPasswordObscured() const { return m_obscurePassword; }
    bool rememberMe() const { return m_rememberMe; }
    bool isWideLayout() const;

Q_SIGNALS:
    // Signed in. The root keeps the session as `remember` says and replaces this page, which stays busy
    // until then.
    void authenticated(const SelvaneSession &session, bool remember);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildPasswordToggle();
    void applyWidth(int width);
    bool validate();
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void setPasswordObscured(bool obscured);

    const SelvaneApi &m_api;

    bool m_obscurePassword = true;
    bool m_rememberMe = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_focusedOnce = false;

    LoginBrandPanel *m_brandPanel = nullptr;
    QScrollArea *m_formScroll = nullptr;
    SelvaneLogo *m_formLogo = nullptr;
    QWidget *m_logoRow = nullptr;
    TextField *m_phone = nullptr;
    TextField *m_password = nullptr;
    QToolButton *m_passwordToggle = nullptr;
    CheckTile *m_remember = nullptr;
    MessageBanner *m_errorBox = nullptr;
    QWidget *m_errorRow = nullptr;
    ActionButton *m_signIn = nullptr;
};
