#pragma once

#include <QByteArray>

struct SelvaneFinances;

// The movements and cash-outs of the finances page as a spreadsheet file (pages/csv.h): a header row,
// then a row for each movement and each cash-out.
QByteArray financesCsv(const SelvaneFinances &finances);
