#include "harness/widget_lookup.h"
#include "support/portal_frame.h"
#include "support/test_paths.h"

#include "data/selvane_api.h"
#include "pages/login_brand_panel.h"
#include "pages/login_page.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Renders the sign-in page for a person to look at: build/<dir>/tests/output/login_*.png.
class TestLoginScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void render_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("withErrors");
        QTest::addColumn<QString>("file");
        QTest::newRow("wide") << QSize(1280, 720) << false << u"login_1280x720.png"_s;
        QTest::newRow("narrow") << QSize(900, 720) << false << u"login_900x720.png"_s;
        QTest::newRow("wide, field messages") << QSize(1280, 720) << true << u"login_errors_1280x720.png"_s;
    }

    void render()
    {
        QFETCH(QSize, size);
        QFETCH(bool, withErrors);
        QFETCH(QString, file);
        const SelvaneApi api(u"http://127.0.0.1:9"_s);
        LoginPage page(api);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (withErrors) {
            page.findChildren<QLineEdit *>().constFirst()->setText(u"77 00"_s);
            page.submit();
        }
        QTest::qWait(50);

        // What a person looks for, whole in the picture: the two fields and the button, the brand panel on
        // the wide page (on the narrow one it gives way to the form), and the fields' messages when asked.
        const bool wide = size.width() >= LoginPage::kWideLayoutWidth;
        const auto *brand = page.findChild<LoginBrandPanel *>();
        QVERIFY(brand);
        QCOMPARE(brand->isVisible(), wide);
        QList<const QWidget *> parts{fieldNamed(&page, u"Numéro de téléphone"_s),
                                     fieldNamed(&page, u"Mot de passe"_s),
                                     findByText<ActionButton>(&page, u"Se connecter"_s)};
        if (wide)
            parts << brand;
        const QString phoneMessage = u"Saisissez un numéro de téléphone valide."_s;
        const QString passwordMessage = u"Saisissez votre mot de passe."_s;
        if (withErrors) {
            parts << findByText<QLabel>(&page, phoneMessage) << findByText<QLabel>(&page, passwordMessage);
        } else {
            QVERIFY(!findByText<QLabel>(&page, phoneMessage) && !findByText<QLabel>(&page, passwordMessage));
        }
        expectShownWhole(&page, file, parts);

        const QImage image = page.grab().toImage();
        QCOMPARE(image.size(), size);
        QVERIFY(image.save(testOutputPath(file)));
        // The brand panel's navy fills the left edge only on the wide page.
        QCOMPARE(image.pixelColor(2, size.height() / 2).rgb() == AppColors::kNavy.rgb(), wide);
    }
};

QTEST_MAIN(TestLoginScreenshot)
#include "tst_login_screenshot.moc"
