#pragma once

#include <QList>
#include <QString>

// One entry of the sidebar: its label and its icon (a name of the icon font).
struct NavItem
{
    QString label;
    QString icon;
};

// The portal's navigation, in page order: dashboard, orders, finances, establishments. The profile
// page (index 4) has no entry; it is reached from the top bar's menu.
inline QList<NavItem> portalNavItems()
{
    return {
        {QStringLiteral("Vue d’ensemble"), QStringLiteral("dashboard")},
        {QStringLiteral("Commandes"), QStringLiteral("inventory_2")},
        {QStringLiteral("Finances"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("Établissements"), QStringLiteral("storefront")},
    };
}
