/*
 * Paints a single icon centred in the widget, whose size policy is fixed at the icon's own size;
 * the setters store the new value and schedule a repaint, as neither changes the size hint.
 */
#include "widgets/icon_label.h"

#include "theme/app_icons.h"

#include <QPainter>

IconLabel::IconLabel(const QString &name, int pixelSize, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_pixelSize(pixelSize)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconLabel::setIcon(const QString &name)
{
    m_name = name;
    update();
}

void IconLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize IconLabel::sizeHint() const
{
    return {m_pixelSize, m_pixelSize};
}

void IconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor color = m_color;
    // The fade multiplies the colour's own alpha, so an already translucent colour gets fainter
    // still: 0.5 becomes 0.19.
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.38);
    const QRectF square((width() - m_pixelSize) / 2.0, (height() - m_pixelSize) / 2.0, m_pixelSize,
                        m_pixelSize);
    AppIcons::paint(painter, square, m_name, color);
}
