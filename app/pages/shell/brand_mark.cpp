/*
 * Lays out the logo and a column of two labels in one row, and folds that row down to the logo
 * alone. The widgets are built once; setExpanded() only hides or shows the column and realigns the
 * row, so it can be called at any time.
 */
#include "pages/shell/brand_mark.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/rounded_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace AppColors;

namespace {

QLabel *brandText(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

} // namespace

BrandMark::BrandMark(bool expanded, QWidget *parent)
    : QWidget(parent)
    , m_expanded(expanded)
    , m_logo(new RoundedImage(QStringLiteral(":/branding/quenordis-light.png"), kLogoSize, kLogoRadius, this))
    , m_names(new QWidget(this))
{
    setAccessibleName(QStringLiteral("Selvane par Quenordis"));

    auto *names = new QVBoxLayout(m_names);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    names->addWidget(brandText(QStringLiteral("Selvane"), {kInk, 20, AppTheme::kHeaviest, 0, 0}, m_names));
    names->addWidget(
        brandText(QStringLiteral("QUENORDIS"), {kGrey, 11, AppTheme::kHeaviest, 1.2, 0}, m_names));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_logo);
    row->addWidget(m_names);
    // Maximum stops the column at its size hint; if it could grow, it would take the spare width
    // and the alignment would have nothing to place.
    m_names->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setExpanded(expanded);
}

// Does not return early on an unchanged value: the constructor has already set m_expanded and
// relies on this call to apply it.
void BrandMark::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_names->setVisible(expanded);
    // Nothing in the row grows, so the alignment places it: to the left, or alone in the middle.
    layout()->setAlignment(expanded ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}
