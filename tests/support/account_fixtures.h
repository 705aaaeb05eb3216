/*
 * Builds fixed account data in memory for screens to display. establishments() assembles its rows
 * through establishment(), while profile() fills its own struct. Each call returns fresh values
 * and shares no state, so a test may change what it gets.
 */
#pragma once

// Believable accounts for the establishments and profile tests and screenshots: establishments of
// Abidjan and Assinie, the profile of their owner.

#include "data/selvane_account.h"

#include <QList>

namespace fixtures {

using namespace Qt::StringLiterals;

// Five of the parameters are strings, so two swapped arguments still compile: keep the order name,
// kind, cuisine, address, then role after the flag.
inline SelvaneEstablishment establishment(const QString &name, const QString &kind, const QString &cuisine,
                                          const QString &address, bool active, const QString &role,
                                          qint64 orderCount)
{
    SelvaneEstablishment result;
    result.name = name;
    result.kind = kind;
    result.cuisine = cuisine;
    result.address = address;
    result.isActive = active;
    result.role = role;
    result.orderCount = orderCount;
    return result;
}

inline QList<SelvaneEstablishment> establishments()
{
    // The rows differ on purpose-relevant fields: the third is inactive, with empty cuisine and
    // address and 0 orders, and the roles cover owner, manager and staff. Order counts run 1250,
    // 864, 0, 31, so the list is not sorted by them.
    return {
        establishment(u"Chez Tantie Awa · Plateau"_s, u"restaurant"_s, u"Ivoirienne"_s,
                      u"Avenue Chardy, immeuble Les Harmonies, rez-de-chaussée, Plateau, Abidjan"_s, true,
                      u"owner"_s, 1250),
        establishment(u"Maquis Le Baobab"_s, u"maquis"_s, u"Grillades"_s,
                      u"Rue des Jardins, Cocody, Abidjan"_s, true, u"owner"_s, 864),
        establishment(u"Dibiterie Keur Serigne"_s, u"dibiterie"_s, QString(), QString(), false, u"manager"_s,
                      0),
        establishment(u"Le Jardin d’Assinie"_s, u"restaurant"_s, u"Fruits de mer"_s,
                      u"Route d’Assinie, Assinie-Mafia"_s, true, u"staff"_s, 31),
    };
}

inline SelvaneProfile profile()
{
    SelvaneProfile result;
    result.id = 3109;
    result.name = u"Awa Koné"_s;
    result.phone = u"+225 07 00 11 22 33"_s;
    result.email = u"awa.kone@tantie-awa.ci"_s;
    result.zone = u"Abidjan · Plateau"_s;
    return result;
}

} // namespace fixtures
