/*
 * Builds the whole notice in its constructor as one vertical stack of icon, title and message,
 * keeping no pointer for later changes; the layout and the labels belong to the widget and go with
 * it.
 */
#include "widgets/inline_empty.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

InlineEmpty::InlineEmpty(const QString &icon, const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 42, 22, 42);
    // No general spacing, so the gaps are exactly the 12 and 4 added between the parts.
    layout->setSpacing(0);

    layout->addWidget(new IconLabel(icon, 40, AppColors::kGrey, this), 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    auto *titleLabel = new WrappedLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().withColor(AppColors::kInk).withWeight(AppTheme::kHeaviest).applyTo(titleLabel);
    titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(titleLabel);
    layout->addSpacing(4);

    auto *messageLabel = new WrappedLabel(message, this);
    messageLabel->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().applyTo(messageLabel);
    messageLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(messageLabel);

    // The notice itself carries both texts too, so accessibility tools can read it as one element.
    setAccessibleName(title);
    setAccessibleDescription(message);
}
