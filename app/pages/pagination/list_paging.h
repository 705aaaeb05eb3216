#pragma once

#include <QtGlobal>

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
