#include <QFontDatabase>
#include <QTest>

// The icon font must travel inside the program, not come from the system.
class TestIconFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontIsShippedInResources()
    {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id).value(0), QStringLiteral("Material Icons"));
    }
};

QTEST_MAIN(TestIconFont)
#include "tst_icon_font.moc"
