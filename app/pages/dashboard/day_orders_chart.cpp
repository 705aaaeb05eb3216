/*
 * Turns a list of orders into 24 two-part bars and keeps them current. The constructor and
 * setNewestOrders both set m_orders and then call refresh, which reads the clock, counts the
 * orders by hour, draws the bars and sets the timer that calls refresh again. Nothing is looked up
 * here: between two calls of setNewestOrders the timer recounts the same list against a later
 * time.
 */
#include "pages/dashboard/day_orders_chart.h"

#include "theme/app_colors.h"

#include <chrono>

using namespace Qt::StringLiterals;

DayOrdersChart::DayOrdersChart(const QList<SelvaneOrder> &recentOrders, Clock now, QWidget *parent)
    : ChartPanel(u"Commandes du jour, heure par heure"_s,
                 {{AppColors::kNavy, u"Validées ou livrées"_s}, {AppColors::kOrange, u"À valider"_s}},
                 u"bar_chart"_s, u"Aucune commande aujourd’hui"_s,
                 u"Les commandes du jour s’afficheront ici, heure par heure."_s, parent)
    , m_recentOrders(recentOrders)
    , m_now(now ? std::move(now) : Clock(&QDateTime::currentDateTime))
    , m_orders(recentOrders)
{
    // Single shot because refresh works out a new delay at the end of each run.
    m_nextHour.setSingleShot(true);
    connect(&m_nextHour, &QTimer::timeout, this, &DayOrdersChart::refresh);
    refresh();
}

void DayOrdersChart::setNewestOrders(const QList<SelvaneOrder> &orders, bool mayHaveOlder)
{
    // Merged from the unchanged m_recentOrders, not from m_orders, so orders of an earlier look-up
    // do not pile up.
    m_orders = ordersSeen(orders, m_recentOrders);
    m_mayHaveOlder = mayHaveOlder;
    refresh();
}

void DayOrdersChart::refresh()
{
    const QDateTime now = m_now();
    m_shown = ordersByHour(m_orders, now, m_mayHaveOlder);
    QList<BarChart::Bar> bars;
    for (int hour = 0; hour < 24; ++hour) {
        bars.append({hourLabel(hour), hourSentence(m_shown, hour),
                     {{double(m_shown.settled.at(size_t(hour))), AppColors::kNavy},
                      {double(m_shown.waiting.at(size_t(hour))), AppColors::kOrange}}});
    }
    showBars(bars, m_shown.currentHour, ordersByHourCaption(m_shown));

    // Again a second into the next hour, wherever the clock stands then.
    const QDateTime local = now.toLocalTime();
    // At 14:20:30 the hour began at 14:00 and the next is 15:00, so the wait is 2,370,000 ms plus
    // one second. From 23:00 on, the added hour leads into the next date.
    const QDateTime nextHour = QDateTime(local.date(), QTime(local.time().hour(), 0)).addSecs(3600);
    m_nextHour.start(std::chrono::milliseconds(std::max<qint64>(local.msecsTo(nextHour), 0) + 1000));
}
