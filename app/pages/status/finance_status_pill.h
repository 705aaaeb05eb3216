#pragma once

#include "widgets/status_pill.h"

struct StatusTone;

// The status pill of a wallet movement or a cash-out ("Confirmé", "Versé", "En cours", "À vérifier",
// "Échec", "Rejeté", …). The compact form serves the rows of the finance lists.
class FinanceStatusPill : public StatusPill
{
    Q_OBJECT

public:
    FinanceStatusPill(const QString &status, bool compact, QWidget *parent = nullptr);

private:
    FinanceStatusPill(const StatusTone &tone, bool compact, QWidget *parent);
};
