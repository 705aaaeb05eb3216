/*
 * Draws a filter button by hand, sized to its label, with its fill chosen by selection and hover.
 * The selected state is set at construction, and a click leaves it alone because nextCheckState
 * does nothing. Changing the selection is therefore up to the code that owns the chip.
 */
#include "pages/orders/status_chip.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace {

constexpr int kHeight = 38;
constexpr int kPadding = 18;
constexpr qreal kRadius = 10;

} // namespace

StatusChip::StatusChip(const QString &label, bool selected, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    // Has to follow setCheckable, since a button that is not checkable ignores setChecked.
    setChecked(selected);
    setFont(AppTheme::labelLarge().font());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusChip::sizeHint() const
{
    // A label 60 wide gives a chip 60 + 2 × 18 = 96 wide.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

QSize StatusChip::minimumSizeHint() const
{
    return sizeHint();
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-wide outline falls on whole pixels.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = isSelected() ? AppColors::kNavy : AppColors::kWhite;
    if (!isSelected() && underMouse())
        fill = AppColors::kNavyTint;
    painter.setPen(QPen(hasFocus() ? AppColors::kOrange : AppColors::kBorder, hasFocus() ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, kRadius, kRadius);
    painter.setPen(isSelected() ? AppColors::kWhite : AppColors::kGrey);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
