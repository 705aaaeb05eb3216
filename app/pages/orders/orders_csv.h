#pragma once

#include "data/selvane_orders.h"

#include <QByteArray>
#include <QList>

// Orders as a spreadsheet file (pages/csv.h): a header row, then a row for each order, in the order given.
QByteArray ordersCsv(const QList<SelvaneOrder> &orders);
