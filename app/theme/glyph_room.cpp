#include "theme/glyph_room.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

// The capitals French sets with accents, and the letters that reach deepest.
const QString kTallest = u"ÉÈÊËÀÂÄÇÎÏÔÖÙÛÜŸÅ"_s;
const QString kDeepest = u"gjpqyÇç"_s;

} // namespace

QMargins glyphOverflow(const QFont &font)
{
    // Asked at every size hint: measured once per font.
    static QHash<QString, QMargins> measured;
    const QString key = font.key();
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    const QFontMetricsF metrics(font);
    const QRectF tallest = metrics.tightBoundingRect(kTallest);
    const QRectF deepest = metrics.tightBoundingRect(kDeepest);
    // The rectangles are relative to the baseline, upwards negative; the line's own room is the
    // ascent and descent as whole pixels, as widgets lay it out. Antialiasing, and the other hinting of
    // a high-density screen, take up to a pixel and a half more.
    constexpr qreal kBleed = 1.5;
    const QFontMetrics whole(font);
    const int above = qMax(0, qCeil(-tallest.top() + kBleed) - whole.ascent());
    const int below = qMax(0, qCeil(deepest.bottom() + kBleed) - whole.descent());
    const QMargins overflow(0, above, 0, below);
    measured.insert(key, overflow);
    return overflow;
}

int lineHeightWithGlyphs(const QFont &font)
{
    const QMargins overflow = glyphOverflow(font);
    return QFontMetrics(font).height() + overflow.top() + overflow.bottom();
}
