#pragma once

#include "data/selvane_orders.h"
#include "widgets/painted_button.h"

class StatusBadge;

// One row of the order table. Its background is the order's highlight, navy-tinted while hovered;
// clicking it opens the order.
class OrderTableRow : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 72;

    explicit OrderTableRow(const SelvaneOrder &order, QWidget *parent = nullptr);

    const SelvaneOrder &order() const { return m_order; }
    // The colour the row is painted with now.
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SelvaneOrder m_order;
    StatusBadge *m_badge;
};
