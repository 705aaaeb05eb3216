#include "main/selvane_app.h"

#include "data/outside_text.h"
#include "data/selvane_logging.h"
#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "data/selvane_session_store.h"
#include "data/system_audio.h"
#include "pages/login_page.h"
#include "pages/shell/selvane_shell.h"
#include "theme/app_colors.h"
#include "widgets/loading_state.h"
#include "widgets/message_banner.h"
#include "widgets/snackbar_host.h"
#include "widgets/state_message_panel.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return u"erreur inconnue"_s;
    }
}

void logSessionFailure(const QString &what, const std::exception_ptr &error)
{
    qCWarning(lcSession).noquote() << what + loggableText(errorText(error));
}

// The players given in `services`, the system's for the others.
AlertAudio alertAudioOf(SelvaneAppServices &services)
{
    AlertAudio audio;
    if (services.audioPlayer)
        audio.ringtonePlayer = std::move(services.audioPlayer);
    if (services.warningPlayer)
        audio.warningPlayer = std::move(services.warningPlayer);
    return audio;
}

// The services finish their disposal without the root; each lives until its own has ended.
QCoro::Task<> disposeRealtime(std::unique_ptr<SelvaneRealtimeService> realtime)
{
    co_await realtime->dispose();
}

QCoro::Task<> disposeAlert(std::unique_ptr<SelvaneOrderAlert> alert)
{
    co_await alert->dispose();
}

} // namespace

SelvaneApp::SelvaneApp(SelvaneAppServices services, QWidget *parent)
    : QWidget(parent)
    , m_dataSource(services.apiBaseUrl, services.apiLimits)
    , m_shellSettings(services.shell)
    , m_windowController(services.desktopHost)
    , m_keepAwake(m_windowController, services.settingsPath)
    , m_realtime(std::make_unique<SelvaneRealtimeService>(services.realtimeUrl, services.realtimeTimings))
    , m_orderAlert(std::make_unique<SelvaneOrderAlert>(alertAudioOf(services)))
    , m_sessionStore(std::make_shared<SecureSelvaneSessionStore>(
          services.secureStore ? services.secureStore : makeSystemSecureStore(), services.forgetMarkerPath,
          services.secureStoreDeadline))
    , m_sessionReadRetries(std::move(services.sessionReadRetries))
{
    setWindowTitle(u"Selvane"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSessionEndedBanner());
    m_messages = new SnackbarHost(this);

    if (const QString refused = refusedServerUrl(); !refused.isEmpty()) {
        // The token would cross the network in clear: nothing is restored, nothing is sent.
        qCCritical(lcSession).noquote() << u"Adresse de serveur refusée, la session y circulerait en clair "
                                           u"(https requis hors de cette machine): "_s +
                                               refused;
        m_shownScreen = Screen::Refused;
        m_screen = buildScreen(Screen::Refused);
        layout->addWidget(m_screen);
        return;
    }
    m_restoring = true;
    rebuild();
    if (!services.startupNotice.isEmpty())
        m_messages->showMessage(services.startupNotice, std::chrono::milliseconds(kRootMessageMs),
                                AppColors::kRed);
    restoreSession();
}

QString SelvaneApp::refusedServerUrl() const
{
    for (const QString &url : {m_dataSource.baseUrl(), m_realtime->serverUrl()}) {
        if (!isSafeServerUrl(url))
            return displayableServerUrl(url);
    }
    return {};
}

SelvaneApp::~SelvaneApp()
{
    removeScreens();
    if (m_realtime)
        disposeRealtime(std::move(m_realtime));
    if (m_orderAlert)
        disposeAlert(std::move(m_orderAlert));
}

QCoro::Task<> SelvaneApp::release()
{
    removeScreens();
    m_keepAwake.setSignedIn(false);
    std::unique_ptr<SelvaneRealtimeService> realtime = std::move(m_realtime);
    std::unique_ptr<SelvaneOrderAlert> alert = std::move(m_orderAlert);
    if (realtime)
        co_await realtime->dispose();
    if (alert)
        co_await alert->dispose();
}

