/*
 * Draws one indicator: a tinted icon beside a label and its value, on a rounded background painted
 * by the widget itself. The constructor sets all the content, and value() returns the text as it
 * was passed in, whatever the label has room for.
 */
#include "pages/finances/finance_overview_item.h"

#include "widgets/icon_badge.h"
#include "widgets/elided_label.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

FinanceOverviewItem::FinanceOverviewItem(const QString &label, const QString &value, const QString &icon,
                                         const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new IconBadge(icon, 42, 12, 22, AppColors::withAlpha(color, 26), color, this), 0,
                   Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(new ElidedLabel(label, TextStyle{AppColors::kGrey, 12, QFont::Bold}, this));
    column->addWidget(new ElidedLabel(value, TextStyle{AppColors::kInk, 17, AppTheme::kHeaviest}, this));
    // Has to follow the creation of the two texts, as it goes through the QLabels that exist at
    // that point.
    for (QLabel *text : findChildren<QLabel *>())
        text->setTextFormat(Qt::PlainText);
    row->addLayout(column, 1);

    setAccessibleName(label);
    setAccessibleDescription(value);
    // Grows in width, while the height stays at the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FinanceOverviewItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::kBorder, 1));
    painter.setBrush(AppColors::kQuietSurface);
    // The half pixel inset keeps the outline, centred on this path, from being cut at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}
