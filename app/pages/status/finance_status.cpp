/*
 * Maps a finance status received as text to a label and two colours, by comparing a cleaned copy
 * with the known values.
 */
#include "pages/status/finance_status.h"

#include "theme/app_colors.h"

using namespace Qt::StringLiterals;
using namespace AppColors;

StatusTone financeStatusTone(const QString &status)
{
    // " PAID " becomes "paid" and shows as "Versé".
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
    // Shows the original text, not the lower-case copy. A status of spaces alone is empty after
    // trimming and falls through to "Inconnu".
    if (!normalised.isEmpty())
        return {status, kGrey, kQuietSurface};
    return {u"Inconnu"_s, kGrey, kQuietSurface};
}
