#pragma once

#include <QByteArray>
#include <QString>

struct SelvaneFinances;

// The movements and cash-outs of the finances page as a spreadsheet file: UTF-8 with a byte-order mark
// (so that spreadsheet programs read the accents), a header row, comma-separated fields quoted when
// they hold a comma, a quote or a line break, CRLF line ends. Dates are ISO 8601 with their offset from
// UTC, amounts plain numbers with a point (empty when unreadable). A text field that a spreadsheet
// would take for a formula (=, +, -, @) is written after an apostrophe.
QByteArray financesCsv(const SelvaneFinances &finances);

// Writes financesCsv to `path` in one piece: an existing file is replaced only once the new one is
// complete. False when it could not be written.
bool writeFinancesCsv(const SelvaneFinances &finances, const QString &path);
