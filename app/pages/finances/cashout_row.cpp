/*
 * Shows a cash-out as a row of the finance list and opens its detail dialog. faceOf translates the
 * record into the texts and colours that the base row receives, while the copy in m_cashout serves
 * openDetails later.
 */
#include "pages/finances/cashout_row.h"

#include "pages/finances/cashout_details_dialog.h"
#include "pages/finances/finance_texts.h"
#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "widgets/overlay_dialog.h"

using namespace Qt::StringLiterals;

CashoutRow::CashoutRow(const SelvaneCashout &cashout, QWidget *parent)
    : FinanceRow(faceOf(cashout), parent)
    , m_cashout(cashout)
{
    setAccessibleName(u"Ouvrir le détail du retrait "_s + QString::number(cashout.id));
}

FinanceRowFace CashoutRow::faceOf(const SelvaneCashout &cashout)
{
    // The same tone as in the detail dialog, so the icon and colours match between the row and
    // what it opens.
    const FinanceTone tone = cashoutTone();
    FinanceRowFace face;
    face.badge = FinanceRowFace::Badge::roundedSquare;
    face.icon = tone.icon;
    face.accent = tone.accent;
    face.tint = tone.tint;
    face.title = cashoutTitle(cashout);
    face.detail = financeListDetail(cashout.selvaneName, cashout.createdAt);
    face.amount = formatCfa(cashout.amount);
    face.amountColor = AppColors::kInk;
    face.status = cashout.status;
    face.hoverColor = AppColors::withAlpha(AppColors::kOrangeTint, 158); // 62 %
    return face;
}

QCoro::Task<> CashoutRow::openDetails()
{
    // Nothing of the row is used after the wait: the page may have been rebuilt meanwhile.
    OverlayDialog *overlay = FinanceDetailsDialog::present(this, new CashoutDetailsDialog(m_cashout));
    co_await overlay->exec();
}
