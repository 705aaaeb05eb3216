#pragma once

#include <QColor>
#include <QFont>

class QLabel;

// One of the theme's text styles: colour, size in logical pixels, weight, letter spacing and line
// height (a multiple of the size; 0 keeps the font's own). The family is always the platform's default.
struct TextStyle
{
    QColor color;
    int pixelSize = 14;
    int weight = QFont::Normal;
    qreal letterSpacing = 0;
    qreal lineHeight = 0;

    QFont font() const;

    TextStyle withColor(const QColor &newColor) const;
    TextStyle withSize(int newPixelSize) const;
    TextStyle withWeight(int newWeight) const;

    // Sets the label's font and text colour, and the room above and below its text that whole glyphs
    // need (see glyph_room.h).
    void applyTo(QLabel *label) const;
};
