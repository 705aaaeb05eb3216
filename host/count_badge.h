#pragma once

#include <QIcon>

// `base` with the number of waiting orders in a red disc at its top right corner, drawn at every size
// the icon holds so that the tray's small sizes stay readable. Above 9 it reads "9+"; 0 gives `base`.
QIcon iconWithCountBadge(const QIcon &base, int count);

// What the badge reads: "1" to "9", then "9+".
QString countBadgeText(int count);
