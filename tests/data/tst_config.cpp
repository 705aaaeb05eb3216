#include "data/selvane_config.h"

#include <QTest>

class TestConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environmentOverridesAndTrailingSlash_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one trailing slash removed")
            << QByteArray("http://h:1/") << QStringLiteral("http://h:1");
        QTest::newRow("only one slash removed")
            << QByteArray("http://h:1//") << QStringLiteral("http://h:1/");
        QTest::newRow("kept as given")
            << QByteArray("https://api.example") << QStringLiteral("https://api.example");
    }
    void environmentOverridesAndTrailingSlash()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        qputenv("SELVANE_API_BASE_URL", value);
        qputenv("SELVANE_REALTIME_URL", value);
        QCOMPARE(selvaneApiBaseUrl(), expected);
        QCOMPARE(selvaneRealtimeUrl(), expected);
    }

    // The bearer token travels in clear over http: only to this machine.
    void onlySafeServerUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https remote") << QStringLiteral("https://api.quenordis.example") << true;
        QTest::newRow("https with port and path") << QStringLiteral("https://10.0.0.5:8443/api") << true;
        QTest::newRow("wss remote") << QStringLiteral("wss://rt.quenordis.example") << true;
        QTest::newRow("http 127.0.0.1") << QStringLiteral("http://127.0.0.1:8787") << true;
        QTest::newRow("http elsewhere in 127/8") << QStringLiteral("http://127.10.20.30") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost:8787") << true;
        QTest::newRow("http LOCALHOST") << QStringLiteral("http://LOCALHOST") << true;
        QTest::newRow("http ::1") << QStringLiteral("http://[::1]:8787") << true;
        QTest::newRow("ws loopback") << QStringLiteral("ws://127.0.0.1:8787") << true;
        QTest::newRow("http remote") << QStringLiteral("http://api.quenordis.example") << false;
        QTest::newRow("http private network") << QStringLiteral("http://192.168.1.10:8787") << false;
        QTest::newRow("http all interfaces") << QStringLiteral("http://0.0.0.0:8787") << false;
        QTest::newRow("http 128.0.0.1") << QStringLiteral("http://128.0.0.1") << false;
        QTest::newRow("http name starting like loopback")
            << QStringLiteral("http://127.0.0.1.evil.example") << false;
        QTest::newRow("http localhost as a subdomain")
            << QStringLiteral("http://localhost.evil.example") << false;
        QTest::newRow("http user info naming loopback")
            << QStringLiteral("http://127.0.0.1@evil.example") << false;
        QTest::newRow("ws remote") << QStringLiteral("ws://rt.quenordis.example") << false;
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:8787") << false;
        QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlySafeServerUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(isSafeServerUrl(url), safe);
    }

    // What may be logged and shown of a configured address: no password, no token.
    void displayableServerUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("http://192.168.1.20:8787")
                               << QStringLiteral("http://192.168.1.20:8787");
        QTest::newRow("user and password") << QStringLiteral("http://fatou:hunter2@api.example/v1")
                                           << QStringLiteral("http://api.example/v1");
        QTest::newRow("query and fragment")
            << QStringLiteral("http://api.example/?token=abc#frag") << QStringLiteral("http://api.example/");
        QTest::newRow("unreadable") << QStringLiteral("http://[::1") << QStringLiteral("(adresse illisible)");
    }
    void displayableServerUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(displayableServerUrl(url), shown);
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
