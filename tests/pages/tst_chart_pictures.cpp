// Pictures of the dashboard's chart of the day and the finances page's chart of the last 30 days, framed as
// the portal shows them at its usual sizes, at scale 1 and 1.5 (saved under the build folder for a person to
// look at), checked for what they draw: the panel's texts whole inside the window, every bar and track
// inside the chart with its parts stacked in order, the axis labels inside their places.

#include "support/page_fixtures.h"
#include "support/portal_frame.h"

#include "pages/dashboard/dashboard_page.h"
#include "pages/finances/finances_page.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/bar_chart.h"
#include "widgets/chart_panel.h"
#include "widgets/inline_empty.h"
#include "widgets/page_scroll.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A Friday at 14:20, local time.
const QDateTime kNow = QDateTime(QDate(2025, 3, 7), QTime(14, 20));

// A believable day up to 14:20, as the look-up gives it, newest first: the dashboard's recent orders (two
// of them in the kitchen or waiting, one cancelled), then the lunch rush at noon, and the end of
// yesterday's evening. With the recent ones: 1, 2, 4, 7, 9, 6 and 4 orders from 8 h to 14 h, two of the
// last hour still waiting.
SelvaneOrderPage newestOrders()
{
    const QList<std::pair<int, int>> perHour = {{14, 4}, {13, 4}, {12, 7}, {11, 7}, {10, 3}, {9, 2}, {8, 1}};
    SelvaneOrderPage page;
    page.orders = fixtures::recentOrders();
    qint64 id = 10460;
    for (const auto &[hour, count] : perHour) {
        // The current hour only up to now.
        const int span = hour == kNow.time().hour() ? kNow.time().minute() : 60;
        for (int index = count - 1; index >= 0; --index) {
            const bool waiting = hour == 14 && index >= 2;
            SelvaneOrder order = fixtures::orderInState(id--, waiting ? u"pending_validation"_s : u"ready"_s,
                                                        waiting ? u"pending"_s : u"delivered"_s);
            order.createdAt = QDateTime(kNow.date(), QTime(hour, index * span / count));
            page.orders.append(order);
        }
    }
    SelvaneOrder yesterday = fixtures::orderInState(id--, u"ready"_s, u"delivered"_s);
    yesterday.createdAt = QDateTime(kNow.date().addDays(-1), QTime(22, 10));
    page.orders.append(yesterday);
    page.totalCount = 4180;
    return page;
}

// `widget` drawn at `ratio`; only what it paints itself and its children, on white, unless `withBackground`.
QImage rendered(QWidget *widget, qreal ratio, bool withBackground = true)
{
    QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(AppColors::kWhite);
    widget->render(&image, {}, {},
                   withBackground ? QWidget::DrawWindowBackground | QWidget::DrawChildren : QWidget::DrawChildren);
    return image;
}

QRect devicePixels(const QRectF &logical, qreal ratio)
{
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect().adjusted(-1, -1, 1, 1);
}

bool insideAny(const QList<QRect> &rects, QPoint pixel)
{
    return std::any_of(rects.cbegin(), rects.cend(), [pixel](const QRect &rect) { return rect.contains(pixel); });
}

// What `chart` draws at `ratio`: in the band of the tracks, nothing outside the tracks and no bar colour
// outside the bars; each part of each bar in its colour, stacked from the bottom in order; under the
// tracks, ink only inside the places of the labels drawn, each label with ink, none on the bottom row.
void checkDrawing(BarChart *chart, qreal ratio, const QString &picture)
{
    const QImage image = rendered(chart, ratio, false);
    const int trackBottom = int(std::ceil(BarChart::kTrackHeight * ratio));
    QList<QRect> tracks, bars, labels;
    QList<QRgb> partColors;
    for (int index = 0; index < chart->bars().size(); ++index) {
        tracks << devicePixels(chart->trackRect(index), ratio);
        if (!chart->barRect(index).isEmpty())
            bars << devicePixels(chart->barRect(index), ratio);
        for (const BarChart::Part &part : chart->bars().at(index).parts)
            partColors << part.color.rgba();
    }
    for (const int index : chart->labelledBars())
        labels << devicePixels(chart->axisLabelRect(index), ratio);
    QVERIFY2(!bars.isEmpty(), qPrintable(picture));

    QList<int> inkPerLabel(labels.size(), 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == AppColors::kWhite.rgba())
                continue;
            const QPoint at(x, y);
            if (y < trackBottom) {
                QVERIFY2(insideAny(tracks, at), qPrintable(u"%1: paint outside the tracks at %2,%3"_s.arg(picture).arg(x).arg(y)));
                if (partColors.contains(pixel))
                    QVERIFY2(insideAny(bars, at), qPrintable(u"%1: bar colour outside the bars at %2,%3"_s.arg(picture).arg(x).arg(y)));
            } else {
                QVERIFY2(insideAny(labels, at), qPrintable(u"%1: ink outside the labels at %2,%3"_s.arg(picture).arg(x).arg(y)));
                QVERIFY2(y < image.height() - 1, qPrintable(u"%1: ink on the bottom row"_s.arg(picture)));
                for (qsizetype label = 0; label < labels.size(); ++label)
                    inkPerLabel[label] += labels.at(label).contains(at) ? 1 : 0;
            }
        }
    }
    QVERIFY2(!inkPerLabel.contains(0), qPrintable(picture + u": a label without ink"_s));

    // The middle of each part, at least a few device pixels tall, is in its colour.
    for (int index = 0; index < chart->bars().size(); ++index) {
        const QRectF bar = chart->barRect(index);
        const BarChart::Bar &data = chart->bars().at(index);
        qreal bottom = bar.bottom();
        for (const BarChart::Part &part : data.parts) {
            const qreal height = bar.height() * std::max(0.0, part.value) / data.total();
            if (height * ratio >= 4) {
                const QPointF middle(bar.center().x(), bottom - height / 2);
                QCOMPARE(image.pixel((middle * ratio).toPoint()), part.color.rgba());
            }
            bottom -= height;
        }
    }
}

