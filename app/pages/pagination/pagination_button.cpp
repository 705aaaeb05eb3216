/*
 * Gives the pager's buttons their common size, focus and hover behaviour, and frame. A subclass
 * calls paintFrame first in its paintEvent, then draws its content over it.
 */
#include "pages/pagination/pagination_button.h"

#include "theme/app_colors.h"

#include <QPainter>

PaginationButton::PaginationButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaginationButton::sizeHint() const
{
    return {kSide, kSide};
}

QSize PaginationButton::minimumSizeHint() const
{
    return sizeHint();
}

bool PaginationButton::isHovered() const
{
    // A disabled button under the pointer keeps the plain fill.
    return isEnabled() && underMouse();
}

void PaginationButton::paintFrame(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide outline on whole pixels.
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? AppColors::kOrange : AppColors::kBorder, hasFocus() ? 2 : 1));
    painter.setBrush(isHovered() ? AppColors::kNavyTint : AppColors::kWhite);
    painter.drawRoundedRect(square, kRadius, kRadius);
}
