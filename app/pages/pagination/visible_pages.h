#pragma once

#include <QList>

// Stands for at least two hidden pages in the list given by visiblePages.
inline constexpr qint64 kPageGap = 0;

// The page numbers offered between the arrows: the first and last page always, a window around the
// current page, and kPageGap where pages are left out. All pages when there are 7 or fewer.
QList<qint64> visiblePages(qint64 currentPage, qint64 totalPages);
