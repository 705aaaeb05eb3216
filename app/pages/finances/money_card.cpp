/*
 * Fills a Panel with an icon badge beside a column of three lines, the label, the amount and the
 * caption, each shortened when the card is narrow.
 */
#include "pages/finances/money_card.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icon_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MoneyCard::MoneyCard(const QString &label, const QString &value, const QString &caption, const QString &icon,
                     const QColor &accent, const QColor &tint, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_value(value)
{
    // The base class is built first with an empty widget, so child() can already take the layout
    // and the labels.
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconBadge(icon, 54, 15, 28, tint, accent, child()), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(
        new ElidedLabel(label.toUpper(), TextStyle{AppColors::kGrey, 11, AppTheme::kHeaviest, 0.8}, child()));
    column->addSpacing(4);
    column->addWidget(new ElidedLabel(value, TextStyle{AppColors::kInk, 20, AppTheme::kHeaviest}, child()));
    column->addSpacing(3);
    column->addWidget(new ElidedLabel(caption, TextStyle{accent, 12, QFont::Bold}, child()));
    // Must come after the labels are made: it finds them through their parent, child(), and not
    // through the layout.
    for (QLabel *text : child()->findChildren<QLabel *>())
        text->setTextFormat(Qt::PlainText);
    row->addLayout(column, 1);

    // The label keeps its own case here; only the painted text is in capitals.
    setAccessibleName(label);
    setAccessibleDescription(value + QLatin1Char(' ') + caption);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
