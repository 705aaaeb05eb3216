#include "support/app_root.h"
#include "support/backend_requests.h"
#include "support/log_recorder.h"
#include "support/memory_key_value_store.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"
#include "support/scripted_http_server.h"
#include "support/socketio_peer.h"

#include "data/selvane_order_alert.h"
#include "data/selvane_realtime.h"
#include "data/selvane_session_store.h"
#include "main/selvane_app.h"
#include "pages/login_page.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/profile_menu_entry.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/top_bar.h"
#include "theme/app_theme.h"
#include "widgets/loading_state.h"
#include "widgets/snackbar_host.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kKey = QString::fromLatin1(SecureSelvaneSessionStore::kKey);
const QString kSessionCategory = u"selvane.session"_s;

SelvaneSession rememberedSession()
{
    SelvaneProfile profile;
    profile.id = 3107;
    profile.name = u"Fatou Diop"_s;
    profile.phone = u"+221 77 100 00 01"_s;
    return {u"token-remembered"_s, profile};
}

QString stored(const SelvaneSession &session)
{
    return QString::fromStdString(session.toStoredJson().dump());
}

QByteArray dashboardReply(const QString &name)
{
    return QByteArray(R"({"success":true,"data":{"profile":{"id":3107,"name":")") + name.toUtf8() +
           R"(","phone":"+221 77 100 00 01","email":"fatou@example.sn","zone":"Dakar"}}})";
}

} // namespace

Q_DECLARE_METATYPE(ScriptedHttpReply)

