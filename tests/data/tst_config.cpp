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
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
