#pragma once

#include "data/selvane_account.h"

#include <QList>
#include <QWidget>

class BusinessCard;
class CompactListPager;
class InlineEmpty;
class QVBoxLayout;

// The establishments attached to the account, as cards: three to a line from 950 wide, two from 600,
// else one, 16 apart; a notice when there is none. Inside its own page scroll. A long list is paged on
// screen, 12 cards a page, with the small pager of the finance lists under the grid: only the cards of
// the page shown are built.
class EstablishmentsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThreeColumnsFrom = 950;
    static constexpr int kTwoColumnsFrom = 600;
    static constexpr int kCardSpacing = 16;
    static constexpr int kCardsPerPage = 12;

    explicit EstablishmentsPage(const QList<SelvaneEstablishment> &establishments, QWidget *parent = nullptr);

    // The cards of the page shown, in the order of the list.
    const QList<BusinessCard *> &cards() const { return m_cards; }
    // The notice of an empty list, else null.
    InlineEmpty *emptyNotice() const { return m_emptyNotice; }
    // Null when the list fits on one page.
    CompactListPager *pager() const { return m_pager; }
    int currentPage() const { return m_currentPage; }

    // Shows `page` of the list (the pager's arrows call this), brought within the list.
    void setCurrentPage(int page);

private:
    void buildGrid();

    const QList<SelvaneEstablishment> m_establishments;
    QVBoxLayout *m_gridHolder = nullptr;
    QWidget *m_grid = nullptr;
    QList<BusinessCard *> m_cards;
    InlineEmpty *m_emptyNotice = nullptr;
    CompactListPager *m_pager = nullptr;
    int m_currentPage = 1;
};
