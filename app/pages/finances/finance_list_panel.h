#pragma once

#include "widgets/panel.h"

#include <QList>
#include <QString>

class CompactListPager;
class FinanceRow;
class FinanceSectionHeader;
class QVBoxLayout;

// A finance list in its panel, paged on screen: the section header with the count of the whole list,
// a line of explanation, the rows of the current page with dividers between them (or the empty notice),
// and the compact pager when there is more than one page. The current page lives as long as the panel;
// showing a shorter list brings it back within range. FinanceMovementsPanel and FinanceCashoutsPanel
// give the texts and the rows.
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

protected:
    FinanceListPanel(Texts texts, int perPage, QWidget *parent);

    // Rebuilds the panel for a list of `itemCount` items; subclasses call it whenever their list is set.
    void showList(qsizetype itemCount);
    virtual FinanceRow *createRow(qsizetype index, QWidget *parent) const = 0;

private:
    void rebuild();

    Texts m_texts;
    int m_perPage;
    qsizetype m_itemCount = 0;
    int m_currentPage = 1;
    QVBoxLayout *m_holder;
    QWidget *m_content = nullptr;
    FinanceSectionHeader *m_header = nullptr;
    CompactListPager *m_pager = nullptr;
};
