/*
 * Looks the order's tone up once, then passes its parts to StatusPill in the full, non-compact
 * form.
 */
#include "pages/status/status_badge.h"

#include "pages/status/order_status.h"

StatusBadge::StatusBadge(const SelvaneOrder &order, QWidget *parent)
    : StatusBadge(orderStatusTone(order), parent)
{}

StatusBadge::StatusBadge(const StatusTone &tone, QWidget *parent)
    : StatusPill(tone.label, tone.foreground, tone.background, false, parent)
{}