class TestSelvaneApp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::shared_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<SelvaneApp> m_app;
    QPointer<ScriptedAudioPlayer> m_player;
    QPointer<ScriptedAudioPlayer> m_warningPlayer;
    std::unique_ptr<QTemporaryDir> m_folder;
    // What the next startApp() uses besides the defaults of the tests.
    QString m_realtimeUrl;
    std::unique_ptr<ScriptedDesktopHost> m_host;
    std::chrono::milliseconds m_storeDeadline = SecureSelvaneSessionStore::kDeadline;
    std::vector<std::chrono::milliseconds> m_readRetries = {50ms, 50ms, 50ms};

    QString forgetMarker() const { return m_folder->filePath(u"session-forgotten"_s); }

    SelvaneApp *startApp(const QString &baseUrl = {})
    {
        SelvaneAppServices services;
        services.apiBaseUrl = baseUrl.isEmpty() ? m_server->baseUrl() : baseUrl;
        services.realtimeUrl =
            m_realtimeUrl.isEmpty() ? ScriptedHttpServer::refusingBaseUrl() : m_realtimeUrl;
        services.secureStore = m_store;
        services.forgetMarkerPath = forgetMarker();
        services.secureStoreDeadline = m_storeDeadline;
        services.sessionReadRetries = m_readRetries;
        services.settingsPath = m_folder->filePath(u"settings.ini"_s);
        services.desktopHost = m_host.get();
        auto warningPlayer = std::make_unique<ScriptedAudioPlayer>();
        m_warningPlayer = warningPlayer.get();
        services.warningPlayer = std::move(warningPlayer);
        m_app = showRoot(std::move(services), m_player);
        return m_app.get();
    }

    bool restored() const
    {
        return QTest::qWaitFor([this] { return !m_app->isRestoring(); }, 30000);
    }

    // The remembered session restored into the shell, once every request of its start has left; null
    // when that did not happen.
    SelvaneShell *restoredIntoTheShell()
    {
        m_store->setValue(kKey, stored(rememberedSession()));
        m_server->enqueue(ScriptedHttpReply::json(200, dashboardReply(u"Fatou Diop"_s)));
        startApp();
        auto *shell = restored() ? qobject_cast<SelvaneShell *>(m_app->currentScreen()) : nullptr;
        // The restoring dashboard, then the shell's four data sets and the orders waiting for validation.
        if (!shell || !QTest::qWaitFor([this] { return m_server->requests().size() == 6; }))
            return nullptr;
        return shell;
    }

    // The program ends and starts again over the same store; `dashboard` answers its first request.
    bool restarted(const std::optional<ScriptedHttpReply> &dashboard = std::nullopt)
    {
        if (!endRoot(m_app, m_player))
            return false;
        if (dashboard)
            m_server->enqueue(*dashboard);
        startApp();
        return restored();
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_store = std::make_shared<MemoryKeyValueStore>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_realtimeUrl.clear();
        m_storeDeadline = SecureSelvaneSessionStore::kDeadline;
        m_readRetries = {50ms, 50ms, 50ms};
    }

    void cleanup()
    {
        QVERIFY(endRoot(m_app, m_player));
        m_host.reset();
        m_server.reset();
        m_store.reset();
        m_folder.reset();
    }

    void sessionReadRetries_data()
    {
        QTest::addColumn<int>("unavailableReads");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("unreadable once") << 1 << true;
        QTest::newRow("unreadable at every try") << 4 << false;
    }

    // A store that cannot read the session for now (a profile still syncing at sign-in) is asked again,
    // the waiting page saying so; a store that never can leaves the session where it is for a later start.
    void sessionReadRetries()
    {
        QFETCH(int, unavailableReads);
        QFETCH(bool, signedIn);
        m_store->setValue(kKey, stored(rememberedSession()));
        m_store->setUnavailableReads(unavailableReads);
        m_readRetries = {300ms, 50ms, 50ms};
        if (signedIn)
            m_server->enqueue(ScriptedHttpReply::json(200, dashboardReply(u"Fatou Diop"_s)));
        startApp();
        QTRY_VERIFY(m_app->currentScreen()->findChild<QLabel *>());
        QCOMPARE(m_app->currentScreen()->findChild<QLabel *>()->text(), SelvaneApp::kRestoreRetryText);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_app->currentScreen())->text(QAccessible::Name),
                 SelvaneApp::kRestoreRetryText);

        QVERIFY(restored());
        QCOMPARE(m_app->screen(), signedIn ? SelvaneApp::Screen::Shell : SelvaneApp::Screen::SignIn);
        QCOMPARE(m_store->readCount(), signedIn ? 2 : 4);
        QVERIFY(m_store->value(kKey));
        QCOMPARE(m_store->removeCount(), 0);
    }

    void withoutARememberedSessionTheSignInPageFollowsTheWaitingPage()
    {
        startApp();
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Restoring);
        auto *waiting = qobject_cast<LoadingState *>(m_app->currentScreen());
        QVERIFY(waiting);
        QCOMPARE(QAccessible::queryAccessibleInterface(waiting)->text(QAccessible::Name),
                 u"Restauration de votre session partenaire"_s);

        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(qobject_cast<LoginPage *>(m_app->currentScreen()));
        QVERIFY(!m_app->session());
        QTest::qWait(100);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void aRejectedTokenIsForgotten_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    void aRejectedTokenIsForgotten()
    {
        QFETCH(int, status);
        m_store->setValue(kKey, stored(rememberedSession()));
        m_server->enqueue(ScriptedHttpReply::json(
            status,
            R"({"success":false,"data":null,"message":"Session expirée.","reason":"invalid_token"})"));
        startApp();
        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(!m_store->value(kKey));
        QCOMPARE(backendOperations(*m_server), QStringList{u"selvane_portal_dashboard"_s});
        QCOMPARE(m_server->requests().first().header("authorization"), "Bearer token-remembered"_ba);
    }

    void otherFailuresKeepTheRememberedSession_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<ScriptedHttpReply>("reply");
        QTest::newRow("500") << false
                             << ScriptedHttpReply::json(500,
                                                        R"({"success":false,"message":"Erreur interne."})");
        QTest::newRow("unreadable reply")
            << false << ScriptedHttpReply::withType(502, "text/html", "<html>Bad gateway</html>");
        QTest::newRow("no network") << true << ScriptedHttpReply();
    }

    void otherFailuresKeepTheRememberedSession()
    {
        QFETCH(bool, refused);
        QFETCH(ScriptedHttpReply, reply);
        m_store->setValue(kKey, stored(rememberedSession()));
        if (!refused)
            m_server->enqueue(reply);
        startApp(refused ? ScriptedHttpServer::refusingBaseUrl() : QString());
        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(*m_app->session(), rememberedSession());
        QCOMPARE(m_store->value(kKey), stored(rememberedSession()));
        auto *shell = qobject_cast<SelvaneShell *>(m_app->currentScreen());
        QVERIFY(shell);
        QCOMPARE(shell->session().token, u"token-remembered"_s);
    }

    void anAcceptedTokenRefreshesTheRememberedProfile()
    {
        m_store->setValue(kKey, stored(rememberedSession()));
        m_server->enqueue(ScriptedHttpReply::json(200, dashboardReply(u"Fatou Diop Sow"_s)));
        startApp();
        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(m_app->session()->token, u"token-remembered"_s);
        QCOMPARE(m_app->session()->profile.name, u"Fatou Diop Sow"_s);
        QCOMPARE(m_app->session()->profile.zone, u"Dakar"_s);
        QCOMPARE(m_store->value(kKey), stored(*m_app->session()));
        QCOMPARE(qobject_cast<SelvaneShell *>(m_app->currentScreen())->session(), *m_app->session());
    }

    void signingInRemembersOrForgets_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered, after an earlier remembered one") << false;
    }

    void signingInRemembersOrForgets()
    {
        QFETCH(bool, remember);
        startApp();
        QVERIFY(restored());
        // Remembered by an earlier run, after this one's restore.
        m_store->setValue(kKey, u"{\"token\":\"older\",\"profile\":{}}"_s);

        SelvaneSession session = rememberedSession();
        session.token = u"token-new"_s;
        m_app->authenticate(session, remember);
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(*m_app->session(), session);
        QCOMPARE(m_store->value(kKey), remember ? std::optional(stored(session)) : std::nullopt);
    }

    void signingOutIsLocalAndStopsTheShell()
    {
        SelvaneShell *shell = restoredIntoTheShell();
        QVERIFY(shell);

        // A search delay is running when the user signs out from the menu.
        QTest::keyClicks(shell->topBar()->searchField(), u"QN-18"_s);
        shell->topBar()->openProfileMenu();
        QTest::mouseClick(shell->topBar()->profileMenu()->logoutEntry(), Qt::LeftButton);

        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(!m_app->session());
        QTRY_VERIFY(!m_store->value(kKey));
        auto *signIn = qobject_cast<LoginPage *>(m_app->currentScreen());
        QVERIFY(signIn);
        QVERIFY(!signIn->rememberMe());
        for (QLineEdit *field : signIn->findChildren<QLineEdit *>())
            QVERIFY(field->text().isEmpty());
        QTest::qWait(PortalState::kSearchDelayMs + 300);
        QCOMPARE(m_server->requests().size(), 6);
    }

    // A store that never answers (a keyring prompt left open) keeps nothing running with the token: the
    // portal goes at once with its realtime connection and its hold on the computer's sleep; the store
    // gives up at its deadline and the session stays marked to be forgotten.
    void signingOutDoesNotWaitForTheStore()
    {
        SocketIoPeer peer;
        QVERIFY2(peer.start(), qPrintable(peer.errorString()));
        m_host = std::make_unique<ScriptedDesktopHost>();
        const ScriptedDesktopHost &host = *m_host;
        m_realtimeUrl = peer.url();
        m_storeDeadline = 300ms;
        QVERIFY(restoredIntoTheShell());
        QTRY_COMPARE(peer.openConnectionCount(), 1);
        QCOMPARE(host.keepAwakeRequests(), QList<bool>{true});

        m_store->setSilent(true);
        m_app->logout();
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(!m_app->realtime()->socket());
        QCOMPARE(host.keepAwakeRequests(), (QList<bool>{true, false}));
        QTRY_COMPARE(peer.openConnectionCount(), 0);

        QTRY_VERIFY(QFile::exists(forgetMarker()));
        QTRY_COMPARE(m_app->bottomMessages()->message(), SelvaneApp::kSessionNotForgottenMessage);
        m_store->answerSilenced();
    }

    // The backend refuses the session during the work (the window may be hidden in the tray): the warning
    // sounds once, the window comes forward with the sign-in page under its banner, and the desktop says so;
    // both until the next sign-in.
    void aRefusedSessionIsLoud()
    {
        m_host = std::make_unique<ScriptedDesktopHost>();
        ScriptedDesktopHost &host = *m_host;
        SelvaneShell *shell = restoredIntoTheShell();
        QVERIFY(shell);
        host.clearCalls();

        m_server->enqueue(ScriptedHttpReply::json(
            401, R"({"success":false,"message":"Session expirée.","reason":"unauthorized"})"));
        shell->refreshCurrentPage();
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QCOMPARE(host.restoreCount(), 1);
        QCOMPARE(host.ordersStoppedTexts(), QStringList{SelvaneApp::kSessionExpiredNotice});
        QCOMPARE(m_app->sessionEndedText(), SelvaneApp::kSessionRefusedMessage);
        QCOMPARE(host.keepAwakeRequests(), (QList<bool>{true, false}));
        QTRY_VERIFY(!m_store->value(kKey));
        QTRY_COMPARE(m_warningPlayer->playCount(), 1);
        QCOMPARE(m_warningPlayer->asset(), QString::fromLatin1(SelvaneOrderAlert::kWarningAsset));
        QVERIFY(!m_warningPlayer->isLooping());
        QCOMPARE(m_player->playCount(), 0);

        m_app->authenticate(rememberedSession(), false);
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(host.ordersStoppedTexts(), (QStringList{SelvaneApp::kSessionExpiredNotice, QString()}));
        QCOMPARE(m_app->sessionEndedText(), QString());
        QCOMPARE(m_warningPlayer->playCount(), 1);
    }

    void aFailingStoreNeverBlocksSigningInOrOut()
    {
        LogRecorder log;
        m_store->setValue(kKey, stored(rememberedSession()));
        m_store->setFailing(true);
        startApp();
        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QCOMPARE(m_server->requests().size(), 0);

        m_app->authenticate(rememberedSession(), true);
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        // The work goes on, and the merchant is told once that the next start will ask again.
        auto *shell = qobject_cast<SelvaneShell *>(m_app->currentScreen());
        QCOMPARE(SnackbarHost::of(shell)->message(), SelvaneApp::kSessionNotRememberedMessage);
        m_app->logout();
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);

        // The deletion is tried once the portal has gone. (The portal's own failed look-ups say nothing of
        // the store.)
        const auto storeLines = [&log] {
            return log.messages(kSessionCategory, QtWarningMsg).filter(u" de session impossible: "_s);
        };
        QTRY_COMPARE(storeLines().size(), 3);
        const QStringList lines = storeLines();
        QVERIFY(lines[0].startsWith(u"Restauration de session impossible: "_s));
        QVERIFY(lines[1].startsWith(u"Enregistrement de session impossible: "_s));
        QVERIFY(lines[2].startsWith(u"Suppression de session impossible: "_s));
        QVERIFY(lines[0].contains(u"scripted failure"_s));
        for (const QString &line : lines)
            QVERIFY(!line.contains(u"token-remembered"_s));
    }

    // The store refuses to delete the remembered session: the merchant is told, and no later start signs
    // that session back in, until a new one is remembered.
    void aSessionTheStoreCannotDeleteIsNotRestored_data()
    {
        QTest::addColumn<bool>("signOut"); // false: a sign-in without "remember" over an older session
        QTest::newRow("sign-out") << true;
        QTest::newRow("sign-in without remember") << false;
    }

    void aSessionTheStoreCannotDeleteIsNotRestored()
    {
        QFETCH(bool, signOut);
        LogRecorder log;
        if (signOut) {
            m_store->setValue(kKey, stored(rememberedSession()));
            m_server->enqueue(ScriptedHttpReply::json(200, dashboardReply(u"Fatou Diop"_s)));
        }
        startApp();
        QVERIFY(restored());
        if (!signOut)
            m_store->setValue(kKey, stored(rememberedSession()));
        m_store->setRemoveFailing(true);
        const std::optional<QString> remembered = m_store->value(kKey);
        QVERIFY(remembered);

        if (signOut) {
            QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
            m_app->logout();
            QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
            QTRY_COMPARE(m_app->bottomMessages()->message(), SelvaneApp::kSessionNotForgottenMessage);
        } else {
            SelvaneSession session = rememberedSession();
            session.token = u"token-new"_s;
            m_app->authenticate(session, false);
            QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
            auto *shell = qobject_cast<SelvaneShell *>(m_app->currentScreen());
            QTRY_COMPARE(SnackbarHost::of(shell)->message(), SelvaneApp::kSessionNotForgottenMessage);
        }
        QCOMPARE(m_store->value(kKey), remembered);

        // The next start tries the deletion again and shows the sign-in page.
        const int removes = m_store->removeCount();
        QVERIFY(restarted());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(!m_app->session());
        QCOMPARE(m_store->removeCount(), removes + 1);
        QCOMPARE(m_store->value(kKey), remembered);
        QCOMPARE(
            log.messages(kSessionCategory, QtWarningMsg, u"Restauration de session impossible: "_s).size(),
            1);

        // Once the store deletes again, the session goes at the next start.
        m_store->setRemoveFailing(false);
        QVERIFY(restarted());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        QVERIFY(!m_store->value(kKey));

        // A session remembered at a later sign-in is restored as usual.
        m_store->setRemoveFailing(true);
        m_app->authenticate(rememberedSession(), false);
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        m_app->logout();
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
        m_app->authenticate(rememberedSession(), true);
        QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QTRY_COMPARE(m_store->value(kKey), std::optional(stored(rememberedSession())));
        QVERIFY(restarted(ScriptedHttpReply::json(200, dashboardReply(u"Fatou Diop"_s))));
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
    }

    void aStoreFailingOnlyToSaveKeepsTheRefreshedSession()
    {
        LogRecorder log;
        m_store->setValue(kKey, stored(rememberedSession()));
        ScriptedHttpReply reply = ScriptedHttpReply::json(200, dashboardReply(u"Fatou D."_s));
        reply.delay = std::chrono::milliseconds(300);
        m_server->enqueue(reply);
        startApp();
        // The read has gone through; the save that follows the dashboard fails.
        QTRY_COMPARE(m_server->requests().size(), 1);
        m_store->setFailing(true);
        QVERIFY(restored());
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Shell);
        QCOMPARE(m_app->session()->profile.name, u"Fatou D."_s);
        QCOMPARE(
            log.messages(kSessionCategory, QtWarningMsg, u"Restauration de session impossible: "_s).size(),
            1);
    }
};

QTEST_MAIN(TestSelvaneApp)
#include "tst_selvane_app.moc"
