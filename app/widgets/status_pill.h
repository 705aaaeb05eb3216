#pragma once

#include <QColor>
#include <QWidget>

// A coloured status label: `label` in the heaviest weight and `foreground`, on a pill of `background`
// with fully rounded ends. Normal form: text 11, spacing 10 by 6; compact form: text 10, spacing 8 by 3.
class StatusPill : public QWidget
{
    Q_OBJECT

public:
    StatusPill(const QString &label, const QColor &foreground, const QColor &background, bool compact = false,
               QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    bool isCompact() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins padding() const;

    QString m_label;
    QColor m_foreground;
    QColor m_background;
    bool m_compact;
};
