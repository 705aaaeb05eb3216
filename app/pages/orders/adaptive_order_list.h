#pragma once

#include "data/selvane_order.h"
#include "pages/orders/open_order.h"

#include <QList>
#include <QWidget>

class OrdersTable;
class OrderTile;
class QScrollArea;

// The orders of a panel: the table (in a horizontal scroll area) when at least `tableFrom` wide, one tile
// per order below that.
class AdaptiveOrderList : public QWidget
{
    Q_OBJECT

public:
    AdaptiveOrderList(const QList<SelvaneOrder> &orders, OpenOrder onOpen, int tableFrom,
                      QWidget *parent = nullptr);

    bool showsTable() const { return m_showsTable; }
    OrdersTable *table() const { return m_table; }
    const QList<OrderTile *> &tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int tilesHeight() const;

    int m_tableFrom;
    QScrollArea *m_tableScroll;
    OrdersTable *m_table;
    QWidget *m_tileList;
    QList<OrderTile *> m_tiles;
    bool m_showsTable = true;
};
