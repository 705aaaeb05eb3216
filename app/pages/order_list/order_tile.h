#pragma once

#include "data/selvane_orders.h"
#include "widgets/painted_button.h"

#include <QColor>

class QVariantAnimation;
class StatusBadge;

// One order as a full-width clickable line, used where the list is too narrow for the table.
// Accessible as a button "Ouvrir la commande QN-<id>[, à valider | , en cours]".
class OrderTile : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 84;

    explicit OrderTile(const SelvaneOrder &order, QWidget *parent = nullptr);

    const SelvaneOrder &order() const { return m_order; }
    // "order-<id>": a tile's identity across rebuilt lists.
    QString identityKey() const;
    static QString accessibleLabel(const SelvaneOrder &order);
    // What the tile or the table row shows, for assistive technologies: reference, client,
    // establishment, amount, status and date.
    static QString accessibleDescription(const SelvaneOrder &order);
    // The second line: the customer's name (even when empty), " · " and the establishment.
    static QString detailText(const SelvaneOrder &order);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoverChanged() override;

private:
    QColor backgroundFor(bool hovered) const;
    void animateBackgroundTo(const QColor &colour);
    int rightColumnWidth() const;

    SelvaneOrder m_order;
    QString m_amount;
    StatusBadge *m_badge;
    QColor m_background;
    QVariantAnimation *m_backgroundAnimation;
};
