#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Spreadsheet files as French spreadsheets open them: UTF-8 with a byte-order mark (so that they read the
// accents), ";" between fields, CRLF line ends. Amounts are plain digits with a decimal comma, dates
// ISO 8601 with their offset from UTC.

// Outside text as a field that stays text in any spreadsheet, whichever separator it splits on (",", ";" or
// tab): wherever a cell could begin (at the start, or after a separator, a quote or a line break) an
// = + - @, tab or carriage return is written after an apostrophe, so nothing runs as a formula; the field
// is quoted when it holds a separator, a quote or a line break.
QString csvText(const QString &text);

// Up to two decimals, without trailing zeros and without grouping: -1500 gives "-1500", 2500.5 gives
// "2500,5"; empty when the amount is unreadable.
QString csvAmount(double amount);

// The merchant's own clock time with its offset from UTC ("2025-03-28T21:15:00+01:00"); empty when invalid.
QString csvDate(const QDateTime &timestamp);

// The byte-order mark and the rows, their fields (already written by the functions above) joined by ";".
QByteArray csvDocument(const QList<QStringList> &rows);

// Writes `bytes` to `path` in one piece: an existing file is replaced only once the new one is complete.
// False when it could not be written.
bool writeCsvFile(const QByteArray &bytes, const QString &path);
