#pragma once

#include <QPixmap>
#include <QWidget>

// A picture drawn at a fixed square size with rounded corners, smoothly scaled (logos, avatars).
class RoundedImage : public QWidget
{
    Q_OBJECT

public:
    RoundedImage(const QString &path, int size, qreal radius, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    int m_size;
    qreal m_radius;
};
