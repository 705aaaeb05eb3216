#pragma once

#include "widgets/status_pill.h"

struct SelvaneOrder;
struct StatusTone;

// The status pill of an order: "À valider", "En cours", "Livrée", "Annulée", or the status as sent.
class StatusBadge : public StatusPill
{
    Q_OBJECT

public:
    explicit StatusBadge(const SelvaneOrder &order, QWidget *parent = nullptr);

private:
    StatusBadge(const StatusTone &tone, QWidget *parent);
};
