#pragma once

#include "widgets/bar_chart.h"
#include "widgets/panel.h"

#include <QColor>
#include <QList>
#include <QString>

class InlineEmpty;
class QLabel;

// A panel with a titled bar chart, the key of its colours and the line that sums it up under it; while
// no bar has a value, an empty notice stands in place of the chart and its line, rather than an empty
// frame.
class ChartPanel : public Panel
{
    Q_OBJECT

public:
    struct KeyEntry
    {
        QColor color;
        QString text;
    };

    // `emptyTitle` and `emptyMessage` (with `emptyIcon`) make the empty notice. The key is left out when
    // `key` is empty.
    ChartPanel(const QString &title, const QList<KeyEntry> &key, const QString &emptyIcon,
               const QString &emptyTitle, const QString &emptyMessage, QWidget *parent = nullptr);

    // The bars (one of them marked, as BarChart does) and the line under them, or the empty notice when
    // no bar has a value.
    void showBars(const QList<BarChart::Bar> &bars, int markedIndex, const QString &caption);

    bool showsChart() const;
    QLabel *titleLabel() const { return m_title; }
    QWidget *keyRow() const { return m_key; }
    BarChart *chart() const { return m_chart; }
    QLabel *captionLabel() const { return m_caption; }
    InlineEmpty *emptyNotice() const { return m_empty; }

private:
    QLabel *m_title;
    QWidget *m_key = nullptr;
    BarChart *m_chart;
    QLabel *m_caption;
    InlineEmpty *m_empty;
};
