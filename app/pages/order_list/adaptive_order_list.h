#pragma once

#include "data/selvane_orders.h"

#include <QList>
#include <QWidget>

class OrdersTable;
class OrderTile;
class QScrollArea;

// The orders of a panel: the table (in a horizontal scroll area) when at least `tableFrom` wide, one tile
// per order below that. Each form is built the first time it is shown, so a list that stays wide never
// builds its tiles.
class AdaptiveOrderList : public QWidget
{
    Q_OBJECT

public:
    AdaptiveOrderList(const QList<SelvaneOrder> &orders, int tableFrom, QWidget *parent = nullptr);

    bool showsTable() const { return m_showsTable; }
    // The table, once it has been shown; null before.
    OrdersTable *table() const { return m_table; }
    // The tiles, once they have been shown; empty before.
    const QList<OrderTile *> &tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void orderActivated(const SelvaneOrder &order);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTable();
    void buildTiles();

    QList<SelvaneOrder> m_orders;
    int m_tableFrom;
    QScrollArea *m_tableScroll = nullptr;
    OrdersTable *m_table = nullptr;
    QWidget *m_tileList = nullptr;
    QList<OrderTile *> m_tiles;
    bool m_showsTable = true;
};
