/*
 * Lays out one dashboard counter in a single constructor, with no state of its own. The badge
 * keeps its size on the left, and the three lines of text share the rest of the width. The same
 * strings then feed the accessible name and description, so a new value needs a new card.
 */
#include "pages/dashboard/metric_card.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MetricCard::MetricCard(const QString &label, const QString &value, const QString &caption,
                       const QString &icon, const QColor &accent, const QColor &tint, QWidget *parent)
    : Panel(new QWidget, 20, parent)
{
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    row->addWidget(new IconBadge(icon, 52, 15, 26, tint, accent, child()), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    TextStyle labelStyle{AppColors::kGrey, 11, AppTheme::kHeaviest, 0.7};
    column->addWidget(new ElidedLabel(label, labelStyle, child()));
    column->addSpacing(3);
    column->addWidget(
        new ElidedLabel(value, TextStyle{AppColors::kInk, 24, AppTheme::kHeaviest, -0.4}, child()));
    column->addSpacing(2);
    column->addWidget(new ElidedLabel(caption, TextStyle{accent, 12, QFont::Bold}, child()));
    // The stretch of 1 against the badge's 0 gives the text all the spare width.
    row->addLayout(column, 1);

    setAccessibleName(label);
    // Value and caption are joined with a space, so a value of 12 with the caption "en cours" is
    // described as "12 en cours".
    setAccessibleDescription(value + QLatin1Char(' ') + caption);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
