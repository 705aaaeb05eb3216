/*
 * The public constructor looks the tone up once and delegates to the private one, which hands its
 * parts to StatusPill.
 */
#include "pages/status/finance_status_pill.h"

#include "pages/status/finance_status.h"

FinanceStatusPill::FinanceStatusPill(const QString &status, bool compact, QWidget *parent)
    : FinanceStatusPill(financeStatusTone(status), compact, parent)
{}

FinanceStatusPill::FinanceStatusPill(const StatusTone &tone, bool compact, QWidget *parent)
    : StatusPill(tone.label, tone.foreground, tone.background, compact, parent)
{}
