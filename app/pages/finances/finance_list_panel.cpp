/*
 * Shows one page of a list and rebuilds the whole content at each change. showList() stores the
 * count and the row factory, setCurrentPage() stores the page, and both end in rebuild(), which
 * brings the page into range, replaces the old content widget and connects the new pager's arrows
 * back to setCurrentPage(). The panel itself, its layout m_holder and the current page outlast
 * these rebuilds; header, rows and pager do not, so pointers to them should not be kept across
 * one.
 */
#include "pages/finances/finance_list_panel.h"

#include "pages/finances/finance_row.h"
#include "pages/finances/finance_section_header.h"
#include "theme/app_theme.h"
#include "widgets/horizontal_divider.h"
#include "widgets/inline_empty.h"
#include "widgets/pagers.h"
#include "widgets/paging.h"
#include "widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const FinanceListPanel::Kind FinanceListPanel::kMovements = {
    {u"receipt_long"_s, u"Derniers mouvements"_s, u"Crédits et débits de vos portefeuilles."_s,
     u"Aucun mouvement"_s, u"Les prochains crédits et retraits apparaîtront ici."_s},
    8};

const FinanceListPanel::Kind FinanceListPanel::kCashouts = {
    {u"payments"_s, u"Retraits"_s, u"Versements Wave et Orange Money."_s, u"Aucun retrait"_s,
     u"Vos demandes de retrait apparaîtront ici."_s},
    6};

// Nothing is built yet: until the first rebuild() header() and pager() are null and rows() is
// empty.
FinanceListPanel::FinanceListPanel(const Kind &kind, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_texts(kind.texts)
    , m_perPage(kind.perPage)
    , m_holder(new QVBoxLayout(child()))
{
    m_holder->setContentsMargins(0, 0, 0, 0);
    m_holder->setSpacing(0);
    setAccessibleName(m_texts.title);
}

int FinanceListPanel::pageCount() const
{
    return ListPaging::pageCount(m_itemCount, m_perPage);
}

// Searches the current content only, so rows of a replaced page that still await deletion are not
// returned.
QList<FinanceRow *> FinanceListPanel::rows() const
{
    return m_content ? m_content->findChildren<FinanceRow *>() : QList<FinanceRow *>();
}

// Both members are set before rebuild(), which pairs the count with the factory; a count from one
// list and a factory from another could ask for an index that does not exist.
void FinanceListPanel::showList(qsizetype itemCount, RowFactory createRow)
{
    m_itemCount = itemCount;
    m_createRow = std::move(createRow);
    rebuild();
}

void FinanceListPanel::setCurrentPage(int page)
{
    m_currentPage = page;
    rebuild();
}

void FinanceListPanel::rebuild()
{
    const int pages = pageCount();
    // On page 3 of 20 items at 8 to a page, a new list of 10 has two pages, so the page drops to
    // 2.
    m_currentPage = ListPaging::clampedPage(m_currentPage, pages);

    // A pager arrow pressed from the keyboard gets the focus back in the new pager.
    const CompactListPager::ArrowFocus focus = CompactListPager::arrowFocus(m_pager);
    // The focus is read above, before the old content is hidden, since hiding a widget takes the
    // focus away from it. On the first call there is no content to remove.
    if (m_content) {
        m_holder->removeWidget(m_content);
        // Later: the old content may hold the sender of what led here (an arrow's click).
        m_content->hide();
        m_content->deleteLater();
    }
    // The old pager goes with the old content. Null is also the final value when one page is
    // enough, and the check at the end relies on it.
    m_pager = nullptr;
    m_content = new QWidget(child());
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new FinanceSectionHeader(m_texts.icon, m_texts.title, QString::number(m_itemCount), m_content);
    column->addWidget(m_header);
    column->addSpacing(8);
    auto *description = new WrappedLabel(m_texts.description, m_content);
    description->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().applyTo(description);
    column->addWidget(description);
    column->addSpacing(12);

    if (m_itemCount == 0) {
        column->addWidget(new InlineEmpty(m_texts.icon, m_texts.emptyTitle, m_texts.emptyMessage, m_content));
    } else {
        const qsizetype first = ListPaging::firstIndex(m_currentPage, m_perPage);
        const qsizetype shown = ListPaging::itemsOnPage(m_itemCount, m_currentPage, m_perPage);
        // The index counts through the whole list, not the page, because the factory looks its
        // record up in the full list.
        for (qsizetype index = first; index < first + shown; ++index) {
            if (index > first)
                column->addWidget(new HorizontalDivider(m_content));
            column->addWidget(m_createRow(index, m_content));
        }
    }

    if (pages > 1) {
        column->addSpacing(8);
        column->addWidget(new HorizontalDivider(m_content));
        column->addSpacing(14);
        m_pager = new CompactListPager(m_currentPage, pages, m_content);
        connect(m_pager, &CompactListPager::pageRequested, this, &FinanceListPanel::setCurrentPage);
        column->addWidget(m_pager);
    }
    m_holder->addWidget(m_content);
    // Shown explicitly, since the panel may already be visible, and before the focus is given
    // back, as a hidden widget cannot take it.
    m_content->show();

    if (m_pager)
        m_pager->restoreArrowFocus(focus);
}
