/*
 * Lays out one row of icon, bold label and right-aligned value, and gives assistive tools the same
 * label and value that are shown.
 */
#include "pages/shell/order_detail_line.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

// An empty value is replaced before anything is built, so value() returns the placeholder too.
OrderDetailLine::OrderDetailLine(const QString &icon, const QString &label, const QString &value,
                                 QWidget *parent)
    : QWidget(parent)
    , m_value(value.isEmpty() ? u"Non renseigné"_s : value)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->setSpacing(0);

    layout->addWidget(new IconLabel(icon, 20, AppColors::kGrey, this), 0, Qt::AlignTop);
    layout->addSpacing(12);

    auto *labelText = new QLabel(label, this);
    AppTheme::bodyMedium().withWeight(QFont::Bold).applyTo(labelText);
    // 108 wide, wider only for a label that would otherwise be cut.
    labelText->setMinimumWidth(108);
    // With a fixed policy the label keeps its hinted width and the value takes the rest: a hint of
    // 90 gives 108, a hint of 130 stays 130.
    labelText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(labelText, 0, Qt::AlignTop);
    layout->addSpacing(8);

    auto *valueText = new WrappedLabel(m_value, this);
    // Markup characters in a name or a phone number are shown literally.
    valueText->setTextFormat(Qt::PlainText);
    valueText->setObjectName(u"value"_s);
    AppTheme::bodyMedium().withColor(AppColors::kInk).withWeight(AppTheme::kHeaviest).applyTo(valueText);
    valueText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(valueText, 1);

    setAccessibleName(label);
    setAccessibleDescription(m_value);
}
