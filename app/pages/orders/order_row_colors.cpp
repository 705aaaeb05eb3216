/*
 * Works out row backgrounds, blending the hover tint into the highlight so that the result is one
 * colour to fill with.
 */
#include "pages/orders/order_row_colors.h"

#include "pages/statuses.h"
#include "theme/app_colors.h"

QColor compositeOver(const QColor &top, const QColor &bottom)
{
    const qreal topAlpha = top.alphaF();
    const qreal bottomAlpha = bottom.alphaF() * (1 - topAlpha);
    const qreal alpha = topAlpha + bottomAlpha;
    // Both colours are fully transparent; the division below would be by zero.
    if (alpha <= 0)
        return QColor(Qt::transparent);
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
    // Over plain white, alpha 14 / 255 gives about (241, 244, 246), fully opaque.
    return compositeOver(QColor::fromRgba(0x0E082F63), highlight.value_or(AppColors::kWhite));
}
