/*
 * Stacks the eyebrow, the title and the introduction without margins of its own. The title sits in
 * a horizontal row that is kept as a member, so that an action can join it after construction.
 */
#include "widgets/page_header.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Eyebrow::Eyebrow(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    TextStyle{AppColors::kOrange, 12, AppTheme::kHeaviest, 1.7}.applyTo(this);
    // Left to itself, QLabel guesses from the text whether it is rich text.
    setTextFormat(Qt::PlainText);
}

PageHeader::PageHeader(const QString &eyebrow, const QString &title, const QString &intro,
                       const TextStyle &introStyle, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new Eyebrow(eyebrow, this));
    layout->addSpacing(6);
    // A title may carry outside text (the merchant's name in the greeting).
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::displaySmall().applyTo(m_title);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the title all the free width, which pushes any action to the right edge.
    m_titleRow->addWidget(m_title, 1);
    layout->addLayout(m_titleRow);
    layout->addSpacing(6);
    layout->addWidget(WrappedLabel::plain(intro, introStyle, this));
}

// The header becomes the action's parent; several actions stand from left to right in the order
// they were added.
void PageHeader::addTitleAction(QWidget *action)
{
    m_titleRow->addWidget(action, 0, Qt::AlignVCenter);
}
