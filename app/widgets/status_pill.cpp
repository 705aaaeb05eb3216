/*
 * Draws a short label on a rounded coloured background. The constructor fixes the font for the
 * chosen form, and padding() serves both measuring and painting, so the text area matches the
 * label's measured size.
 */
#include "widgets/status_pill.h"

#include "theme/app_theme.h"
#include "theme/glyph_room.h"

#include <QPainter>

StatusPill::StatusPill(const QString &label, const QColor &foreground, const QColor &background, bool compact,
                       QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_foreground(foreground)
    , m_background(background)
    , m_compact(compact)
{
    QFont pillFont = font();
    pillFont.setPixelSize(compact ? 10 : 11);
    pillFont.setWeight(QFont::Weight(AppTheme::kHeaviest));
    setFont(pillFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QMargins StatusPill::padding() const
{
    return m_compact ? QMargins(8, 3, 8, 3) : QMargins(10, 6, 10, 6);
}

QSize StatusPill::sizeHint() const
{
    // A label 40 wide gives a pill 60 wide in the normal form and 56 in the compact one.
    return QSize(fontMetrics().horizontalAdvance(m_label), lineHeightWithGlyphs(font())).grownBy(padding());
}

QSize StatusPill::minimumSizeHint() const
{
    // The same as the preferred size, so that a layout does not squeeze the label.
    return sizeHint();
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    // Half the height makes the ends full semicircles; above a height of 40 the radius stays at
    // 20.
    const qreal radius = qMin(20.0, height() / 2.0);
    painter.drawRoundedRect(rect(), radius, radius);
    painter.setPen(m_foreground);
    painter.drawText(rect().marginsRemoved(padding()), Qt::AlignCenter, m_label);
}
