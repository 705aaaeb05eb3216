// The painted bar chart and its panel: how tall each bar stands, which axis labels fit, what the tooltip and
// a screen reader say, and the empty notice in place of a chart with nothing to draw.

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/bar_chart.h"
#include "widgets/chart_panel.h"
#include "widgets/inline_empty.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One bar per value, labelled "<index> h" (or `label` when given), its sentence "<label>: <value>".
QList<BarChart::Bar> barsOf(const QList<double> &values, const QString &label = {})
{
    QList<BarChart::Bar> bars;
    for (qsizetype index = 0; index < values.size(); ++index) {
        const QString axis = label.isEmpty() ? QString::number(index) + u" h"_s : label;
        bars.append({axis, axis + u": "_s + QString::number(values.at(index)), {{values.at(index), AppColors::kNavy}}});
    }
    return bars;
}

} // namespace

class TestBarChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    // The tallest bar fills its track, the others in proportion; a tiny value still shows, nothing shows
    // for 0 or a value that is not a positive number.
    void barHeights()
    {
        BarChart chart;
        chart.resize(600, chart.sizeHint().height());
        chart.setBars(barsOf({40, 10, 0.01, 0, -5, std::numeric_limits<double>::quiet_NaN()}));
        const qreal track = BarChart::kTrackHeight;
        QCOMPARE(chart.barRect(0).height(), track);
        QCOMPARE(chart.barRect(0).bottom(), chart.trackRect(0).bottom());
        QCOMPARE(chart.barRect(1).height(), track / 4);
        QCOMPARE(chart.barRect(2).height(), 3.0);
        for (const int empty : {3, 4, 5})
            QVERIFY(chart.barRect(empty).isEmpty());
        for (int index = 0; index < 6; ++index) {
            QVERIFY(chart.trackRect(index).width() <= BarChart::kMaxTrackWidth);
            QVERIFY(QRectF(chart.rect()).contains(chart.trackRect(index)));
        }
    }

    // Whatever the width: the labels drawn stay inside the chart and apart from each other, the marked
    // bar's among them, and they come every few bars from the first.
    void axisLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("marked");
        for (const int width : {160, 420, 700, 1100, 1500}) {
            for (const int marked : {-1, 0, 13, 23}) {
                QTest::addRow("24 hours, %d wide, marked %d", width, marked) << 24 << QString() << width << marked;
            }
            QTest::addRow("30 days, %d wide, today marked", width) << 30 << u"28 sept."_s << width << 29;
        }
    }

    void axisLabels()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(int, width);
        QFETCH(int, marked);
        BarChart chart;
        chart.setBars(barsOf(QList<double>(count, 1.0), label), marked);
        chart.resize(width, chart.sizeHint().height());

        const QList<int> labelled = chart.labelledBars();
        QVERIFY(!labelled.isEmpty());
        if (marked >= 0)
            QVERIFY(labelled.contains(marked));
        else
            QCOMPARE(labelled.first(), 0);
        for (qsizetype place = 0; place < labelled.size(); ++place) {
            const QRectF text = chart.axisLabelRect(labelled.at(place));
            QVERIFY2(QRectF(chart.rect()).contains(text), qPrintable(u"label %1"_s.arg(labelled.at(place))));
            if (place > 0) {
                const QRectF before = chart.axisLabelRect(labelled.at(place - 1));
                QVERIFY2(text.left() - before.right() >= BarChart::kLabelGap - 0.01,
                         qPrintable(u"labels %1 and %2"_s.arg(labelled.at(place - 1)).arg(labelled.at(place))));
            }
        }
        // Room for more: at 700 wide, 24 hours are labelled every 2 or 3 hours, not every 6.
        if (count == 24 && width == 700 && marked < 0)
            QVERIFY(labelled.size() >= 8);
    }

    void tooltipAndDescription()
    {
        BarChart chart;
        chart.setAccessibleName(u"Commandes du jour"_s);
        QList<BarChart::Bar> bars = barsOf({0, 9, 0, 4});
        chart.setBars(bars, 1);
        chart.resize(400, chart.sizeHint().height());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&chart);
        QCOMPARE(face->text(QAccessible::Name), u"Commandes du jour"_s);
        // A sentence per bar that is not empty.
        QCOMPARE(face->text(QAccessible::Description), u"1 h: 9. 3 h: 4."_s);

        const auto tooltipAt = [&chart](QPointF position) {
            QHelpEvent help(QEvent::ToolTip, position.toPoint(), chart.mapToGlobal(position.toPoint()));
            QApplication::sendEvent(&chart, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tooltipAt(chart.trackRect(3).center()), u"3 h: 4"_s);
        // An empty slot tells its sentence too; so does its label under it.
        QCOMPARE(tooltipAt(chart.trackRect(0).center()), u"0 h: 0"_s);
        QCOMPARE(tooltipAt(chart.axisLabelRect(1).center()), u"1 h: 9"_s);
        QToolTip::hideText();

        bars[3].parts = {};
        chart.setBars(bars, 1);
        QCOMPARE(face->text(QAccessible::Description), u"1 h: 9."_s);
    }

    // Nothing to draw: the empty notice stands in place of the chart, its key and its line.
    void emptyNotice()
    {
        ChartPanel panel(u"Revenus"_s, {{AppColors::kNavy, u"Confirmés"_s}}, u"savings"_s, u"Aucun revenu"_s,
                         u"Rien à montrer."_s);
        panel.resize(700, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.showsChart());
        QVERIFY(panel.emptyNotice()->isVisible());
        QVERIFY(!panel.keyRow()->isVisible());
        QVERIFY(!panel.captionLabel()->isVisible());

        panel.showBars(barsOf({0, 2}), 1, u"2 en tout"_s);
        QVERIFY(panel.showsChart());
        QVERIFY(panel.chart()->isVisible());
        QVERIFY(panel.keyRow()->isVisible());
        QCOMPARE(panel.captionLabel()->text(), u"2 en tout"_s);
        QVERIFY(!panel.emptyNotice()->isVisible());

        panel.showBars(barsOf({0, 0}), 1, u"0 en tout"_s);
        QVERIFY(!panel.showsChart());
        QVERIFY(panel.emptyNotice()->isVisible());
    }
};

QTEST_MAIN(TestBarChart)
#include "tst_bar_chart.moc"
