/*
 * Shows the account's establishments one page at a time, or a notice when there are none. The list
 * is copied at construction and does not change, so m_currentPage alone decides what is on screen.
 * A click on the pager goes to setCurrentPage, which calls buildGrid; that replaces the cards and
 * the pager together with new ones. Pointers taken from cards() or pager() therefore hold only
 * until the next page change.
 */
#include "pages/establishments/establishments_page.h"

#include "pages/establishments/business_card.h"
#include "theme/app_theme.h"
#include "widgets/inline_empty.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"
#include "widgets/pagers.h"
#include "widgets/paging.h"
#include "widgets/panel.h"
#include "widgets/wrap_layout.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EstablishmentsPage::EstablishmentsPage(const QList<SelvaneEstablishment> &establishments, QWidget *parent)
    : QWidget(parent)
    , m_establishments(establishments)
{
    QVBoxLayout *layout = PageScroll::fillingColumn(this);
    QWidget *content = layout->parentWidget();

    auto *header = new PageHeader(u"BUSINESS"_s, u"Vos établissements"_s,
                                  u"Établissements réellement affectés à votre compte Quenordis."_s,
                                  AppTheme::bodyMedium(), content);
    header->title()->setWordWrap(true);
    layout->addWidget(header);
    layout->addSpacing(26);

    if (establishments.isEmpty()) {
        m_emptyNotice =
            new InlineEmpty(u"storefront"_s, u"Aucun établissement affecté"_s,
                            u"Contactez Quenordis pour rattacher un établissement à votre compte."_s);
        layout->addWidget(new Panel(m_emptyNotice, 0, content));
    } else {
        // A layout that outlives the grids: buildGrid swaps them inside it, so the grid keeps its
        // place under the header.
        m_gridHolder = new QVBoxLayout;
        m_gridHolder->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(m_gridHolder);
        buildGrid();
    }
}

void EstablishmentsPage::setCurrentPage(int page)
{
    // May be out of range here; buildGrid brings it within the list before using it.
    m_currentPage = page;
    buildGrid();
}

void EstablishmentsPage::buildGrid()
{
    using namespace ListPaging;
    const int pages = pageCount(m_establishments.size(), kCardsPerPage);
    m_currentPage = clampedPage(m_currentPage, pages);
    // Read before the old grid is hidden, because hiding a widget takes the focus away from it.
    const CompactListPager::ArrowFocus focus = CompactListPager::arrowFocus(m_pager);
    if (m_grid) {
        m_gridHolder->removeWidget(m_grid);
        // Later: the old grid holds the arrow whose click led here.
        m_grid->hide();
        m_grid->deleteLater();
    }
    // The old cards and pager go with the old grid, so the pointers are dropped now and the
    // accessors do not hand out widgets about to be deleted.
    m_cards.clear();
    m_pager = nullptr;

    m_grid = new QWidget(m_gridHolder->parentWidget());
    auto *column = new QVBoxLayout(m_grid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *cardBox = new QWidget(m_grid);
    auto *cards =
        new WrapLayout(ColumnRule({{kThreeColumnsFrom, 3}, {kTwoColumnsFrom, 2}}), kCardSpacing, cardBox);
    column->addWidget(cardBox);
    // With 30 establishments there are 3 pages of at most 12; page 3 starts at index 24 and holds
    // the last 6.
    const qsizetype first = firstIndex(m_currentPage, kCardsPerPage);
    for (const SelvaneEstablishment &establishment :
         m_establishments.mid(first, itemsOnPage(m_establishments.size(), m_currentPage, kCardsPerPage))) {
        auto *card = new BusinessCard(establishment, cardBox);
        cards->addWidget(card);
        m_cards.append(card);
    }
    if (pages > 1) {
        column->addSpacing(kCardSpacing);
        m_pager = new CompactListPager(m_currentPage, pages, m_grid);
        connect(m_pager, &CompactListPager::pageRequested, this, &EstablishmentsPage::setCurrentPage);
        column->addWidget(m_pager);
    }
    m_gridHolder->addWidget(m_grid);
    // A widget added to a page already on screen is not visible at once; showing it here lets the
    // new arrow take the focus right after.
    m_grid->show();
    if (m_pager)
        m_pager->restoreArrowFocus(focus);
}
