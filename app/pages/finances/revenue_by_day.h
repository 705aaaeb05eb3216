#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct SelvaneMovement;

// The revenue of the last days, day by day, read from the wallet movements the finances page holds.
struct RevenueByDay
{
    static constexpr int kDays = 30;

    // The first of the days; `amounts` holds one sum per day from it, today last.
    QDate firstDay;
    QList<double> amounts;

    double total() const;
    // The day that earned the most (the earliest of equals); none when none earned anything.
    std::optional<QDate> bestDay() const;
    double amountOn(const QDate &day) const;

    friend bool operator==(const RevenueByDay &, const RevenueByDay &) = default;
};

// Revenue: a confirmed credit (status "confirmed" whatever its case and surrounding spaces, a positive
// amount). Cash-outs and the other debits are not revenue, nor a movement still pending or refused.
bool isConfirmedCredit(const SelvaneMovement &movement);

// The confirmed credits of the `days` days ending with `today`, summed by the local day they were made. A
// movement without a date (the epoch the records put in its place) falls before them all.
RevenueByDay revenueByDay(const QList<SelvaneMovement> &movements, const QDate &today,
                          int days = RevenueByDay::kDays);

// "12 déc. : 98 000 F CFA": the tooltip and the spoken sentence of one day.
QString daySentence(const RevenueByDay &revenue, const QDate &day);
// "1 234 568 F CFA sur 30 jours · meilleur jour : 12 déc., 98 000 F CFA".
QString revenueCaption(const RevenueByDay &revenue);
