#include "pages/csv.h"

#include "pages/formatting.h"

#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

QString csvText(const QString &text)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    // After these a spreadsheet may begin a cell: a separator of any reading, a quote it takes for the
    // start of a field, a line.
    static const QString cellStarts = u";,\t\"\r\n"_s;
    QString field;
    field.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (formulaStarts.contains(text.at(i)) && (i == 0 || cellStarts.contains(text.at(i - 1))))
            field += u'\'';
        field += text.at(i);
    }
    if (std::any_of(field.cbegin(), field.cend(), [](QChar c) { return cellStarts.contains(c); }))
        return u'"' + field.replace(u'"', u"\"\""_s) + u'"';
    return field;
}

QString csvAmount(double amount)
{
    if (!wholeFrancs(amount))
        return {};
    QString text = QString::number(amount, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        return u"0"_s;
    return text.replace(u'.', u',');
}

QString csvDate(const QDateTime &timestamp)
{
    if (!timestamp.isValid())
        return {};
    // The merchant's own clock time, as the pages show it, with its offset so that nothing is ambiguous.
    const QDateTime local = timestamp.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray csvDocument(const QList<QStringList> &rows)
{
    QByteArray csv = "\xEF\xBB\xBF";
    for (const QStringList &row : rows)
        csv += row.join(u';').toUtf8() + "\r\n";
    return csv;
}

bool writeCsvFile(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