// The panel shows whole inside `window`: title, key, chart and line, or the empty notice.
void checkPanel(QWidget *window, ChartPanel *panel, const QString &picture)
{
    auto *scroll = window->findChild<QScrollArea *>();
    scroll->ensureWidgetVisible(panel, 0, 24);
    QList<const QWidget *> parts{panel, panel->titleLabel()};
    if (panel->showsChart()) {
        parts << panel->chart() << panel->captionLabel();
        if (panel->keyRow())
            parts << panel->keyRow();
        // The line under the chart takes all the lines it needs.
        QLabel *caption = panel->captionLabel();
        QVERIFY(caption->height() >= caption->heightForWidth(caption->width()));
    } else {
        parts << panel->emptyNotice();
    }
    expectShownWhole(window, picture, parts);
}

void savePicture(QWidget *window, const QString &name, qreal ratio)
{
    const QString path = testOutputPath(name);
    QVERIFY2(rendered(window, ratio).save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}

} // namespace

class TestChartPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void charts_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        for (const QSize size : {QSize(1280, 720), QSize(900, 700)}) {
            for (const qreal ratio : {1.0, 1.5})
                QTest::addRow("%dx%d @%.1f", size.width(), size.height(), ratio) << size << ratio;
        }
    }

    void charts()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        const QString suffix = u"@%1"_s.arg(ratio) + pictureSuffix(size);

        auto *dashboard = new DashboardPage(fixtures::dashboard(), nullptr, [] { return kNow; });
        dashboard->setNewestOrders(newestOrders(), 100);
        auto window = framedPage(dashboard, PortalState::Page::Dashboard, size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        DayOrdersChart *day = dashboard->dayOrders();
        QCOMPARE(day->captionLabel()->text(),
                 u"33 commandes aujourd’hui · pic à 12\u00A0h (9 commandes)"_s);
        QTest::qWait(400);
        checkPanel(window.get(), day, u"dashboard chart"_s + suffix);
        checkDrawing(day->chart(), ratio, u"dashboard chart"_s + suffix);
        savePicture(window.get(), u"chart_dashboard"_s + suffix, ratio);

        auto *scroll = new PageScroll(nullptr);
        auto *finances = new FinancesPage(fixtures::finances(72, 7), scroll->childParent(), QDate(2025, 3, 28));
        scroll->setChild(finances);
        auto financesWindow = framedPage(scroll, PortalState::Page::Finances, size);
        QVERIFY(QTest::qWaitForWindowExposed(financesWindow.get()));
        QTest::qWait(400);
        checkPanel(financesWindow.get(), finances->revenueChart(), u"finances chart"_s + suffix);
        checkDrawing(finances->revenueChart()->chart(), ratio, u"finances chart"_s + suffix);
        savePicture(financesWindow.get(), u"chart_finances"_s + suffix, ratio);
    }

    // A day without orders yet, and 30 days without revenue: the empty notices, whole.
    void emptyCharts()
    {
        const QSize size(900, 700);
        const QDateTime nextMorning(kNow.date().addDays(1), QTime(7, 5));
        auto *dashboard = new DashboardPage(fixtures::dashboard(), nullptr, [nextMorning] { return nextMorning; });
        dashboard->setNewestOrders(newestOrders(), 100);
        auto window = framedPage(dashboard, PortalState::Page::Dashboard, size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!dashboard->dayOrders()->showsChart());
        QCOMPARE(dashboard->dayOrders()->emptyNotice()->accessibleName(), u"Aucune commande aujourd’hui"_s);
        checkPanel(window.get(), dashboard->dayOrders(), u"empty dashboard chart"_s);
        savePicture(window.get(), u"chart_dashboard_empty"_s + pictureSuffix(size), 1.0);

        auto *scroll = new PageScroll(nullptr);
        auto *finances = new FinancesPage(fixtures::finances(), scroll->childParent(), QDate(2025, 6, 1));
        scroll->setChild(finances);
        auto financesWindow = framedPage(scroll, PortalState::Page::Finances, size);
        QVERIFY(QTest::qWaitForWindowExposed(financesWindow.get()));
        QVERIFY(!finances->revenueChart()->showsChart());
        checkPanel(financesWindow.get(), finances->revenueChart(), u"empty finances chart"_s);
        savePicture(financesWindow.get(), u"chart_finances_empty"_s + pictureSuffix(size), 1.0);
    }
};

QTEST_MAIN(TestChartPictures)
#include "tst_chart_pictures.moc"
