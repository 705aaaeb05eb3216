/*
 * Turns a style's values into a QFont and puts them on a QLabel. The with...() methods change a
 * copy and leave the original alone, so they can be chained. lineHeight takes no part in font() or
 * applyTo().
 */
#include "theme/text_style.h"

#include "theme/glyph_room.h"

#include <QApplication>
#include <QLabel>

QFont TextStyle::font() const
{
    QFont result = QApplication::font();
    result.setPixelSize(pixelSize);
    result.setWeight(QFont::Weight(weight));
    // Absolute spacing is in pixels: -1.1 sets letters 1.1 pixels closer at any font size.
    result.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return result;
}

TextStyle TextStyle::withColor(const QColor &newColor) const
{
    TextStyle copy = *this;
    copy.color = newColor;
    return copy;
}

TextStyle TextStyle::withSize(int newPixelSize) const
{
    TextStyle copy = *this;
    copy.pixelSize = newPixelSize;
    return copy;
}

TextStyle TextStyle::withWeight(int newWeight) const
{
    TextStyle copy = *this;
    copy.weight = newWeight;
    return copy;
}

void TextStyle::applyTo(QLabel *label) const
{
    const QFont styled = font();
    label->setFont(styled);
    // The label sizes itself to its lines: the ink beyond the font's ascent and descent needs room too.
    const QMargins room = glyphOverflow(styled);
    // This replaces margins set on the label earlier, left and right included.
    label->setContentsMargins(0, room.top(), 0, room.bottom());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}
