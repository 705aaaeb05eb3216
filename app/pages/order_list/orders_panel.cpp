/*
 * Builds the order panel from top to bottom in its constructor: header row, divider, then either
 * the order list or an empty notice, then the pagination area. The contents are fixed from then
 * on, so showing other orders takes another panel. Clicks travel outward as signals: the list's
 * orderActivated and the button's clicked are passed on as signals of the panel itself.
 */
#include "pages/order_list/orders_panel.h"

#include "pages/order_list/adaptive_order_list.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/horizontal_divider.h"
#include "widgets/inline_empty.h"
#include "widgets/pagers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBorderInset = 1;

} // namespace

QWidget *OrdersPanel::headerRow(const QString &title, ViewAll viewAll, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 20, 16, 18);
    layout->setSpacing(12);

    auto *titleLabel = new QLabel(title, row);
    AppTheme::headlineMedium().applyTo(titleLabel);
    titleLabel->setAccessibleName(title);
    // The stretch gives the title all the spare width, which pushes the button to the right edge.
    layout->addWidget(titleLabel, 1);

    if (viewAll == ViewAll::Offered) {
        auto *button = new ActionButton(u"Tout voir"_s, ActionButton::Variant::Text, row);
        button->setIconName(u"arrow_forward"_s);
        connect(button, &QPushButton::clicked, this, &OrdersPanel::viewAllRequested);
        layout->addWidget(button);
    }
    return row;
}

OrdersPanel::OrdersPanel(const QList<SelvaneOrder> &orders, const QString &title, ViewAll viewAll,
                         SmartPagination *pagination, QWidget *parent)
    : Panel(new QWidget, 0, parent)
{
    QWidget *body = child();
    auto *bodyLayout = new QVBoxLayout(body);
    // One pixel in from the panel's border so that tinted rows never cover it; room under the last row
    // so that its tint stays clear of the rounded corners.
    bodyLayout->setContentsMargins(kBorderInset, 0, kBorderInset, pagination ? 0 : 14);
    bodyLayout->setSpacing(0);

    bodyLayout->addWidget(headerRow(title, viewAll, body));
    bodyLayout->addWidget(new HorizontalDivider(body));
    // m_orderList stays null in this branch, so callers of orderList() must check it.
    if (orders.isEmpty()) {
        bodyLayout->addWidget(new InlineEmpty(u"inbox"_s, u"Aucune commande"_s,
                                              u"Aucune donnée ne correspond aux critères sélectionnés."_s,
                                              body));
    } else {
        // The table starts at a panel width of kTableFrom, the list being inset on both sides.
        m_orderList = new AdaptiveOrderList(orders, kTableFrom - 2 * kBorderInset, body);
        connect(m_orderList, &AdaptiveOrderList::orderActivated, this, &OrdersPanel::orderActivated);
        bodyLayout->addWidget(m_orderList);
    }
    // A given control is shown even under the empty notice. The area's own bottom margin of 18
    // stands in for the 14 that the body leaves out in this case.
    if (pagination) {
        bodyLayout->addWidget(new HorizontalDivider(body));
        auto *paginationArea = new QWidget(body);
        auto *paginationLayout = new QVBoxLayout(paginationArea);
        paginationLayout->setContentsMargins(24, 16, 24, 18);
        // Adding the control to this layout makes paginationArea its parent, so it is destroyed
        // with the panel.
        paginationLayout->addWidget(pagination);
        bodyLayout->addWidget(paginationArea);
    }
}
