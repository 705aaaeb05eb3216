#pragma once

#include <QString>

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
