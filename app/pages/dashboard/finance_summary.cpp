/*
 * Builds the finance block of the dashboard once, from the figures passed in. The heading and the
 * number of establishments come first, then either a notice or the two balances with their button,
 * depending on canViewFinances. The summary is not kept: the amounts become text here, so new
 * figures need a new widget. A click on the button leaves as operationsRequested, and whoever
 * holds the widget decides where it leads.
 */
#include "pages/dashboard/finance_summary.h"

#include "data/selvane_finances.h"
#include "pages/dashboard/compact_money.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/inline_empty.h"
#include "widgets/page_header.h"
#include "widgets/status_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FinanceSummary::FinanceSummary(const SelvaneFinanceSummary &summary, qint64 establishmentCount,
                               QWidget *parent)
    : Panel(new QWidget, 22, parent)
{
    // The plain widget handed to Panel above; everything is laid out in it, not on the panel
    // itself.
    QWidget *body = child();
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new Eyebrow(u"FINANCES"_s, body), 1);
    // Added ahead of the permission check, so the number of establishments shows even when the
    // amounts may not.
    top->addWidget(new StatusPill(QString::number(establishmentCount) + u" établissement(s)"_s,
                                  AppColors::kGrey, AppColors::kQuietSurface, false, body));
    layout->addLayout(top);
    layout->addSpacing(7);

    auto *title = new QLabel(u"Vos montants"_s, body);
    AppTheme::headlineSmall().applyTo(title);
    layout->addWidget(title);
    layout->addSpacing(18);

    // Returning here means that without the permission no balance is formatted or placed in a
    // widget, and that there is no button to emit operationsRequested. Anything about money has to
    // stay below this check.
    if (!summary.canViewFinances) {
        layout->addWidget(
            new InlineEmpty(u"lock"_s, u"Accès restreint"_s, u"Permission financière requise."_s, body));
        return;
    }

    layout->addWidget(new CompactMoney(u"DISPONIBLE"_s, formatCfa(summary.availableBalance),
                                       u"Retirable maintenant"_s, u"account_balance_wallet"_s,
                                       AppColors::kNavyTint, AppColors::kNavy, body));
    layout->addSpacing(12);
    layout->addWidget(new CompactMoney(u"À VENIR"_s, formatCfa(summary.pendingBalance),
                                       u"Commandes non créditées"_s, u"schedule"_s, AppColors::kOrangeTint,
                                       AppColors::kOrange, body));
    layout->addSpacing(12);

    auto *viewOperations = new ActionButton(u"Voir les opérations"_s, ActionButton::Variant::Outlined, body);
    viewOperations->setIconName(u"history"_s);
    viewOperations->setFixedHeight(48);
    viewOperations->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Signal to signal: the clicked state that QPushButton sends is dropped, since
    // operationsRequested takes no argument.
    connect(viewOperations, &QPushButton::clicked, this, &FinanceSummary::operationsRequested);
    layout->addWidget(viewOperations);
}
