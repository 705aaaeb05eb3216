#pragma once

#include "widgets/panel.h"

struct SelvaneFinanceSummary;

// "Vos montants": the available and pending balances and a way to the finances page, or "Accès restreint"
// when the account may not see amounts.
class FinanceSummary : public Panel
{
    Q_OBJECT

public:
    FinanceSummary(const SelvaneFinanceSummary &summary, qint64 establishmentCount,
                   QWidget *parent = nullptr);

Q_SIGNALS:
    // "Voir les opérations".
    void operationsRequested();
};
