#pragma once

#include "data/selvane_account.h"
#include "data/selvane_api.h"
#include "main/selvane_app_services.h"
#include "platform/keep_awake_setting.h"
#include "platform/selvane_window_controller.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class MessageBanner;
class SecureSelvaneSessionStore;
class SelvaneOrderAlert;
class SelvaneRealtimeService;
class SelvaneShell;
class SnackbarHost;

// The root of the application: owns the services of the run (the API client, the realtime service,
// the ringing alert and the remembered-session store), restores a remembered session at start, and
// shows one of three screens: the waiting page while restoring, the sign-in page when nobody is signed
// in, the portal shell otherwise. Signing in and out end here.
class SelvaneApp : public QWidget
{
    Q_OBJECT

public:
    // `refused`: a server URL would carry the session in clear; nothing is restored or sent.
    enum class Screen { Restoring, SignIn, Shell, Refused };

    // Builds the services and starts restoring the remembered session; the first screen is the
    // waiting page.
    explicit SelvaneApp(SelvaneAppServices services = {}, QWidget *parent = nullptr);
    // Takes the screen away, then starts disposing the realtime service and the alert (unless release()
    // already did).
    ~SelvaneApp() override;

    // Takes the application down in order: the screen (the shell stops its timers and disconnects), the
    // realtime service, then the alert. Completes when all three are done; the root is then empty and can
    // be deleted. The end of the program runs it.
    QCoro::Task<> release();

    QCoro::Task<> restoreSession();
    QCoro::Task<> authenticate(SelvaneSession session, bool remember);
    // Leaves the portal first (realtime connection, ringing, keep-awake), then forgets the remembered
    // session: a store that does not answer keeps nothing running with the token.
    QCoro::Task<> logout();
    // The backend refused the session in the middle of the work: leaves the portal, plays the warning that
    // orders no longer arrive, brings the window forward with the sign-in page under a banner saying
    // kSessionRefusedMessage until the next sign-in, says kSessionExpiredNotice on the desktop (a
    // notification that stays until read, and the tray tooltip), then forgets the session.
    QCoro::Task<> endRefusedSession();

    static inline const QString kSessionRefusedMessage = QStringLiteral(
        "Votre session n’est plus valide. Reconnectez-vous pour continuer à recevoir vos commandes.");
    static inline const QString kSessionExpiredNotice =
        QStringLiteral("Session expirée\u00A0: reconnectez-vous pour recevoir les commandes.");
    static inline const QString kSessionNotRememberedMessage = QStringLiteral(
        "Impossible de mémoriser la session sur cet ordinateur\u00A0: reconnectez-vous au prochain démarrage.");
    // The remembered session could not be deleted (sign-out, or sign-in without "remember").
    static inline const QString kSessionNotForgottenMessage =
        QStringLiteral("La session enregistrée n’a pas pu être effacée.");
    static constexpr int kRootMessageMs = 10000;
    // Under the waiting page's spinner while the remembered session is read again.
    static inline const QString kRestoreRetryText = QStringLiteral("Restauration de la session…");

    bool isRestoring() const { return m_restoring; }
    const std::optional<SelvaneSession> &session() const { return m_session; }
    Screen screen() const { return m_shownScreen; }
    // The widget of the screen on show.
    QWidget *currentScreen() const { return m_screen; }
    // Bottom messages over whichever screen is shown (the shell has its own).
    SnackbarHost *bottomMessages() const { return m_messages; }
    // What the banner above the sign-in page says after a refused session; empty while it is hidden.
    QString sessionEndedText() const;
    // Shows `text` for kRootMessageMs over the screen on show, in its own bottom messages if it has some.
    void showBottomMessage(const QString &text);

    SelvaneApi &dataSource() { return m_dataSource; }
    SelvaneRealtimeService *realtime() const { return m_realtime.get(); }
    SelvaneOrderAlert *orderAlert() const { return m_orderAlert.get(); }
    const SelvaneWindowController &windowController() const { return m_windowController; }
    KeepAwakeSetting &keepAwake() { return m_keepAwake; }

private:
    // The first configured server URL to which the token may not travel, or the empty text.
    QString refusedServerUrl() const;
    void rebuild();
    // Ends the signed-in screen and everything that works with the token, at once.
    void leavePortal();
    QWidget *buildScreen(Screen screen);
    // The waiting page says that the remembered session is read again.
    void showRestoreRetry();
    QWidget *buildSessionEndedBanner();
    void setSessionEndedBannerShown(bool shown);
    void retireScreen();
    void removeScreens();

    SelvaneApi m_dataSource;
    const ShellSettings m_shellSettings;
    const SelvaneWindowController m_windowController;
    KeepAwakeSetting m_keepAwake;
    std::unique_ptr<SelvaneRealtimeService> m_realtime;
    std::unique_ptr<SelvaneOrderAlert> m_orderAlert;
    // Shared with the operations under way, which may outlive the root.
    std::shared_ptr<SecureSelvaneSessionStore> m_sessionStore;
    const std::vector<std::chrono::milliseconds> m_sessionReadRetries;
    std::optional<SelvaneSession> m_session;
    bool m_restoring = false;
    Screen m_shownScreen = Screen::Restoring;
    QPointer<QWidget> m_screen;
    SnackbarHost *m_messages = nullptr;
    // Above the screen: shown from a refused session until the next sign-in.
    QPointer<QWidget> m_sessionEndedBanner;
};
