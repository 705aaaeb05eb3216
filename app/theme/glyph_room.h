#pragma once

#include <QMargins>

class QFont;

// Room for whole glyphs. A font's ascent and descent are what it declares; the ink of accented
// capitals ("É", "À") and of descenders may reach beyond them, and antialiasing spreads it over one
// more pixel. A widget that sizes itself to one line takes its room from here, so no accent or tail
// is cut by its bounds.

// How far, above the ascent and below the descent, the ink of one line of `font` reaches (0 where the
// font keeps it inside). Left and right are 0.
QMargins glyphOverflow(const QFont &font);

// The height of one line of `font` with whole glyphs: its ascent and descent and glyphOverflow.
int lineHeightWithGlyphs(const QFont &font);
