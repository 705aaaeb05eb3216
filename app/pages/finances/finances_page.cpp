/*
 * Decides whether the finances may be shown and, if so, builds the page from top to bottom out of
 * one SelvaneFinances record. The constructor does all the work: it fills the cards, overview,
 * chart and lists once, and nothing here updates them later, so new figures need a new page. The
 * page keeps a copy of the record for the export, which it only asks for through a signal.
 */
#include "pages/finances/finances_page.h"

#include "data/selvane_finances.h"
#include "pages/finances/finance_list_panel.h"
#include "pages/finances/finance_overview.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/money_card.h"
#include "pages/finances/revenue_chart.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/action_button.h"
#include "widgets/chart_panel.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"
#include "widgets/side_column_layout.h"
#include "widgets/state_message_panel.h"
#include "widgets/wrap_layout.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The permission is checked before any part of the page is made, so without it no amount reaches a
// widget. The page is created with the scroll's childParent as its parent, then handed to
// setChild.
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

FinancesPage::FinancesPage(const SelvaneFinances &finances, QWidget *parent, const QDate &today)
    : QWidget(parent)
    , m_finances(finances)
    , m_exportButton(new ActionButton(u"Exporter (CSV)"_s, ActionButton::Variant::Outlined, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header =
        new PageHeader(u"FINANCES"_s, u"Pilotage financier"_s,
                       u"Suivez les soldes, revenus et retraits de tous vos établissements autorisés."_s,
                       TextStyle{AppColors::kGrey, 16, QFont::Medium}, this);
    m_exportButton->setObjectName(u"financesExportButton"_s);
    m_exportButton->setIconName(u"download"_s);
    m_exportButton->setToolTip(u"Enregistrer les mouvements et retraits dans un fichier CSV"_s);
    // Sends the page's own copy, since the finances reference given to the constructor may no
    // longer be valid when the button is clicked.
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Q_EMIT exportRequested(m_finances); });
    header->addTitleAction(m_exportButton);
    layout->addWidget(header);
    layout->addSpacing(26);

    auto *cards = new QWidget(this);
    // The column rule goes by width: at 1100 the three cards share a line, at 800 two do and the
    // third wraps below, and at 500 each has its own.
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

    // Uses the day given at construction; a page left open past midnight keeps its 30 days as they
    // were.
    m_revenueChart = buildRevenueChart(finances.movements, today, this);
    layout->addWidget(m_revenueChart);
    layout->addSpacing(20);

    // Both panels are children of this plain widget, which the side column layout arranges. Its
    // function returns the cash-outs' width as what is left after the movements' 3/5: for 1001 the
    // movements get 600, cut to a whole number, and the cash-outs 401, so no pixel is lost to
    // rounding.
    auto *lists = new QWidget(this);
    m_movements = new FinanceListPanel(FinanceListPanel::kMovements, lists);
    // The template argument picks the row class that shows each record, so it must match the
    // record type of the list.
    m_movements->showRecords<MovementRow>(finances.movements);
    m_cashouts = new FinanceListPanel(FinanceListPanel::kCashouts, lists);
    m_cashouts->showRecords<CashoutRow>(finances.cashouts);
    // Movements take 3 parts of the width, cash-outs 2.
    new SideColumnLayout(
        m_movements, m_cashouts, kListsSideBySideFrom, [](int shared) { return shared - shared * 3 / 5; },
        kListsGap, lists);
    layout->addWidget(lists);
}
