#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct SelvaneOrder;

// The house style for numbers, amounts, dates and labels: fixed French formats, whatever the locale.

// Digits grouped by three with ordinary spaces: 1234567 gives "1 234 567", -1234 gives "-1 234".
QString formatInteger(qint64 value);

// An amount rounded to the franc, halves away from zero; none when it is not a number or too large to
// be held exactly (beyond 2^53).
std::optional<qint64> wholeFrancs(double amount);

// Rounded to the franc, halves away from zero, grouped, with " F CFA": 1234.5 gives "1 235 F CFA";
// "Montant illisible" when wholeFrancs has none.
QString formatCfa(double amount);

// formatCfa with "+" in front of an amount that rounds above 0: 2500 gives "+2 500 F CFA",
// -2500 gives "-2 500 F CFA", 0.3 and 0 give "0 F CFA".
QString formatSignedCfa(double amount);

// How a wallet movement changed the balances: "Disponible <signed>" and "Réservé <signed>" for the
// changes that do not round to 0, joined with " · ", or "Aucun changement".
QString balanceImpactLabel(double availableDelta, double reservedDelta);

// In the machine's time zone: "7 mars 2025, 09:05"; empty for an invalid timestamp.
QString formatDate(const QDateTime &timestamp);

// The day and the abbreviated month: "12 déc.", "7 mars"; empty for an invalid date.
QString formatDayMonth(const QDate &date);

// Display name of a cash-out channel: "Wave", "Orange Money", else the method as sent, or "mobile"
// when it is blank.
QString cashoutMethodLabel(const QString &method);

// The payment shown for an order: method, then " · " and the payment status when there is one.
QString paymentLabel(const SelvaneOrder &order);

// "#QN-" and the order's id in plain digits.
QString orderReference(const SelvaneOrder &order);

// Who ordered: the customer's name, or the phone number when the name is empty.
QString orderClientText(const SelvaneOrder &order);
