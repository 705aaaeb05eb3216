#include "theme/text_style.h"

#include <QApplication>
#include <QLabel>

QFont TextStyle::font() const
{
    QFont result = QApplication::font();
    result.setPixelSize(pixelSize);
    result.setWeight(QFont::Weight(weight));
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
    label->setFont(font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}
