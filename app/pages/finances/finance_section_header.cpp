/*
 * Lays out the heading of a list on one line: an icon badge, a title that takes the spare width,
 * and a count pill pushed to the end.
 */
#include "pages/finances/finance_section_header.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_badge.h"
#include "widgets/status_pill.h"

#include <QHBoxLayout>
#include <QLabel>

FinanceSectionHeader::FinanceSectionHeader(const QString &icon, const QString &title, const QString &count,
                                           QWidget *parent)
    : QWidget(parent)
    , m_count(new StatusPill(count, AppColors::kNavy, AppColors::kNavyTint, false, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(icon, 40, 12, 22, AppColors::kNavyTint, AppColors::kNavy, this));
    auto *titleLabel = new QLabel(title, this);
    // Without this, QLabel would guess the format and could read a title containing tags as rich
    // text.
    titleLabel->setTextFormat(Qt::PlainText);
    AppTheme::headlineSmall().applyTo(titleLabel);
    row->addWidget(titleLabel, 1);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    setAccessibleName(title);
}
