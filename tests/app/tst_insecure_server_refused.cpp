#include "support/app_root.h"
#include "support/log_recorder.h"
#include "support/memory_key_value_store.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_http_server.h"

#include "data/selvane_session_store.h"
#include "main/selvane_app.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The bearer token must never travel in clear to another machine: a plain-http server URL that is not
// this machine stops the program at start, with a line in the log and a message on screen, before the
// remembered session is even read.
class TestInsecureServerRefused : public QObject
{
    Q_OBJECT

    std::unique_ptr<SelvaneApp> m_app;
    QPointer<ScriptedAudioPlayer> m_player;

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void cleanup() { QVERIFY(endRoot(m_app, m_player)); }

    void serverUrls_data()
    {
        QTest::addColumn<QString>("apiUrl");
        QTest::addColumn<QString>("realtimeUrl");
        QTest::addColumn<QString>("refused"); // empty: accepted

        const QString local = u"http://127.0.0.1:9"_s;
        QTest::newRow("backend over http to a remote host")
            << u"http://api.quenordis.example"_s << local << u"http://api.quenordis.example"_s;
        QTest::newRow("realtime over http to a remote host")
            << local << u"http://192.168.1.20:8787"_s << u"http://192.168.1.20:8787"_s;
        QTest::newRow("a password and a token in the refused address")
            << local << u"http://admin:hunter2@192.168.1.20:8787/?token=abc"_s
            << u"http://192.168.1.20:8787/"_s;
        QTest::newRow("http to 127.0.0.1") << local << local << QString();
        QTest::newRow("http to localhost") << u"http://localhost:9"_s << u"http://[::1]:9"_s << QString();
        QTest::newRow("https to a remote host")
            << u"https://api.quenordis.example"_s << u"https://rt.quenordis.example"_s << QString();
    }
    void serverUrls()
    {
        QFETCH(QString, apiUrl);
        QFETCH(QString, realtimeUrl);
        QFETCH(QString, refused);

        // A remembered session would be checked with the backend at once: with nothing stored, an
        // accepted configuration shows the sign-in page without any request, and the test needs no
        // network.
        auto store = std::make_shared<MemoryKeyValueStore>();
        LogRecorder log;
        SelvaneAppServices services;
        services.apiBaseUrl = apiUrl;
        services.realtimeUrl = realtimeUrl;
        services.secureStore = store;
        m_app = showRoot(std::move(services), m_player);
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));

        const QStringList logged = log.messages(u"selvane.session"_s, QtCriticalMsg);
        if (refused.isEmpty()) {
            QTRY_COMPARE(m_app->screen(), SelvaneApp::Screen::SignIn);
            QVERIFY(logged.isEmpty());
            QCOMPARE(store->readCount(), 1);
            return;
        }

        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Refused);
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(refused), qPrintable(logged.first()));
        QVERIFY(!logged.first().contains(u"hunter2"_s) && !logged.first().contains(u"token="_s));
        // On screen: why, and which address.
        QStringList shown;
        for (const QLabel *label : m_app->currentScreen()->findChildren<QLabel *>()) {
            if (label->isVisible())
                shown.append(label->text());
        }
        const QString text = shown.join(u'\n');
        QVERIFY2(text.contains(u"Connexion non sécurisée refusée"_s), qPrintable(text));
        QVERIFY2(text.contains(refused), qPrintable(text));
        QVERIFY(!text.contains(u"hunter2"_s) && !text.contains(u"token="_s));
        // Nothing is read, and so nothing can be sent; the screen stays.
        QTest::qWait(200);
        QCOMPARE(store->readCount(), 0);
        QCOMPARE(m_app->screen(), SelvaneApp::Screen::Refused);
    }
};

QTEST_MAIN(TestInsecureServerRefused)
#include "tst_insecure_server_refused.moc"
