#pragma once

#include "data/selvane_order_alert.h"

#include <QColor>
#include <QString>
#include <QWidget>

struct SelvaneOrder;

// The coloured box of the details dialog telling the order's state and what to do.
class OrderStatusSummary : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QString title;
        QString text;
        QColor colour;
        QColor background;
        QString icon;

        friend bool operator==(const Content &, const Content &) = default;
    };
    // `ringtoneTrouble`: an alert whose ringtone is not heard says why instead of promising it.
    static Content contentFor(const SelvaneOrder &order, bool isAlert,
                              RingtoneTrouble ringtoneTrouble = RingtoneTrouble::None);

    OrderStatusSummary(const SelvaneOrder &order, bool isAlert,
                       RingtoneTrouble ringtoneTrouble = RingtoneTrouble::None, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Content m_content;
};
