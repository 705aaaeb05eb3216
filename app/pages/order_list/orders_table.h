#pragma once

#include "data/selvane_orders.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class OrderTableRow;

// The five-column order table: COMMANDE, CLIENT, ÉTABLISSEMENT, MONTANT, STATUT. Clicking a row opens its
// order; rows never stay selected.
class OrdersTable : public QWidget
{
    Q_OBJECT

public:
    static const QStringList kHeadings;
    static constexpr int kMinimumWidth = 760;
    static constexpr int kHeaderHeight = 44;
    // Room for the accent bar before the reference, kept on every row so the references line up.
    static constexpr int kReferenceIndent = 14;

    explicit OrdersTable(const QList<SelvaneOrder> &orders, QWidget *parent = nullptr);

    const QList<OrderTableRow *> &rows() const { return m_rows; }

    // Left edge and width of each column for a row `width` wide.
    static QList<std::pair<int, int>> columnSpans(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void orderActivated(const SelvaneOrder &order);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<OrderTableRow *> m_rows;
};
