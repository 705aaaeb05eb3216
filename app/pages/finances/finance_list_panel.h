#pragma once

#include "widgets/panel.h"

#include <QList>
#include <QString>

#include <functional>

class CompactListPager;
class FinanceRow;
class FinanceSectionHeader;
class QVBoxLayout;

// A finance list in its panel, paged on screen: the section header with the count of the whole list,
// a line of explanation, the rows of the current page with dividers between them (or the empty notice),
// and the compact pager when there is more than one page. The current page lives as long as the panel;
// showing a shorter list brings it back within range. The two lists of the finances page differ only in
// their texts, their page size and their rows.
class FinanceListPanel : public Panel
{
    Q_OBJECT

public:
    struct Texts
    {
        QString icon;
        QString title;
        QString description;
        QString emptyTitle;
        QString emptyMessage;
    };
    // What tells one list from another: its texts and how many rows a page holds.
    struct Kind
    {
        Texts texts;
        int perPage;
    };
    // "Derniers mouvements": the wallet movements, 8 to a page.
    static const Kind kMovements;
    // "Retraits": the cash-out requests, 6 to a page.
    static const Kind kCashouts;

    using RowFactory = std::function<FinanceRow *(qsizetype index, QWidget *parent)>;

    explicit FinanceListPanel(const Kind &kind, QWidget *parent = nullptr);

    // Shows a list of `itemCount` items whose rows `createRow` builds, and again whenever the list is set
    // anew: the current page stays, brought within the new list's pages.
    void showList(qsizetype itemCount, RowFactory createRow);
    // Shows `records`, each in a `Row` built from it.
    template <typename Row, typename Record> void showRecords(const QList<Record> &records)
    {
        showList(records.size(), [records](qsizetype index, QWidget *parent) -> FinanceRow * {
            return new Row(records.at(index), parent);
        });
    }

    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    qsizetype itemCount() const { return m_itemCount; }
    int itemsPerPage() const { return m_perPage; }

    FinanceSectionHeader *header() const { return m_header; }
    // The rows of the page shown, top to bottom.
    QList<FinanceRow *> rows() const;
    // Null when the list fits on one page.
    CompactListPager *pager() const { return m_pager; }

    // Shows `page` of the list (the pager's arrows call this); a page outside the list is brought back
    // within range.
    void setCurrentPage(int page);

private:
    void rebuild();

    Texts m_texts;
    int m_perPage;
    qsizetype m_itemCount = 0;
    RowFactory m_createRow;
    int m_currentPage = 1;
    QVBoxLayout *m_holder;
    QWidget *m_content = nullptr;
    FinanceSectionHeader *m_header = nullptr;
    CompactListPager *m_pager = nullptr;
};
