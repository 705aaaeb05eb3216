/*
 * Assembles the dashboard as one column: greeting header, metric cards, day chart, then recent
 * orders beside the finance summary. The constructor fills every section from a single dashboard
 * snapshot and passes the sections' signals on as the page's own, so navigation is left to whoever
 * listens. Afterwards setNewestOrders refreshes the chart alone; the cards, the order panel and
 * the finances keep the values they were built with.
 */
#include "pages/dashboard/dashboard_page.h"

#include "data/selvane_dashboard.h"
#include "pages/dashboard/finance_summary.h"
#include "pages/dashboard/metric_card.h"
#include "pages/formatting.h"
#include "pages/order_list/orders_panel.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"
#include "widgets/side_column_layout.h"
#include "widgets/wrap_layout.h"

#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Values are formatted into the cards here, once; the returned grid belongs to `parent` and still
// has to be placed in a layout by the caller.
QWidget *metricCards(const SelvaneDashboard &dashboard, QWidget *parent)
{
    const SelvaneMetrics &metrics = dashboard.metrics;
    auto *grid = new QWidget(parent);
    auto *layout = new WrapLayout(
        ColumnRule({{DashboardPage::kFourColumnsFrom, 4}, {DashboardPage::kTwoColumnsFrom, 2}}), 16, grid);
    layout->addWidget(
        new MetricCard(u"COMMANDES"_s, formatInteger(metrics.totalOrders),
                       QString::number(dashboard.establishments.size()) + u" établissement(s)"_s,
                       u"shopping_bag"_s, AppColors::kNavy, AppColors::kNavyTint, grid));
    layout->addWidget(new MetricCard(u"EN COURS"_s, formatInteger(metrics.inProgressOrders),
                                     u"à traiter maintenant"_s, u"local_shipping"_s, AppColors::kOrange,
                                     AppColors::kOrangeTint, grid));
    layout->addWidget(new MetricCard(u"LIVRÉES"_s, formatInteger(metrics.deliveredOrders),
                                     QString::number(metrics.cancelledOrders) + u" annulée(s)"_s,
                                     u"check_circle"_s, AppColors::kGreen, AppColors::kGreenTint, grid));
    layout->addWidget(new MetricCard(u"REVENU NET"_s, formatCfa(metrics.netRevenue), u"commandes livrées"_s,
                                     u"trending_up"_s, AppColors::kNavy, AppColors::kNavyTint, grid));
    return grid;
}

} // namespace

QString DashboardPage::greeting(const QString &profileName)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    // Trimming comes first because a leading space would make the first piece empty: "  Chez  Nous
    // " gives "Chez". A blank name splits into one empty piece, which selects the plain "Bonjour".
    const QString firstWord = profileName.trimmed().split(whiteSpace).value(0);
    return firstWord.isEmpty() ? u"Bonjour"_s : u"Bonjour, "_s + firstWord;
}

DashboardPage::DashboardPage(const SelvaneDashboard &dashboard, QWidget *parent, DayOrdersChart::Clock now)
    : QWidget(parent)
{
    QVBoxLayout *layout = PageScroll::fillingColumn(this);
    // Sections are parented to the widget that holds the column, not to the page itself.
    QWidget *content = layout->parentWidget();

    layout->addWidget(
        new PageHeader(u"ESPACE PARTENAIRE"_s, greeting(dashboard.profile.name),
                       u"Les données ci-dessous sont synchronisées avec votre compte Quenordis."_s,
                       AppTheme::bodyMedium(), content));
    layout->addSpacing(26);

    layout->addWidget(metricCards(dashboard, content));
    layout->addSpacing(20);

    // The chart takes the whole recent list, while the panel below gets only its beginning. `now`
    // is moved from here, so it must not be used further down.
    m_dayOrders = new DayOrdersChart(dashboard.recentOrders, std::move(now), content);
    layout->addWidget(m_dayOrders);
    layout->addSpacing(20);

    auto *activity = new QWidget(content);
    // mid() copes with a shorter list: with fewer than kRecentOrdersShown orders, it returns them
    // all.
    m_recentOrders =
        new OrdersPanel(dashboard.recentOrders.mid(0, kRecentOrdersShown), u"Commandes récentes"_s,
                        OrdersPanel::ViewAll::Offered, nullptr, activity);
    connect(m_recentOrders, &OrdersPanel::orderActivated, this, &DashboardPage::orderOpened);
    connect(m_recentOrders, &OrdersPanel::viewAllRequested, this, &DashboardPage::ordersRequested);
    m_financeSummary = new FinanceSummary(dashboard.finances, dashboard.establishments.size(), activity);
    connect(m_financeSummary, &FinanceSummary::operationsRequested, this, &DashboardPage::financesRequested);
    // The layout is owned by `activity`, so no pointer is kept. The lambda ignores the width it is
    // given: the finance column has the same width at any size.
    new SideColumnLayout(
        m_recentOrders, m_financeSummary, kSideBySideFrom, [](int) { return kFinanceWidth; }, 20, activity);
    layout->addWidget(activity);
}

void DashboardPage::setNewestOrders(const SelvaneOrderPage &newest, int pageSizeAsked)
{
    // The page size asked for goes along with the result, to work out whether older orders may
    // exist beyond this page.
    m_dayOrders->setNewestOrders(newest.orders, mayHaveOlderOrders(newest, pageSizeAsked));
}
