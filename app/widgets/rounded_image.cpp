#include "widgets/rounded_image.h"

#include "widgets/rounded_image_painter.h"

#include <QPainter>

RoundedImage::RoundedImage(const QString &path, int size, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_image(imageAtSize(path, size))
    , m_size(size)
    , m_radius(radius)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize RoundedImage::sizeHint() const
{
    return {m_size, m_size};
}

void RoundedImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedImage(painter, QRectF((width() - m_size) / 2.0, (height() - m_size) / 2.0, m_size, m_size),
                      m_image, m_radius);
}
