#pragma once

#include <QColor>

struct SelvaneOrder;

// A table row's background: the order's highlight (none: transparent), and while hovered navy at
// alpha 14 composited over that highlight, or over white when there is none.
QColor orderRowBackground(const SelvaneOrder &order, bool hovered);

// `top` painted over the opaque or translucent `bottom`, as the screen would show it.
QColor compositeOver(const QColor &top, const QColor &bottom);
