/*
 * Shows a movement as a list row: faceOf prepares what FinanceRow paints, and openDetails opens
 * the matching dialog when the row is activated.
 */
#include "pages/finances/movement_row.h"

#include "pages/finances/finance_texts.h"
#include "pages/finances/movement_details_dialog.h"
#include "theme/app_colors.h"
#include "widgets/overlay_dialog.h"

using namespace Qt::StringLiterals;

// The row copies the movement, so the dialog can be built on a later click whatever became of the
// caller's record.
MovementRow::MovementRow(const SelvaneMovement &movement, QWidget *parent)
    : FinanceRow(faceOf(movement), parent)
    , m_movement(movement)
{
    setAccessibleName(u"Ouvrir le détail de "_s + movement.label);
}

FinanceRowFace MovementRow::faceOf(const SelvaneMovement &movement)
{
    const FinanceTone tone = movementTone(movement);
    FinanceRowFace face;
    face.badge = FinanceRowFace::Badge::circle;
    face.icon = tone.icon;
    face.accent = tone.accent;
    face.tint = tone.tint;
    face.title = movement.label;
    face.detail = financeListDetail(movement.selvaneName, movement.createdAt);
    face.amount = movementAmountText(movement);
    face.amountColor = isCredit(movement) ? AppColors::kGreen : AppColors::kInk;
    face.status = movement.status;
    face.hoverColor = AppColors::withAlpha(AppColors::kNavyTint, 184); // 72 %
    return face;
}

// The dialog is built from m_movement and presented over the row before the coroutine waits; the
// co_await has to stay the last use of anything reached through the row.
QCoro::Task<> MovementRow::openDetails()
{
    // Nothing of the row is used after the wait: the page may have been rebuilt meanwhile.
    OverlayDialog *overlay = FinanceDetailsDialog::present(this, new MovementDetailsDialog(m_movement));
    co_await overlay->exec();
}
