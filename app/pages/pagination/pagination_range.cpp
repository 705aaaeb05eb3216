/*
 * Works out which results a page covers and words it for display.
 */
#include "pages/pagination/pagination_range.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PaginationRange PaginationRange::compute(qint64 currentPage, qint64 totalPages, int pageSize,
                                         qint64 totalItems)
{
    PaginationRange range;
    // clamp needs a lower bound no greater than the upper one, so a total of 0 pages is handled
    // apart.
    range.shownPage = totalPages <= 0 ? 1 : std::clamp<qint64>(currentPage, 1, totalPages);
    // With 95 items at 10 a page, page 3 gives 21 to 30, and page 10 gives 91 to 95 because 100 is
    // cut to the total.
    range.firstItem = totalItems == 0 ? 0 : (range.shownPage - 1) * pageSize + 1;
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
