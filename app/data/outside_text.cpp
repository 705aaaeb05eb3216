#include "data/outside_text.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kEllipsis = u"…"_s;

bool isNoBreakSpace(QChar character)
{
    return character == QChar(0x00A0) || character == QChar(0x202F);
}

// The cut keeps surrogate pairs whole.
qsizetype boundaryAtOrBefore(const QString &text, qsizetype position)
{
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate())
        return position - 1;
    return position;
}

QString escaped(QChar character)
{
    switch (character.unicode()) {
    case u'\n':
        return u"\\n"_s;
    case u'\r':
        return u"\\r"_s;
    case u'\t':
        return u"\\t"_s;
    default:
        break;
    }
    if (character.unicode() < 0x100)
        return u"\\x"_s + QString::number(character.unicode(), 16).rightJustified(2, u'0');
    return u"\\u"_s + QString::number(character.unicode(), 16).rightJustified(4, u'0');
}

} // namespace

bool isInvisibleOrControl(QChar character)
{
    switch (character.category()) {
    case QChar::Other_Control:       // C0, DEL, C1
    case QChar::Other_Format:        // bidi marks and overrides, zero-width characters, soft hyphen
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return true;
    default:
        return false;
    }
}

bool containsInvisibleOrControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isInvisibleOrControl);
}

QString cappedText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const qsizetype kept = boundaryAtOrBefore(text, qMax<qsizetype>(0, limit - kEllipsis.size()));
    return text.first(kept) + kEllipsis;
}

QString oneLineText(const QString &text, qsizetype limit)
{
    QString line;
    // Enough for the cap, so a text of megabytes is never copied whole.
    line.reserve(qMin(text.size(), limit + 1));
    // The space a run of spaces leaves: a lone no-break space (French typography: before ":", inside « »)
    // stays as it is, any other run becomes one ordinary space.
    std::optional<QChar> pendingSpace;
    for (const QChar character : text) {
        if (character.isSpace()) {
            if (!line.isEmpty())
                pendingSpace = !pendingSpace && isNoBreakSpace(character) ? character : QChar(u' ');
            continue;
        }
        if (isInvisibleOrControl(character))
            continue;
        if (pendingSpace)
            line += *pendingSpace;
        pendingSpace.reset();
        line += character;
        if (line.size() > limit)
            break;
    }
    return cappedText(line, limit);
}

QString loggableText(const QString &text, qsizetype limit)
{
    QString line;
    qsizetype used = 0;
    for (; used < text.size() && line.size() < limit; ++used) {
        const QChar character = text.at(used);
        line += isInvisibleOrControl(character) ? escaped(character) : QString(character);
    }
    used = boundaryAtOrBefore(text, used);
    if (used < text.size()) {
        line.truncate(line.size() - (line.size() > 0 && line.back().isHighSurrogate() ? 1 : 0));
        line += u"… ("_s + QString::number(text.size() - used) + u" caractères de plus)"_s;
    }
    return line;
}
