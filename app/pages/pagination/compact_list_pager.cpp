/*
 * Shows a position in a list with an arrow on either side, and asks for the neighbouring page when
 * one is pressed. The pager never changes its own page: each arrow emits a number worked out from
 * the page given at construction. When the list replaces the pager, arrowFocus has to run on the
 * old one before restoreArrowFocus runs on the new one.
 */
#include "pages/pagination/compact_list_pager.h"

#include "pages/pagination/pagination_arrow.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

CompactListPager::CompactListPager(int currentPage, int pageCount, QWidget *parent)
    : QWidget(parent)
    , m_currentPage(currentPage)
    , m_pageCount(pageCount)
{
    m_previous = new PaginationArrow(u"Page précédente"_s, u"chevron_left"_s, this);
    // Page 1 has nothing before it and the last page nothing after it, so the emitted number stays
    // within 1 to pageCount as long as currentPage does.
    m_previous->setEnabled(currentPage >= 2);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { Q_EMIT pageRequested(m_currentPage - 1); });
    m_next = new PaginationArrow(u"Page suivante"_s, u"chevron_right"_s, this);
    m_next->setEnabled(currentPage < pageCount);
    connect(m_next, &QAbstractButton::clicked, this, [this] { Q_EMIT pageRequested(m_currentPage + 1); });

    m_text = new QLabel(u"Page %1 sur %2"_s.arg(currentPage).arg(pageCount), this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    TextStyle{AppColors::kGrey, 14, QFont::Bold}.applyTo(m_text);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_previous);
    row->addWidget(m_text, 1);
    row->addWidget(m_next);
}

QString CompactListPager::text() const
{
    return m_text->text();
}

CompactListPager::ArrowFocus CompactListPager::arrowFocus(const CompactListPager *pager)
{
    const QWidget *focused = QApplication::focusWidget();
    // A null pager is accepted, so the first build of a list needs no special case.
    if (!pager || !focused)
        return ArrowFocus::none;
    if (focused == pager->m_previous)
        return ArrowFocus::previous;
    return focused == pager->m_next ? ArrowFocus::next : ArrowFocus::none;
}

void CompactListPager::restoreArrowFocus(ArrowFocus focus)
{
    if (focus == ArrowFocus::none)
        return;
    // Going from page 2 to page 3 of 3 with the next arrow disables that arrow in the new pager,
    // so the previous one takes the focus.
    PaginationArrow *same = focus == ArrowFocus::next ? m_next : m_previous;
    PaginationArrow *other = focus == ArrowFocus::next ? m_previous : m_next;
    (same->isEnabled() ? same : other)->setFocus(Qt::TabFocusReason);
}
