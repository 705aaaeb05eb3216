/*
 * Picks the page numbers to offer, putting a gap marker where numbers are skipped.
 */
#include "pages/pagination/visible_pages.h"

QList<qint64> visiblePages(qint64 currentPage, qint64 totalPages)
{
    QList<qint64> pages;
    if (totalPages <= 7) {
        for (qint64 page = 1; page <= totalPages; ++page)
            pages.append(page);
        return pages;
    }

    // Page 6 of 12 has the window 5 to 7, giving 1, gap, 5, 6, 7, gap, 12. Page 4 starts its
    // window at 2, so no gap follows 1.
    const qint64 windowStart = currentPage > 4 ? currentPage - 1 : 2;
    const qint64 windowEnd = currentPage < totalPages - 3 ? currentPage + 1 : totalPages - 1;

    pages.append(1);
    if (windowStart > 2)
        pages.append(kPageGap);
    for (qint64 page = windowStart; page <= windowEnd; ++page)
        pages.append(page);
    if (windowEnd < totalPages - 1)
        pages.append(kPageGap);
    pages.append(totalPages);
    return pages;
}
