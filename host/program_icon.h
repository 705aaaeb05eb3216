#pragma once

#include <QIcon>

// The program's icon for the window, the task bar and the notification area: the brand tile, drawn
// beforehand at each size desktops ask for (16 to 256) so that small sizes stay sharp.
QIcon programIcon();
