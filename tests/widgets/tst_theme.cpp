/*
 * Applies the theme to the running application once, then checks what comes out of it: palette
 * roles and fonts are read back, and widgets are grabbed into images whose pixels are compared
 * with the brand colours. The slots share the application's theme, pointer and focus, so those
 * that need a window build their own and wait until it is exposed or active before they look.
 */
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_style.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Qt shows tooltips in a private top-level class, so the window is looked up by class name. Hidden
// ones are passed over, and null means that none is up yet, which lets the caller poll.
QWidget *tooltipWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void paletteIsTheBrands()
    {
        const QPalette palette = QApplication::palette();
        QCOMPARE(palette.color(QPalette::Window), AppColors::kPageBackground);
        QCOMPARE(palette.color(QPalette::WindowText), AppColors::kInk);
        QCOMPARE(palette.color(QPalette::Highlight), AppColors::kNavy);
        QCOMPARE(palette.color(QPalette::PlaceholderText), AppColors::kGrey);
        QCOMPARE(QApplication::font().pixelSize(), 14);
    }

    void textFieldOutlineFollowsFocus_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("outlineWidth");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("at rest: 1 wide, border colour") << false << 1 << AppColors::kBorder;
        QTest::newRow("focused: 2 wide, navy") << true << 2 << AppColors::kNavy;
    }

    void textFieldOutlineFollowsFocus()
    {
        QFETCH(bool, focused);
        QFETCH(int, outlineWidth);
        QFETCH(QColor, outline);
        QWidget window;
        // The button gives the focus somewhere else to go, so that the field can be seen at rest
        // in an active window.
        auto *other = new QPushButton(u"Autre"_s, &window);
        auto *field = new QLineEdit(&window);
        other->setGeometry(0, 0, 80, 40);
        field->setGeometry(10, 60, 300, 52);
        window.resize(330, 130);
        window.show();
        QApplication::setActiveWindow(&window);
        // `hasFocus()` is true only in the active window, so the focus is set after activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        (focused ? static_cast<QWidget *>(field) : other)->setFocus();
        QTRY_COMPARE(field->hasFocus(), focused);

        const QImage image = field->grab().toImage();
        const int middle = image.height() / 2;
        // Reads inwards from the left edge, halfway down. With a width of 2, columns 0 and 1 must
        // be navy and column 2 the fill, so an outline too thin or too wide fails.
        for (int x = 0; x < outlineWidth; ++x)
            QCOMPARE(image.pixelColor(x, middle).rgb(), outline.rgb());
        QCOMPARE(image.pixelColor(outlineWidth, middle).rgb(), AppColors::kQuietSurface.rgb()); // the fill
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1 - outlineWidth).rgb(),
                 AppColors::kQuietSurface.rgb());
    }

    void tooltipWaitsAndIsNavy()
    {
        QWidget window;
        auto *button = new QPushButton(u"Actualiser"_s, &window);
        button->setToolTip(u"Actualiser les données"_s);
        button->setGeometry(40, 40, 160, 48);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The effective style (style sheet over the application style) asks for the theme's delay.
        QCOMPARE(button->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, button),
                 AppStyle::kToolTipDelayMs);

        // Two moves make the pointer enter the button from elsewhere in the window; resting there
        // then starts the wake-up delay.
        QTest::mouseMove(&window, QPoint(5, 5));
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(tooltipWindow());
        QCOMPARE(QToolTip::text(), u"Actualiser les données"_s);
        QWidget *tip = tooltipWindow();
        QCOMPARE(tip->font().pixelSize(), 12);
        const QImage image = tip->grab().toImage();
        // Row 2 is close to the top edge, above the text, and so shows the background.
        QCOMPARE(image.pixelColor(image.width() / 2, 2).rgb(), AppColors::kTooltip.rgb());
        // Smoothed glyph edges blend with the background, so one pixel lighter than 200 of 255 is
        // enough to count as white text.
        bool hasWhiteText = false;
        for (int x = 0; x < image.width() && !hasWhiteText; ++x)
            hasWhiteText = image.pixelColor(x, image.height() / 2).lightness() > 200;
        QVERIFY(hasWhiteText);
        QToolTip::hideText();
    }

    void checkedBoxIsNavy()
    {
        QCheckBox box(u"Se souvenir de moi"_s);
        box.setChecked(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage image = box.grab().toImage();
        const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box);
        QCOMPARE(indicator, 20);
        int navyPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < indicator; ++x)
                navyPixels += image.pixelColor(x, y).rgb() == AppColors::kNavy.rgb();
        // A third of the 20 by 20 indicator is 133 pixels. An outline one pixel wide has only 76,
        // so the box must be filled, with room left for the tick.
        QVERIFY(navyPixels > indicator * indicator / 3);
    }

    void iconsComeFromTheIconFont()
    {
        const QImage lock = AppIcons::pixmap(u"lock"_s, 24, AppColors::kNavy).toImage();
        // Counts the pixels that are more than half opaque; above 96 of the 576 in a 24 by 24
        // image are asked for.
        int inked = 0;
        for (int y = 0; y < lock.height(); ++y)
            for (int x = 0; x < lock.width(); ++x)
                inked += qAlpha(lock.pixel(x, y)) > 128;
        // A glyph, not the word "lock" squeezed into 24 pixels nor an empty box.
        QVERIFY(inked > 24 * 24 / 6);
        QCOMPARE(AppIcons::font(24).family(), u"Material Icons"_s);
        QVERIFY(!AppIcons::icon(u"refresh"_s, AppColors::kNavy).pixmap(20, 20).isNull());
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
