#include "support/account_fixtures.h"

#include "pages/shell/profile_menu.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QColor kBeneath = QColor::fromRgb(0xC8, 0x5A, 0x1E);

// A window in a colour of its own with a button-sized anchor at its top right, as the top bar has.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *anchor = new QWidget(window.get());
    QPointer<ProfileMenu> menu;

    Fixture(QSize size, ProfileMenu::Surface surface)
    {
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, kBeneath);
        window->setPalette(palette);
        window->setGeometry(QRect(QPoint(200, 150), size));
        anchor->setGeometry(size.width() - 260, 12, 200, 50);
        menu = new ProfileMenu(fixtures::profile(), anchor, surface);
    }

    bool open()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        menu->popupBelow(anchor);
        return QTest::qWaitForWindowExposed(menu);
    }
};

bool near(const QColor &actual, const QColor &expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance && actual.alpha() == 255;
}

QString describe(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace

// How the profile menu's rounded card and shadow look over the window, with and without see-through
// windows.
class TestProfileMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void surfaceByPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("windows") << u"windows"_s << true;
        QTest::newRow("cocoa") << u"cocoa"_s << true;
        QTest::newRow("wayland") << u"wayland"_s << true;
        QTest::newRow("wayland-egl") << u"wayland-egl"_s << true;
        QTest::newRow("offscreen") << u"offscreen"_s << true;
        QTest::newRow("xcb: maybe no compositor") << u"xcb"_s << false;
        QTest::newRow("anything else") << u"eglfs"_s << false;
    }

    void surfaceByPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(bool, translucent);
        QCOMPARE(ProfileMenu::surfaceFor(platform) == ProfileMenu::Surface::Translucent, translucent);
    }

    // Opaque, with the window's own pixels around the card: no black corners without a compositor.
    void snapshotShowsTheWindowBeneath()
    {
        Fixture f({900, 600}, ProfileMenu::Surface::Snapshot);
        QVERIFY(f.open());
        QVERIFY(!f.menu->testAttribute(Qt::WA_TranslucentBackground));
        const QImage image = f.menu->grab().toImage();
        const QRect card = f.menu->cardRect();

        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0)}) {
            const QColor pixel = image.pixelColor(corner);
            QVERIFY2(near(pixel, kBeneath, 2), qPrintable(describe(pixel)));
        }
        // Just outside the card's rounded corner: the window beneath, a little shaded.
        const QColor rounded = image.pixelColor(card.topLeft() + QPoint(2, 2));
        QVERIFY2(near(rounded, kBeneath, 40), qPrintable(describe(rounded)));
        const QColor inside = image.pixelColor(card.center().x(), card.top() + 3);
        QVERIFY2(near(inside, AppColors::kWhite, 0), qPrintable(describe(inside)));
        // Under the card's bottom edge the shadow darkens what lies beneath.
        const QColor shadow = image.pixelColor(card.center().x(), card.bottom() + 5);
        QVERIFY2(shadow.lightness() < kBeneath.lightness() && near(shadow, kBeneath, 40),
                 qPrintable(describe(shadow)));
    }

    // Where the popup hangs out of the window, the page's background stands in for it.
    void snapshotBeyondTheWindow()
    {
        Fixture f({900, 90}, ProfileMenu::Surface::Snapshot);
        QVERIFY(f.open());
        const QImage image = f.menu->grab().toImage();
        const QColor top = image.pixelColor(0, 0);
        QVERIFY2(near(top, kBeneath, 2), qPrintable(describe(top)));
        const QColor bottom = image.pixelColor(0, image.height() - 1);
        QVERIFY2(near(bottom, AppColors::kPageBackground, 2), qPrintable(describe(bottom)));
    }

    void translucentLeavesTheCornersClear()
    {
        Fixture f({900, 600}, ProfileMenu::Surface::Translucent);
        QVERIFY(f.open());
        QVERIFY(f.menu->testAttribute(Qt::WA_TranslucentBackground));
        const QImage image = f.menu->grab().toImage();
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(f.menu->cardRect().center()).alpha(), 255);
    }
};

QTEST_MAIN(TestProfileMenu)
#include "tst_profile_menu.moc"
