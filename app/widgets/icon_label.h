#pragma once

#include <QColor>
#include <QWidget>

// One icon of the icon font, painted at a fixed size in one colour. Decorative: it takes no input and
// has no accessible name of its own.
class IconLabel : public QWidget
{
    Q_OBJECT

public:
    IconLabel(const QString &name, int pixelSize, const QColor &color, QWidget *parent = nullptr);

    void setIcon(const QString &name);
    QString icon() const { return m_name; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_pixelSize;
    QColor m_color;
};
