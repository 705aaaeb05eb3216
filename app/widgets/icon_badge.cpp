/*
 * Paints an icon centred on a rounded tinted square, all from values fixed at construction.
 */
#include "widgets/icon_badge.h"

#include "theme/app_icons.h"

#include <QPainter>

IconBadge::IconBadge(const QString &icon, int side, qreal radius, int iconSize, const QColor &tint,
                     const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_radius(radius)
    , m_iconSize(iconSize)
    , m_tint(tint)
    , m_accent(accent)
{
    setFixedSize(side, side);
    // Mouse events pass through to the widget behind, so a badge does not block a clickable
    // parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint);
    painter.drawRoundedRect(rect(), m_radius, m_radius);
    // Dividing by 2.0 keeps odd differences centred: 24 in 45 starts at 10.5.
    const QRectF iconRect((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize,
                          m_iconSize);
    AppIcons::paint(painter, iconRect, m_icon, m_accent);
}
