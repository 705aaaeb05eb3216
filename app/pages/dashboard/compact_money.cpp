/*
 * Builds one amount box from child widgets and paints the frame behind them. The content is set
 * once in the constructor and has no setter here, so showing another amount takes a new box.
 */
#include "pages/dashboard/compact_money.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

CompactMoney::CompactMoney(const QString &label, const QString &value, const QString &caption,
                           const QString &icon, const QColor &tint, const QColor &accent, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 15, 15, 15);
    row->setSpacing(12);
    row->addWidget(new IconBadge(icon, 44, 12, 21, tint, accent, this), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(
        new ElidedLabel(label, TextStyle{AppColors::kGrey, 10, AppTheme::kHeaviest, 0.5}, this));
    column->addWidget(new ElidedLabel(value, TextStyle{AppColors::kInk, 16, AppTheme::kHeaviest}, this));
    column->addWidget(new ElidedLabel(caption, TextStyle{AppColors::kGrey, 11, QFont::Medium}, this));
    row->addLayout(column, 1);

    // Assistive technology gets the label as the box's name and the amount as its description; the
    // caption is in neither.
    setAccessibleName(label);
    setAccessibleDescription(value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CompactMoney::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::kBorder, 1));
    painter.setBrush(AppColors::kQuietSurface);
    // The half-pixel inset keeps the 1-pixel border inside the widget: at 100 wide, its centre
    // line runs from 0.5 to 99.5, so the edge is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
}
