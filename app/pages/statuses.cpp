/*
 * Decides how order and finance statuses look: tone functions turn a status into a label and
 * colours, and the pill classes pass that tone to StatusPill. Row backgrounds build on the order
 * highlight, with the hover tint blended in by compositeOver.
 */
#include "pages/statuses.h"

#include "data/selvane_orders.h"
#include "theme/app_colors.h"

using namespace Qt::StringLiterals;
using namespace AppColors;

QColor orderAccentColor(const SelvaneOrder &order)
{
    return order.isPendingValidation() ? kOrange : kNavy;
}

std::optional<QColor> orderHighlightColor(const SelvaneOrder &order)
{
    if (order.isPendingValidation())
        return withAlpha(kOrangeTint, 150);
    if (order.isInProgress())
        return withAlpha(kNavyTint, 165);
    return std::nullopt;
}

// The tests run in this sequence and the first match decides, so an order pending validation is "À
// valider" whatever the later tests would say.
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
    if (!order.status.isEmpty())
        return {order.status, kGrey, kQuietSurface};
    return {u"Inconnu"_s, kGrey, kQuietSurface};
}

StatusTone financeStatusTone(const QString &status)
{
    // Comparison uses this copy: " Failed " matches "failed".
    const QString normalised = status.trimmed().toLower();
    if (normalised == u"confirmed")
        return {u"Confirmé"_s, kGreen, kGreenTint};
    if (normalised == u"paid")
        return {u"Versé"_s, kGreen, kGreenTint};
    if (normalised == u"pending" || normalised == u"processing")
        return {u"En cours"_s, kOrange, kOrangeTint};
    if (normalised == u"review_required")
        return {u"À vérifier"_s, kOrange, kOrangeTint};
    if (normalised == u"failed")
        return {u"Échec"_s, kRed, kRedTint};
    if (normalised == u"rejected")
        return {u"Rejeté"_s, kRed, kRedTint};
    // An unknown status keeps its own case and spaces; one made of spaces alone ends as "Inconnu".
    if (!normalised.isEmpty())
        return {status, kGrey, kQuietSurface};
    return {u"Inconnu"_s, kGrey, kQuietSurface};
}

StatusBadge::StatusBadge(const SelvaneOrder &order, QWidget *parent)
    : StatusBadge(orderStatusTone(order), parent)
{}

// Exists so that the tone is looked up once for all three of its parts.
StatusBadge::StatusBadge(const StatusTone &tone, QWidget *parent)
    : StatusPill(tone.label, tone.foreground, tone.background, false, parent)
{}

FinanceStatusPill::FinanceStatusPill(const QString &status, bool compact, QWidget *parent)
    : FinanceStatusPill(financeStatusTone(status), compact, parent)
{}

FinanceStatusPill::FinanceStatusPill(const StatusTone &tone, bool compact, QWidget *parent)
    : StatusPill(tone.label, tone.foreground, tone.background, compact, parent)
{}

QColor compositeOver(const QColor &top, const QColor &bottom)
{
    // The lower colour counts only as far as the upper lets it through: alpha 0.5 over an opaque
    // colour gives 0.5 + 1 × 0.5 = 1.
    const qreal topAlpha = top.alphaF();
    const qreal bottomAlpha = bottom.alphaF() * (1 - topAlpha);
    const qreal alpha = topAlpha + bottomAlpha;
    // Both colours are fully clear; going on would divide by zero.
    if (alpha <= 0)
        return QColor(Qt::transparent);
    // Weighted mean of the two values, divided by the total alpha because QColor holds channels
    // that are not premultiplied.
    auto channel = [&](qreal topValue, qreal bottomValue) {
        return (topValue * topAlpha + bottomValue * bottomAlpha) / alpha;
    };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())),
                            float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(alpha));
}

QColor orderRowBackground(const SelvaneOrder &order, bool hovered)
{
    const std::optional<QColor> highlight = orderHighlightColor(order);
    if (!hovered)
        return highlight.value_or(QColor(Qt::transparent));
    // fromRgba keeps the alpha byte, 0x0E = 14 of 255. Over white, red becomes about 8 × 0.055 +
    // 255 × 0.945 = 241. Over a highlight at alpha 150 the result stays translucent, at about 156.
    return compositeOver(QColor::fromRgba(0x0E082F63), highlight.value_or(AppColors::kWhite));
}
