/*
 * A plain-text label whose whole look comes from one TextStyle applied at construction.
 */
#include "widgets/eyebrow.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

Eyebrow::Eyebrow(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    TextStyle{AppColors::kOrange, 12, AppTheme::kHeaviest, 1.7}.applyTo(this);
    setTextFormat(Qt::PlainText);
}
