/*
 * Does the pagers' arithmetic and text without touching a widget. Pages count from 1 while item
 * indexes count from 0, and out-of-range pages are pulled back instead of being reported as
 * errors.
 */
#include "widgets/paging.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ListPaging {

int pageCount(qsizetype items, int perPage)
{
    if (items <= 0 || perPage <= 0)
        return 0;
    // Adding perPage - 1 rounds the division up: 21 items at 10 give 30 / 10 = 3 pages.
    return int((items + perPage - 1) / perPage);
}

int clampedPage(int current, int pageCount)
{
    if (current > pageCount && current != 1)
        return std::max(pageCount, 1);
    return std::max(current, 1);
}

qsizetype firstIndex(int page, int perPage)
{
    return qsizetype(std::max(page, 1) - 1) * perPage;
}

qsizetype itemsOnPage(qsizetype items, int page, int perPage)
{
    // The last page holds the remainder: 25 items at 10 leave 5 on page 3, and page 4 gives -5,
    // clamped to 0.
    return std::clamp<qsizetype>(items - firstIndex(page, perPage), 0, perPage);
}

} // namespace ListPaging

PaginationRange PaginationRange::compute(qint64 currentPage, qint64 totalPages, int pageSize,
                                         qint64 totalItems)
{
    PaginationRange range;
    range.shownPage = totalPages <= 0 ? 1 : std::clamp<qint64>(currentPage, 1, totalPages);
    range.firstItem = totalItems == 0 ? 0 : (range.shownPage - 1) * pageSize + 1;
    // Page 10 at 10 a page would end at 100; with 95 items it stops at 95.
    range.lastItem = std::clamp<qint64>(range.shownPage * pageSize, 0, std::max<qint64>(totalItems, 0));
    return range;
}

QString paginationRangeText(const PaginationRange &range, qint64 totalItems)
{
    return QString::number(range.firstItem) % u"–"_s % QString::number(range.lastItem) % u" sur "_s %
           QString::number(totalItems) % u" résultats"_s;
}

QString paginationPageText(qint64 shownPage, qint64 totalPages)
{
    return u"Page "_s % QString::number(shownPage) % u" sur "_s % QString::number(totalPages);
}

QList<qint64> visiblePages(qint64 currentPage, qint64 totalPages)
{
    QList<qint64> pages;
    if (totalPages <= 7) {
        for (qint64 page = 1; page <= totalPages; ++page)
            pages.append(page);
        return pages;
    }

    // The thresholds keep a gap from hiding a single page. Of 12 pages, page 4 gives 1 2 3 4 5 gap
    // 12, and page 5 gives 1 gap 4 5 6 gap 12.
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
