/*
 * Shows orders as a table or as stacked tiles, according to the width. resizeEvent picks the form,
 * builds it on first need from the stored copy of the orders, hides the other and gives it the
 * whole area. heightForWidth applies the same threshold without building anything, so a parent
 * layout can reserve the room first. Both forms report through the one orderActivated signal.
 */
#include "pages/order_list/adaptive_order_list.h"

#include "pages/order_list/order_table_row.h"
#include "pages/order_list/order_tile.h"
#include "pages/order_list/orders_table.h"
#include "theme/app_colors.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kDivider = 1;

// The tiles stacked, a one-pixel divider between two.
class TileList : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The direct children are the tiles in the order buildTiles created them, top to bottom.
        // Each line fills the one-pixel gap the layout leaves above a tile, the first excepted.
        const QList<QWidget *> tiles = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 1; i < tiles.size(); ++i)
            painter.fillRect(QRect(0, tiles.at(i)->y() - kDivider, width(), kDivider), AppColors::kBorder);
    }
};

} // namespace

AdaptiveOrderList::AdaptiveOrderList(const QList<SelvaneOrder> &orders, int tableFrom, QWidget *parent)
    : QWidget(parent)
    , m_orders(orders)
    , m_tableFrom(tableFrom)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveOrderList::buildTable()
{
    // The table is never narrower than the area; it scrolls sideways when it cannot shrink further.
    m_table = new OrdersTable(m_orders);
    connect(m_table, &OrdersTable::orderActivated, this, &AdaptiveOrderList::orderActivated);
    m_tableScroll = new QScrollArea(this);
    m_tableScroll->setWidget(m_table);
    m_tableScroll->setWidgetResizable(true);
    m_tableScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableScroll->setFrameShape(QFrame::NoFrame);
    m_tableScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the table's automatic background filling on.
    m_table->setAutoFillBackground(false); // the panel's white shows through
}

void AdaptiveOrderList::buildTiles()
{
    m_tileList = new TileList(this);
    auto *tileLayout = new QVBoxLayout(m_tileList);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->setSpacing(kDivider);
    for (const SelvaneOrder &order : std::as_const(m_orders)) {
        auto *tile = new OrderTile(order, m_tileList);
        connect(tile, &OrderTile::clicked, this, [this, tile] { Q_EMIT orderActivated(tile->order()); });
        tileLayout->addWidget(tile);
        m_tiles.append(tile);
    }
}

// Three tiles take three tile heights and two dividers; the max keeps an empty list at 0 instead
// of -1.
int AdaptiveOrderList::heightForWidth(int width) const
{
    const int count = int(m_orders.size());
    if (width < m_tableFrom)
        return count * OrderTile::kHeight + std::max(0, count - 1) * kDivider;
    const int tableHeight = OrdersTable::kHeaderHeight + count * OrderTableRow::kHeight;
    // From this width on the table fits and needs no sideways bar. Below it the bar's height is
    // added, taken from the style while the table is not built yet.
    if (width >= OrdersTable::kMinimumWidth)
        return tableHeight;
    // Room for the sideways scroll bar.
    const int scrollBar = m_tableScroll ? m_tableScroll->horizontalScrollBar()->sizeHint().height()
                                        : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return tableHeight + scrollBar;
}

QSize AdaptiveOrderList::sizeHint() const
{
    return {m_tableFrom, heightForWidth(m_tableFrom)};
}

QSize AdaptiveOrderList::minimumSizeHint() const
{
    // Lets a layout make the list narrower than sizeHint, without which the tiles might never get
    // their turn.
    return {0, 0};
}

void AdaptiveOrderList::resizeEvent(QResizeEvent *event)
{
    m_showsTable = event->size().width() >= m_tableFrom;
    if (m_showsTable && !m_table)
        buildTable();
    if (!m_showsTable && !m_tileList)
        buildTiles();
    // Either pointer may still be null if its range of widths has not been reached, but the chosen
    // form exists by now.
    if (m_tableScroll)
        m_tableScroll->setVisible(m_showsTable);
    if (m_tileList)
        m_tileList->setVisible(!m_showsTable);
    const QRect area(QPoint(0, 0), event->size());
    (m_showsTable ? static_cast<QWidget *>(m_tableScroll) : m_tileList)->setGeometry(area);
}
