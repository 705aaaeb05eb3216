/*
 * Builds the card of one establishment from top to bottom: badge and state, name, detail, address,
 * then a divider with the order count and the role. The texts are chosen once in the constructor,
 * with a fallback for an empty cuisine or address, and the same choices go into the accessible
 * description. Pointers to the labels are kept for the accessors; the widgets themselves belong to
 * the body through Qt's parent system.
 */
#include "pages/establishments/business_card.h"

#include "pages/formatting.h"
#include "theme/accessibility.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/horizontal_divider.h"
#include "widgets/icon_badge.h"
#include "widgets/icon_label.h"
#include "widgets/status_pill.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSpacing = 22;

} // namespace

QString BusinessCard::roleText(const QString &role)
{
    // The comparison is exact and case-sensitive, so "Owner" or an empty role gives "Équipe".
    return role == u"owner"_s ? u"Propriétaire"_s : u"Équipe"_s;
}

BusinessCard::BusinessCard(const SelvaneEstablishment &establishment, QWidget *parent)
    : Panel(new QWidget, kSpacing, parent)
{
    QWidget *body = child();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconBadge(u"storefront"_s, 50, 14, 26, AppColors::kNavyTint, AppColors::kNavy, body),
                   0, Qt::AlignVCenter);
    // Takes the free width between the badge and the pill, which pushes them to opposite ends.
    top->addStretch(1);
    m_statePill =
        establishment.isActive
            ? new StatusPill(u"Actif"_s, AppColors::kGreen, AppColors::kGreenTint, false, body)
            : new StatusPill(u"En pause"_s, AppColors::kOrange, AppColors::kOrangeTint, false, body);
    top->addWidget(m_statePill, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(18);

    m_name = WrappedLabel::plain(establishment.name, AppTheme::headlineSmall(), body);
    column->addWidget(m_name);
    column->addSpacing(4);
    // The cuisine wins when both are filled; when both are empty the line stays blank but keeps
    // its height, as set below.
    const QString detail = establishment.cuisine.isEmpty() ? establishment.kind : establishment.cuisine;
    m_detail = WrappedLabel::plain(detail, AppTheme::bodyMedium(), body);
    // An empty line keeps the cards of a row aligned.
    m_detail->setMinimumHeight(m_detail->fontMetrics().height());
    column->addWidget(m_detail);
    column->addSpacing(10);

    auto *place = new QHBoxLayout;
    place->setSpacing(5);
    // Aligned to the top so that the pin stays beside the first line when the address wraps.
    place->addWidget(new IconLabel(u"location_on"_s, 17, AppColors::kGrey, body), 0, Qt::AlignTop);
    const QString address =
        establishment.address.isEmpty() ? u"Adresse non renseignée"_s : establishment.address;
    m_address = WrappedLabel::plain(address, AppTheme::bodyMedium(), body);
    place->addWidget(m_address, 1);
    column->addLayout(place);
    // A card beside a taller one keeps its text together and its last line level with the other's.
    column->addStretch(1);
    column->addSpacing(18);

    column->addWidget(new HorizontalDivider(body));
    column->addSpacing(14);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    m_orders = new ElidedLabel(formatInteger(establishment.orderCount) + u" commande(s)"_s,
                               TextStyle{AppColors::kInk, 14, AppTheme::kHeaviest}, body);
    bottom->addWidget(m_orders, 1);
    m_role = new QLabel(roleText(establishment.role), body);
    // Without this, QLabel guesses the format and could read a text with tags as rich text.
    m_role->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kGrey, 12, QFont::Bold}.applyTo(m_role);
    bottom->addWidget(m_role, 0, Qt::AlignVCenter);
    column->addLayout(bottom);

    setAccessibleName(establishment.name);
    // Uses `detail` and `address` after their fallbacks, so a missing address is described as
    // "Adresse non renseignée" just as it is shown.
    setAccessibleDescription(accessibleSummary(
        {m_statePill->accessibleName(), detail, address, m_orders->accessibleName(), m_role->text()}));
    // Preferred lets the grid make the card taller than its content needs; the stretch above the
    // divider takes up the difference.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
