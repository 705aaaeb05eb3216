#pragma once

#include "widgets/status_pill.h"

#include <QColor>
#include <QString>

#include <optional>

// How the statuses of orders and of wallet movements show: labels, colours and pills.

struct SelvaneOrder;

// What a status pill shows: its label and its two colours.
struct StatusTone
{
    QString label;
    QColor foreground;
    QColor background;

    friend bool operator==(const StatusTone &, const StatusTone &) = default;
};

// Orange for an order waiting for validation, navy for any other: its bar, icon and reference.
QColor orderAccentColor(const SelvaneOrder &order);

// The tint behind the order's row or tile; none for orders that need no attention.
std::optional<QColor> orderHighlightColor(const SelvaneOrder &order);

// The label and colours of the order's status pill.
StatusTone orderStatusTone(const SelvaneOrder &order);

// The label and colours of a wallet movement's or cash-out's status, matched without regard to case or
// surrounding spaces; an unknown status keeps its text as received.
StatusTone financeStatusTone(const QString &status);

// The status pill of an order: "À valider", "En cours", "Livrée", "Annulée", or the status as sent.
class StatusBadge : public StatusPill
{
    Q_OBJECT

public:
    explicit StatusBadge(const SelvaneOrder &order, QWidget *parent = nullptr);

private:
    StatusBadge(const StatusTone &tone, QWidget *parent);
};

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

// A table row's background: the order's highlight (none: transparent), and while hovered navy at
// alpha 14 composited over that highlight, or over white when there is none.
QColor orderRowBackground(const SelvaneOrder &order, bool hovered);

// `top` painted over the opaque or translucent `bottom`, as the screen would show it.
QColor compositeOver(const QColor &top, const QColor &bottom);
