#pragma once

#include <QColor>
#include <QWidget>

// A rounded square filled with a tint, holding one icon in an accent colour. Decorative.
class IconBadge : public QWidget
{
    Q_OBJECT

public:
    IconBadge(const QString &icon, int side, qreal radius, int iconSize, const QColor &tint,
              const QColor &accent, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QColor tint() const { return m_tint; }
    QColor accent() const { return m_accent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    qreal m_radius;
    int m_iconSize;
    QColor m_tint;
    QColor m_accent;
};
