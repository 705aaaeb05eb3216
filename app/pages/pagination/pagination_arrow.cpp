/*
 * Draws an icon inside the shared button frame, greyed and faded when the button is disabled.
 */
#include "pages/pagination/pagination_arrow.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QPainter>

PaginationArrow::PaginationArrow(const QString &tooltip, const QString &icon, QWidget *parent)
    : PaginationButton(parent)
    , m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

void PaginationArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);
    // Set after the frame is painted, so only the icon fades.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QColor colour = isEnabled() ? AppColors::kNavy : AppColors::kGrey;
    // An inset of 11 leaves a 22 × 22 icon in the 44 square.
    AppIcons::paint(painter, QRectF(rect()).adjusted(11, 11, -11, -11), m_icon, colour);
}
