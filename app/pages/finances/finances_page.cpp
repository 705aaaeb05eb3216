#include "pages/finances/finances_page.h"

#include "data/selvane_finances.h"
#include "pages/finances/finance_cashouts_panel.h"
#include "pages/finances/finance_movements_panel.h"
#include "pages/finances/finance_overview.h"
#include "pages/finances/money_card.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/eyebrow.h"
#include "widgets/page_scroll.h"
#include "widgets/permission_state.h"
#include "widgets/side_column_layout.h"
#include "widgets/wrap_layout.h"
#include "widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QWidget *buildFinances(const SelvaneFinances &finances, QWidget *parent)
{
    if (!finances.canViewFinances)
        return new PermissionState(
            u"lock"_s, u"Accès financier non autorisé"_s,
            u"Demandez au propriétaire de vous accorder la permission view_finances."_s, parent);
    auto *scroll = new PageScroll(nullptr, parent);
    scroll->setChild(new FinancesPage(finances, scroll->childParent()));
    return scroll;
}

FinancesPage::FinancesPage(const SelvaneFinances &finances, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new Eyebrow(u"FINANCES"_s, this));
    layout->addSpacing(6);
    auto *title = new QLabel(u"Pilotage financier"_s, this);
    title->setTextFormat(Qt::PlainText);
    AppTheme::displaySmall().applyTo(title);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *line = new WrappedLabel(
        u"Suivez les soldes, revenus et retraits de tous vos établissements autorisés."_s, this);
    line->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kGrey, 16, QFont::Medium}.applyTo(line);
    layout->addWidget(line);
    layout->addSpacing(26);

    auto *cards = new QWidget(this);
    auto *cardLayout =
        new WrapLayout(ColumnRule({{kThreeCardsFrom, 3}, {kTwoCardsFrom, 2}}), kCardGap, cards);
    m_cards = {
        new MoneyCard(u"Solde disponible"_s, formatCfa(finances.availableBalance),
                      u"Retirable dès maintenant"_s, u"account_balance_wallet"_s, AppColors::kNavy,
                      AppColors::kNavyTint, cards),
        new MoneyCard(u"Solde à venir"_s, formatCfa(finances.pendingBalance),
                      u"Commandes en attente de crédit"_s, u"schedule"_s, AppColors::kOrange,
                      AppColors::kOrangeTint, cards),
        new MoneyCard(u"En traitement"_s, formatCfa(finances.reservedBalance),
                      u"Retraits en cours de traitement"_s, u"hourglass_top"_s, AppColors::kGreen,
                      AppColors::kGreenTint, cards),
    };
    for (MoneyCard *card : m_cards)
        cardLayout->addWidget(card);
    layout->addWidget(cards);
    layout->addSpacing(20);

    m_overview = new FinanceOverview(finances, this);
    layout->addWidget(m_overview);
    layout->addSpacing(20);

    auto *lists = new QWidget(this);
    m_movements = new FinanceMovementsPanel(finances.movements, lists);
    m_cashouts = new FinanceCashoutsPanel(finances.cashouts, lists);
    // Movements take 3 parts of the width, cash-outs 2.
    new SideColumnLayout(
        m_movements, m_cashouts, kListsSideBySideFrom, [](int shared) { return shared - shared * 3 / 5; },
        kListsGap, lists);
    layout->addWidget(lists);
}
