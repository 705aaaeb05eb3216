/*
 * Holds the same orders in two forms, a table in a scroll area and a column of tiles, and shows
 * one of them depending on the width. Both are built in the constructor, so crossing the threshold
 * only swaps visibility. heightForWidth tells the parent layout how tall the form for a given
 * width is, and resizeEvent then shows that form; both must compare with m_tableFrom in the same
 * way, or the height would belong to the other form.
 */
#include "pages/orders/adaptive_order_list.h"

#include "pages/orders/horizontal_divider.h"
#include "pages/orders/order_tile.h"
#include "pages/orders/orders_table.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

AdaptiveOrderList::AdaptiveOrderList(const QList<SelvaneOrder> &orders, OpenOrder onOpen, int tableFrom,
                                     QWidget *parent)
    : QWidget(parent)
    , m_tableFrom(tableFrom)
    , m_tableScroll(new QScrollArea(this))
    , m_table(new OrdersTable(orders, onOpen))
    , m_tileList(new QWidget(this))
{
    // The table is never narrower than the area; it scrolls sideways when it cannot shrink further.
    m_tableScroll->setWidget(m_table);
    m_tableScroll->setWidgetResizable(true);
    // heightForWidth asks for the table's full height, so there is nothing to scroll vertically.
    m_tableScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableScroll->setFrameShape(QFrame::NoFrame);
    m_tableScroll->viewport()->setAutoFillBackground(false);
    m_table->setAutoFillBackground(false); // the panel's white shows through

    auto *tileLayout = new QVBoxLayout(m_tileList);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->setSpacing(0);
    for (const SelvaneOrder &order : orders) {
        // Tested before the tile is appended, so dividers fall only between tiles.
        if (!m_tiles.isEmpty())
            tileLayout->addWidget(new HorizontalDivider(m_tileList));
        // An empty onOpen is passed on as an empty function; wrapped in the lambda it would look
        // callable and throw when called.
        auto *tile = new OrderTile(order,
                                   onOpen ? std::function<void()>([onOpen, order] { onOpen(order); })
                                          : std::function<void()>(),
                                   m_tileList);
        tileLayout->addWidget(tile);
        m_tiles.append(tile);
    }

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_tileList->hide();
}

int AdaptiveOrderList::tilesHeight() const
{
    // Works while the tile list is hidden too, because hiding it does not mark the tiles
    // themselves as hidden.
    return m_tileList->layout()->sizeHint().height();
}

int AdaptiveOrderList::heightForWidth(int width) const
{
    if (width < m_tableFrom)
        return tilesHeight();
    // Possible only when m_tableFrom is below the table's minimum: with 600 and a minimum of 760,
    // a width of 700 adds room for the scroll bar.
    const bool scrolls = width < m_table->minimumWidth();
    return m_table->sizeHint().height() +
           (scrolls ? m_tableScroll->horizontalScrollBar()->sizeHint().height() : 0);
}

QSize AdaptiveOrderList::sizeHint() const
{
    return {m_tableFrom, heightForWidth(m_tableFrom)};
}

QSize AdaptiveOrderList::minimumSizeHint() const
{
    // Lets a layout make the list narrower than m_tableFrom, which is what brings up the tiles.
    return {0, 0};
}

void AdaptiveOrderList::resizeEvent(QResizeEvent *event)
{
    m_showsTable = event->size().width() >= m_tableFrom;
    m_tableScroll->setVisible(m_showsTable);
    m_tileList->setVisible(!m_showsTable);
    const QRect area(QPoint(0, 0), event->size());
    (m_showsTable ? static_cast<QWidget *>(m_tableScroll) : m_tileList)->setGeometry(area);
}
