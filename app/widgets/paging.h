#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// What the pagers show, worked out apart from any widget.

// Lists that arrive whole (finance movements and withdrawals, establishments) and are paged on screen.
namespace ListPaging {

// Pages needed for `items` at `perPage` a page, rounded up; 0 for an empty list.
int pageCount(qsizetype items, int perPage);

// The page to show when the list now has `pageCount` pages: `current` unless it lies beyond the last
// page (then the last page, or 1 when there is none).
int clampedPage(int current, int pageCount);

// Index of the first item of `page` and how many items that page holds.
qsizetype firstIndex(int page, int perPage);
qsizetype itemsOnPage(qsizetype items, int page, int perPage);

} // namespace ListPaging

// The page actually shown and the items it holds, from what the backend reported.
struct PaginationRange
{
    qint64 shownPage = 1; // the reported page kept within 1..totalPages
    qint64 firstItem = 0;
    qint64 lastItem = 0;

    static PaginationRange compute(qint64 currentPage, qint64 totalPages, int pageSize, qint64 totalItems);

    friend bool operator==(const PaginationRange &, const PaginationRange &) = default;
};

// "21–30 sur 95 résultats" (always the plural).
QString paginationRangeText(const PaginationRange &range, qint64 totalItems);

// "Page 3 sur 12", shown instead of the page buttons on narrow widths.
QString paginationPageText(qint64 shownPage, qint64 totalPages);

// Stands for at least two hidden pages in the list given by visiblePages.
inline constexpr qint64 kPageGap = 0;

// The page numbers offered between the arrows: the first and last page always, a window around the
// current page, and kPageGap where pages are left out. All pages when there are 7 or fewer.
QList<qint64> visiblePages(qint64 currentPage, qint64 totalPages);
