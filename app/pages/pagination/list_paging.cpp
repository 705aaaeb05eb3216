/*
 * Page arithmetic for lists held in memory, with pages counted from 1 and item indexes from 0.
 */
#include "pages/pagination/list_paging.h"

#include <algorithm>

namespace ListPaging {

int pageCount(qsizetype items, int perPage)
{
    if (items <= 0 || perPage <= 0)
        return 0;
    // 21 items at 10 a page give 30 / 10 = 3.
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
    // Of 25 items at 10 a page, page 3 holds 25 - 20 = 5, and page 4 holds 0 rather than -5.
    return std::clamp<qsizetype>(items - firstIndex(page, perPage), 0, perPage);
}

} // namespace ListPaging
