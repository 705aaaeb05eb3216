/*
 * Builds one icon, label and value line, entirely in the constructor. The item is copied into the
 * widget, so item() keeps answering after the caller's own is gone, and nothing here updates the
 * labels later.
 */
#include "pages/finances/finance_detail_line.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_badge.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FinanceDetailLine::FinanceDetailLine(const FinanceDetailItem &item, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_value(new WrappedLabel(item.value, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(item.icon, 32, 10, 17, AppColors::kQuietSurface, AppColors::kGrey, this), 0,
                   Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *label = new QLabel(item.label, this);
    label->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kGrey, 12, QFont::Bold}.applyTo(label);
    texts->addWidget(label);

    m_value->setObjectName(QStringLiteral("value"));
    m_value->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kInk, 14, QFont::ExtraBold}.applyTo(m_value);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_value->setCursor(Qt::IBeamCursor);
    m_value->setAccessibleName(item.label);
    m_value->setAccessibleDescription(item.value);
    texts->addWidget(m_value);
    // Stretch 1 against the badge's 0 gives the text column all the remaining width, which is the
    // width the value wraps in.
    row->addLayout(texts, 1);

    // The same pair is set on the value label, so assistive technology gets the label with its
    // value on either widget.
    setAccessibleName(item.label);
    setAccessibleDescription(item.value);
}
