#pragma once

#include "data/selvane_finances.h"

#include <QDate>
#include <QList>

class ChartPanel;
class QWidget;

// "Revenus des 30 derniers jours": the confirmed credits of each day up to `today` (marked), in green,
// with the total and the best day under them.
ChartPanel *buildRevenueChart(const QList<SelvaneMovement> &movements, const QDate &today, QWidget *parent);
