#pragma once

#include <QString>

class QWidget;
class SelvaneWindowController;
struct SelvaneOrder;

// "Nouvelle commande #QN-10482"
QString newOrderNoticeTitle(const SelvaneOrder &order);
// "Chez Tantie Awa · Plateau · 12 500 F CFA", followed by " · 3 commandes à valider" when more than one
// order waits: plain text on one line, at most 100 characters.
inline constexpr qsizetype kNewOrderNoticeTextLimit = 100;
QString newOrderNoticeText(const SelvaneOrder &order, int waitingCount);

// Whether the merchant can see the window that holds `widget`: shown, not minimised and active.
bool isWindowInFront(const QWidget *widget);

// Asks the host for a desktop notification about `order`, among `waitingCount` orders waiting, when the
// window of `widget` is not in front; true when it asked. Called as an alert opens, before the window is
// brought forward.
bool noticeNewOrderIfUnseen(const QWidget *widget, const SelvaneWindowController &windowController,
                            const SelvaneOrder &order, int waitingCount);
