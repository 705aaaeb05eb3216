// Every text the program draws on one line keeps whole glyphs: the accents above capitals and the
// descenders below fit inside the widget, at every text style and in every widget that sizes itself to
// one line, on ordinary and on high-density screens.

#include "pages/orders/status_chip.h"
#include "pages/shell/profile_menu_entry.h"
#include "pages/shell/sidebar_item.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/elided_label.h"
#include "widgets/page_header.h"
#include "widgets/status_pill.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kSample = u"ÉÈÀÇ Équipe gjpq"_s;

using Factory = std::function<QWidget *(const QString &text)>;

struct Style
{
    const char *name;
    TextStyle style;
};

QList<Style> textStyles()
{
    return {
        {"displaySmall", AppTheme::displaySmall()},
        {"headlineMedium", AppTheme::headlineMedium()},
        {"headlineSmall", AppTheme::headlineSmall()},
        {"titleMedium", AppTheme::titleMedium()},
        {"bodyLarge", AppTheme::bodyLarge()},
        {"bodyMedium", AppTheme::bodyMedium()},
        {"labelLarge", AppTheme::labelLarge()},
        // The small capitals of the cards and the lines under them.
        {"card label", TextStyle{AppColors::kGrey, 11, AppTheme::kHeaviest, 0.8}},
        {"caption", TextStyle{AppColors::kGreen, 12, QFont::Bold}},
    };
}

// Draws the widget off screen at `size` logical pixels: 100 by 20 at a ratio of 2 gives an image
// of 200 by 40. The ratio is set on the image before the render so that the painter scales up, and
// the fill comes first because a new image holds undefined pixels, which `inkOf` would take for
// ink.
QImage rendered(QWidget *widget, QSize size, qreal devicePixelRatio)
{
    widget->resize(size);
    QImage image((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// The device pixels where the widget with its text differs from the same widget without it.
QRect inkOf(const QImage &withText, const QImage &withoutText)
{
    // Grows to the smallest rectangle around the differing pixels, and stays empty if there are
    // none. Both images must have the same size and 32 bits a pixel, since their rows are walked
    // together as `QRgb`.
    QRect ink;
    for (int y = 0; y < withText.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(withText.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(withoutText.constScanLine(y));
        for (int x = 0; x < withText.width(); ++x) {
            if (a[x] != b[x])
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

// Lets the table carry a factory as a column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Factory)

class TestWholeGlyphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void glyphsAreWhole_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<qreal>("devicePixelRatio");

        // Name and factory pairs are collected first and crossed with the two ratios at the end:
        // 27 pairs make 54 rows. The widgets themselves are built only when a row runs.
        QList<std::pair<QByteArray, Factory>> widgets;
        for (const Style &style : textStyles()) {
            // The style is captured by value: the factory runs after this slot has returned, when
            // the list behind `style` is gone.
            widgets.append({"label, "_ba + style.name, [style = style.style](const QString &text) {
                                auto *label = new QLabel(text);
                                style.applyTo(label);
                                return label;
                            }});
            widgets.append({"elided label, "_ba + style.name, [style = style.style](const QString &text) {
                                return new ElidedLabel(text, style);
                            }});
        }
        widgets.append({"eyebrow", [](const QString &text) { return new Eyebrow(text); }});
        for (const bool compact : {false, true}) {
            widgets.append({compact ? "status pill, compact" : "status pill", [compact](const QString &text) {
                                return new StatusPill(text, AppColors::kGreen, AppColors::kGreenTint,
                                                      compact);
                            }});
        }
        widgets.append({"status filter", [](const QString &text) { return new StatusChip(text, false); }});
        widgets.append({"button", [](const QString &text) { return new ActionButton(text); }});
        widgets.append({"outlined button", [](const QString &text) {
                            return new ActionButton(text, ActionButton::Variant::Outlined);
                        }});
        widgets.append({"sidebar entry", [](const QString &text) {
                            return new SidebarItem(NavItem{text, u"storefront"_s}, true, false);
                        }});
        widgets.append({"selected sidebar entry", [](const QString &text) {
                            return new SidebarItem(NavItem{text, u"storefront"_s}, true, true);
                        }});
        widgets.append({"profile menu entry", [](const QString &text) {
                            return new ProfileMenuEntry(u"person"_s, text, AppColors::kNavy, AppColors::kInk,
                                                        true);
                        }});

        // The ratio becomes part of the row name, as in "button @2", so a failure tells at which
        // density it happened.
        for (const qreal ratio : {1.0, 2.0}) {
            for (const auto &[name, make] : std::as_const(widgets))
                QTest::newRow(QByteArray(name + " @" + QByteArray::number(ratio)).constData())
                    << make << ratio;
        }
    }

    // The widget at the height it asks for shows as much ink as the same text with room to spare (the
    // text is centred on its line, so the taller twin draws it unclipped), and no ink touches its top or
    // bottom edge.
    void glyphsAreWhole()
    {
        QFETCH(Factory, make);
        QFETCH(qreal, devicePixelRatio);

        const std::unique_ptr<QWidget> widget(make(kSample));
        // A twin without text: what the two images do not share is the text itself. It is drawn at
        // the widget's size, not at its own, or the images could not be compared pixel by pixel.
        const std::unique_ptr<QWidget> blank(make(QString()));
        // An unshown widget may not yet have taken its font from the style, and its size hints
        // would then be measured with another one.
        widget->ensurePolished();
        blank->ensurePolished();
        const QSize size = widget->sizeHint().expandedTo(widget->minimumSizeHint());
        QVERIFY(size.isValid());

        const QImage image = rendered(widget.get(), size, devicePixelRatio);
        const QRect ink = inkOf(image, rendered(blank.get(), size, devicePixelRatio));
        // Only the height grows, so a text cut short sideways is cut alike in both. Centred text
        // gains 40 logical pixels above and 40 below.
        const QSize roomy = size + QSize(0, 80);
        const QRect freeInk = inkOf(rendered(widget.get(), roomy, devicePixelRatio),
                                    rendered(blank.get(), roomy, devicePixelRatio));

        // Without this, a text that draws nothing would pass the next compare with 0 against 0.
        QVERIFY(!freeInk.isEmpty());
        // Heights are compared, not positions, since centred text sits lower in the taller image.
        QCOMPARE(ink.height(), freeInk.height());
        // `bottom()` is the last row inside the rectangle, not the one after it. In an image of 40
        // rows the ink must stay within rows 1 to 38.
        QVERIFY2(
            ink.top() > 0 && ink.bottom() < image.height() - 1,
            qPrintable(u"ink rows %1 to %2 of %3"_s.arg(ink.top()).arg(ink.bottom()).arg(image.height())));
    }
};

QTEST_MAIN(TestWholeGlyphs)
#include "tst_whole_glyphs.moc"
