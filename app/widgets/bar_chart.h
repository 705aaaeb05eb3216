#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

// A small bar chart in the portal's look, painted without a chart library. Each bar has a slot of its own
// across the whole width: a pale rounded track, with the bar standing in it, its parts stacked from the
// bottom; the tallest bar fills its track, an empty bar leaves the track bare. One slot may be marked (the
// current hour, today): its track is tinted and its axis label, always shown, is in navy. Under the slots,
// as many axis labels as fit without crowding each other, every few slots from the first.
//
// Each bar tells its sentence in a tooltip; the accessible description reads the sentences of the bars
// that are not empty, one after the other. The owner names the chart (its accessible name).
class BarChart : public QWidget
{
    Q_OBJECT

public:
    struct Part
    {
        double value = 0;
        QColor color;
    };

    struct Bar
    {
        QString axisLabel; // under the slot: "12 h", "7 mars"
        QString sentence;  // the tooltip, and what a screen reader says: "12 h : 9 commandes"
        QList<Part> parts; // stacked from the bottom; values that are not positive numbers count as 0

        double total() const;
    };

    static constexpr int kTrackHeight = 132;
    static constexpr int kAxisGap = 8;
    // The widest a track grows, however wide the chart.
    static constexpr qreal kMaxTrackWidth = 30;
    // Between two axis labels, at the least.
    static constexpr qreal kLabelGap = 14;

    explicit BarChart(QWidget *parent = nullptr);

    void setBars(const QList<Bar> &bars, int markedIndex = -1);
    const QList<Bar> &bars() const { return m_bars; }
    int markedIndex() const { return m_marked; }

    // Where things are drawn, in the widget's coordinates.
    QRectF trackRect(int index) const;
    // Empty for an empty bar.
    QRectF barRect(int index) const;
    QRectF axisLabelRect(int index) const;
    // The bars whose axis label is drawn, in order.
    QList<int> labelledBars() const;
    // The bar whose slot holds `position`, or -1.
    int barAt(QPointF position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont axisFont(bool marked) const;
    qreal slotWidth() const;
    double largestTotal() const;
    int axisLabelHeight() const;

    QList<Bar> m_bars;
    int m_marked = -1;
};
