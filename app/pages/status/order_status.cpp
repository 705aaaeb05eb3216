/*
 * Derives an order's colours and label from its state, tested in a fixed sequence where the first
 * match wins.
 */
#include "pages/status/order_status.h"

#include "data/selvane_order.h"
#include "theme/app_colors.h"

using namespace Qt::StringLiterals;
using namespace AppColors;

QColor orderAccentColor(const SelvaneOrder &order)
{
    return order.isPendingValidation() ? kOrange : kNavy;
}

std::optional<QColor> orderHighlightColor(const SelvaneOrder &order)
{
    // Translucent, at 150 of 255 or about 59 %, so what lies behind still shows through.
    if (order.isPendingValidation())
        return withAlpha(kOrangeTint, 150);
    if (order.isInProgress())
        return withAlpha(kNavyTint, 165);
    return std::nullopt;
}

StatusTone orderStatusTone(const SelvaneOrder &order)
{
    if (order.isPendingValidation())
        return {u"À valider"_s, kOrange, kOrangeTint};
    if (order.isInProgress())
        return {u"En cours"_s, kNavy, kNavyTint};
    if (order.isDelivered())
        return {u"Livrée"_s, kGreen, kGreenTint};
    if (order.isCancelled())
        return {u"Annulée"_s, kRed, kRedTint};
    // A status that none of the tests recognises is shown as received; only an empty one becomes
    // "Inconnu".
    if (!order.status.isEmpty())
        return {order.status, kGrey, kQuietSurface};
    return {u"Inconnu"_s, kGrey, kQuietSurface};
}
