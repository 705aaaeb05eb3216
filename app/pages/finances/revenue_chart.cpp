/*
 * Turns the confirmed credits into one green bar per day: revenueByDay does the sums, and the loop
 * gives each bar its short date, its spoken sentence and its amount before the panel takes them
 * all with a caption.
 */
#include "pages/finances/revenue_chart.h"

#include "pages/finances/revenue_by_day.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "widgets/chart_panel.h"

using namespace Qt::StringLiterals;

ChartPanel *buildRevenueChart(const QList<SelvaneMovement> &movements, const QDate &today, QWidget *parent)
{
    auto *panel = new ChartPanel(u"Revenus des 30 derniers jours"_s, {}, u"savings"_s,
                                 u"Aucun revenu sur les 30 derniers jours"_s,
                                 u"Les crédits confirmés de chaque jour s’afficheront ici."_s, parent);
    const RevenueByDay revenue = revenueByDay(movements, today);
    QList<BarChart::Bar> bars;
    for (qsizetype index = 0; index < revenue.amounts.size(); ++index) {
        const QDate day = revenue.firstDay.addDays(index);
        bars.append({formatDayMonth(day), daySentence(revenue, day), {{revenue.amounts.at(index), AppColors::kGreen}}});
    }
    // Today is the last day of the list, so its index is the size less one: 29 for 30 amounts.
    panel->showBars(bars, int(revenue.amounts.size()) - 1, revenueCaption(revenue));
    return panel;
}