void SelvaneApp::removeScreens()
{
    // The screens borrow the services, so they go first (also those retired but not yet deleted).
    if (auto *shell = qobject_cast<SelvaneShell *>(m_screen))
        shell->dispose();
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QCoro::Task<> SelvaneApp::restoreSession()
{
    const QPointer<SelvaneApp> self(this);
    const std::shared_ptr<SecureSelvaneSessionStore> store = m_sessionStore;
    const SelvaneApi api = m_dataSource;
    const std::vector<std::chrono::milliseconds> retries = m_sessionReadRetries;
    std::optional<SelvaneSession> candidate;
    try {
        // A store that cannot read the session for now (a profile still syncing at sign-in) keeps it:
        // asked again a few times before the sign-in page shows.
        for (size_t attempt = 0;; ++attempt) {
            bool unavailable = false;
            try {
                candidate = co_await store->read();
            } catch (const SecureStoreUnavailable &) {
                if (attempt >= retries.size())
                    throw;
                logSessionFailure(u"Session mémorisée illisible pour l’instant, nouvel essai : "_s,
                                  std::current_exception());
                unavailable = true;
            }
            if (!unavailable)
                break;
            if (!self)
                co_return;
            self->showRestoreRetry();
            co_await QCoro::sleepFor(retries[attempt]);
            if (!self)
                co_return;
        }
        if (candidate) {
            std::optional<SelvaneDashboard> dashboard;
            bool refused = false;
            try {
                dashboard = co_await api.dashboard(candidate->token);
            } catch (const SelvaneApiException &exception) {
                // Only a refused token forgets the session; any other failure keeps it for this run.
                refused = exception.refusesSession();
            }
            if (dashboard) {
                candidate = SelvaneSession{candidate->token, dashboard->profile};
                co_await store->save(*candidate);
            } else if (refused) {
                co_await store->clear();
                candidate.reset();
            }
        }
    } catch (...) {
        logSessionFailure(u"Restauration de session impossible: "_s, std::current_exception());
    }
    if (!self)
        co_return;
    self->m_session = std::move(candidate);
    self->m_restoring = false;
    self->rebuild();
}

QCoro::Task<> SelvaneApp::authenticate(SelvaneSession session, bool remember)
{
    const QPointer<SelvaneApp> self(this);
    const std::shared_ptr<SecureSelvaneSessionStore> store = m_sessionStore;
    bool failed = false;
    try {
        // Without "remember", a session remembered earlier must not outlive this sign-in.
        if (remember)
            co_await store->save(session);
        else
            co_await store->clear();
    } catch (...) {
        logSessionFailure(u"Enregistrement de session impossible: "_s, std::current_exception());
        failed = true;
    }
    if (!self)
        co_return;
    self->m_session = std::move(session);
    self->setSessionEndedBannerShown(false);
    self->rebuild();
    self->m_windowController.showOrdersStopped({});
    // The work goes on; the merchant only needs to know what the next start will do.
    if (failed)
        self->showBottomMessage(remember ? kSessionNotRememberedMessage : kSessionNotForgottenMessage);
}

QCoro::Task<> SelvaneApp::endRefusedSession()
{
    if (!m_session)
        co_return;
    qCWarning(lcSession).noquote() << u"Session refusée par le serveur, retour à la connexion."_s;
    // Nothing more is asked with the refused token.
    leavePortal();
    // The window may sit hidden in the tray while the merchant believes orders still ring: heard, seen
    // on the desktop until read, and on the sign-in page until the next sign-in.
    if (m_orderAlert)
        m_orderAlert->playWarning();
    m_windowController.showOrdersStopped(kSessionExpiredNotice);
    m_windowController.show();
    setSessionEndedBannerShown(true);
    const std::shared_ptr<SecureSelvaneSessionStore> store = m_sessionStore;
    try {
        co_await store->clear();
    } catch (...) {
        logSessionFailure(u"Suppression de session impossible: "_s, std::current_exception());
    }
}

QCoro::Task<> SelvaneApp::logout()
{
    const QPointer<SelvaneApp> self(this);
    const std::shared_ptr<SecureSelvaneSessionStore> store = m_sessionStore;
    leavePortal();
    bool forgotten = true;
    try {
        co_await store->clear();
    } catch (...) {
        logSessionFailure(u"Suppression de session impossible: "_s, std::current_exception());
        forgotten = false;
    }
    // The store keeps it marked to be forgotten: the next start will not sign this merchant back in.
    if (self && !forgotten)
        self->showBottomMessage(kSessionNotForgottenMessage);
}

void SelvaneApp::leavePortal()
{
    m_session.reset();
    // The shell stops its timers and disconnects the realtime service; the keep-awake request goes.
    rebuild();
    if (m_orderAlert)
        m_orderAlert->stop();
}

QString SelvaneApp::sessionEndedText() const
{
    if (!m_sessionEndedBanner || m_sessionEndedBanner->isHidden())
        return {};
    return m_sessionEndedBanner->findChild<MessageBanner *>()->text();
}

void SelvaneApp::setSessionEndedBannerShown(bool shown)
{
    // Gone with the screens at the end of the run.
    if (m_sessionEndedBanner)
        m_sessionEndedBanner->setVisible(shown);
}

QWidget *SelvaneApp::buildSessionEndedBanner()
{
    m_sessionEndedBanner = new QWidget(this);
    m_sessionEndedBanner->setAutoFillBackground(true);
    QPalette background = m_sessionEndedBanner->palette();
    background.setColor(QPalette::Window, AppColors::kPageBackground);
    m_sessionEndedBanner->setPalette(background);
    auto *row = new QHBoxLayout(m_sessionEndedBanner);
    row->setContentsMargins(24, 16, 24, 8);
    auto *banner =
        new MessageBanner(u"notifications_off"_s, AppColors::kRed, AppColors::kRedTint, m_sessionEndedBanner);
    banner->setText(kSessionRefusedMessage);
    row->addWidget(banner);
    m_sessionEndedBanner->hide();
    return m_sessionEndedBanner;
}

void SelvaneApp::showBottomMessage(const QString &text)
{
    SnackbarHost *messages = SnackbarHost::of(m_screen);
    (messages ? messages : m_messages)->showMessage(text, std::chrono::milliseconds(kRootMessageMs));
}

void SelvaneApp::rebuild()
{
    const Screen wanted = m_restoring ? Screen::Restoring : m_session ? Screen::Shell : Screen::SignIn;
    if (m_screen && wanted == m_shownScreen)
        return;
    retireScreen();
    m_keepAwake.setSignedIn(wanted == Screen::Shell);
    m_shownScreen = wanted;
    m_screen = buildScreen(wanted);
    // At its final size from the start, so nothing animates from a default size.
    m_screen->setGeometry(rect());
    layout()->addWidget(m_screen);
    m_screen->show();
}

QWidget *SelvaneApp::buildScreen(Screen screen)
{
    switch (screen) {
    case Screen::Restoring:
        // While the remembered session is checked: a spinner, and no control.
        return new LoadingState(u"Restauration de votre session partenaire"_s, this);
    case Screen::SignIn: {
        auto *signIn = new LoginPage(m_dataSource, this);
        connect(signIn, &LoginPage::authenticated, this, &SelvaneApp::authenticate);
        return signIn;
    }
    case Screen::Refused:
        return new StateMessagePanel(
            u"lock"_s, u"Connexion non sécurisée refusée"_s,
            u"Le serveur %1 n’est pas joint en https\u00A0: Selvane n’y enverra pas votre session. "
            u"Corrigez l’adresse du serveur dans la configuration."_s.arg(refusedServerUrl()),
            this);
    case Screen::Shell:
        break;
    }
    auto *shell = new SelvaneShell(m_dataSource, *m_session, m_realtime.get(), m_orderAlert.get(),
                                   m_windowController, &m_keepAwake, m_shellSettings, this);
    connect(shell, &SelvaneShell::logoutRequested, this, [this] { logout(); });
    connect(shell, &SelvaneShell::sessionRefused, this, &SelvaneApp::endRefusedSession);
    return shell;
}

void SelvaneApp::showRestoreRetry()
{
    if (m_shownScreen != Screen::Restoring || !m_screen || m_screen->findChild<QLabel *>())
        return;
    auto *caption = new QLabel(kRestoreRetryText, m_screen);
    caption->setTextFormat(Qt::PlainText);
    m_screen->layout()->addWidget(caption);
    m_screen->layout()->setAlignment(caption, Qt::AlignHCenter | Qt::AlignTop);
    m_screen->setAccessibleName(kRestoreRetryText);
    caption->show();
}

void SelvaneApp::retireScreen()
{
    if (!m_screen)
        return;
    // The shell stops its timers and its realtime connection now, not when it is finally deleted.
    if (auto *shell = qobject_cast<SelvaneShell *>(m_screen))
        shell->dispose();
    layout()->removeWidget(m_screen);
    m_screen->hide();
    // Later: the change may come from inside the screen (a click, a callback of the sign-in page).
    m_screen->deleteLater();
    m_screen = nullptr;
}
