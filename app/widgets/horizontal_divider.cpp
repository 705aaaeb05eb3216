/*
 * Fills its whole rectangle with one colour; the fixed height of 1 makes that a line.
 */
#include "widgets/horizontal_divider.h"

#include "theme/app_colors.h"

#include <QPainter>

HorizontalDivider::HorizontalDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HorizontalDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::kBorder);
}
