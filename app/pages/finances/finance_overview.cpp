/*
 * Shows three amounts from a SelvaneFinances as outlined boxes under a title and a line of
 * explanation. The panel formats the figures once, in its constructor, and keeps no reference to
 * the finances, so new figures need a new panel. Each box draws its own background and outline,
 * and a WrapLayout spreads the boxes over as many columns as the width allows.
 */
#include "pages/finances/finance_overview.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icon_badge.h"
#include "widgets/wrap_layout.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FinanceOverviewItem::FinanceOverviewItem(const QString &label, const QString &value, const QString &icon,
                                         const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    // An alpha of 26 out of 255 is about 0.10, the 10 % behind the icon; the icon itself has the
    // full colour.
    row->addWidget(new IconBadge(icon, 42, 12, 22, AppColors::withAlpha(color, 26), color, this), 0,
                   Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(new ElidedLabel(label, TextStyle{AppColors::kGrey, 12, QFont::Bold}, this));
    column->addWidget(new ElidedLabel(value, TextStyle{AppColors::kInk, 17, AppTheme::kHeaviest}, this));
    // Runs after the texts are created with this widget as their parent, since findChildren() sees
    // just what exists by then. It reaches QLabels at any depth.
    for (QLabel *text : findChildren<QLabel *>())
        text->setTextFormat(Qt::PlainText);
    row->addLayout(column, 1);

    setAccessibleName(label);
    setAccessibleDescription(value);
    // The box widens with its column but keeps the height of its size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FinanceOverviewItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::kBorder, 1));
    painter.setBrush(AppColors::kQuietSurface);
    // Inset by half the width of the pen, so that the 1 pixel outline falls wholly inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

FinanceOverview::FinanceOverview(const SelvaneFinances &finances, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
{
    QWidget *body = child();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new QLabel(u"Vue d’ensemble"_s, body);
    title->setTextFormat(Qt::PlainText);
    AppTheme::headlineSmall().applyTo(title);
    column->addWidget(title);
    column->addSpacing(4);
    auto *line = new WrappedLabel(u"Indicateurs calculés à partir des mouvements confirmés."_s, body);
    line->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().applyTo(line);
    column->addWidget(line);
    column->addSpacing(18);

    auto *grid = new QWidget(body);
    // The width that counts is the grid's, inside the panel's padding. At 700 there are two
    // columns, so the third box moves to a second line.
    auto *layout = new WrapLayout(ColumnRule({{kThreeItemsFrom, 3}, {kTwoItemsFrom, 2}}), kGap, grid);
    // The order of this list is the order on screen. The grid is the parent and owns the boxes;
    // m_items just points to them.
    m_items = {
        new FinanceOverviewItem(u"Revenus ce mois"_s, formatCfa(finances.monthRevenue), u"calendar_month"_s,
                                AppColors::kGreen, grid),
        new FinanceOverviewItem(u"Ventes cumulées"_s, formatCfa(finances.totalSales), u"show_chart"_s,
                                AppColors::kNavy, grid),
        new FinanceOverviewItem(u"Retraits versés"_s, formatCfa(finances.totalCashouts), u"account_balance"_s,
                                AppColors::kOrange, grid),
    };
    for (FinanceOverviewItem *item : m_items)
        layout->addWidget(item);
    column->addWidget(grid);
    setAccessibleName(u"Vue d’ensemble"_s);
}
