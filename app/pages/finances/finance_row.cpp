/*
 * Paints and runs the clickable lines of the finance lists. A derived row turns its record into a
 * FinanceRowFace with its static faceOf, hands that to the FinanceRow constructor and keeps a copy
 * of the record for the dialog. FinanceRow draws from that face, except for the status pill, a
 * child widget placed on resize. trailingWidth ties sizing and painting together, as it gives the
 * width kept for the amount and the pill. Mouse and keyboard both end in the clicked signal, which
 * calls the derived openDetails.
 */
#include "pages/finances/finance_row.h"

#include "pages/finances/finance_details_dialog.h"
#include "pages/finances/finance_texts.h"
#include "pages/formatting.h"
#include "pages/statuses.h"
#include "theme/accessibility.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPadding = 12;
constexpr int kBadge = 36;
constexpr int kBadgeIcon = 20;
constexpr int kGap = 12;
constexpr int kChevron = 18;

// DejaVu's digits are of equal width already, so amounts line up from row to row.
TextStyle amountStyle()
{
    return TextStyle{AppColors::kInk, 14, AppTheme::kHeaviest};
}

TextStyle titleStyle()
{
    return TextStyle{AppColors::kInk, 14, AppTheme::kHeaviest};
}

TextStyle detailStyle()
{
    return TextStyle{AppColors::kGrey, 12, QFont::Medium};
}

} // namespace

// m_face is declared before m_pill, so it is filled when the pill reads its status. The face
// parameter has been moved from by then, which is why the body reads m_face.
FinanceRow::FinanceRow(FinanceRowFace face, QWidget *parent)
    : PaintedButton(parent)
    , m_face(std::move(face))
    , m_pill(new FinanceStatusPill(m_face.status, true, this))
{
    setCursor(Qt::PointingHandCursor);
    // Tab gives the row the focus but a click does not, so clicking leaves no focus colour behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The pill covers part of the row; mouse events over it go to the row, so that part can be
    // clicked too.
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleDescription(accessibleSummary(
        {m_face.title, m_face.detail, m_face.amount, financeStatusTone(m_face.status).label}));
    // openDetails is pure virtual here, so it must not be called from this constructor; the lambda
    // runs on a later click, when the derived row exists. The returned task is dropped, as the
    // coroutine runs on without it.
    connect(this, &QAbstractButton::clicked, this, [this] { openDetails(); });
}

QSize FinanceRow::sizeHint() const
{
    return {360, kHeight};
}

// Two paddings, the badge and a gap on each side of the text make 24 + 36 + 24 = 84, plus
// trailingWidth. At exactly this width the title and detail have 0 left, while the amount still
// has its room.
QSize FinanceRow::minimumSizeHint() const
{
    return {kPadding * 2 + kBadge + kGap * 2 + trailingWidth(), kHeight};
}

// The wider of the amount line and the pill. An amount 90 wide needs 90 + 2 + 18 = 110, so a pill
// of 80 gives 110 and one of 130 gives 130. The 2 and the chevron are taken off again in
// paintEvent, so change both places together.
int FinanceRow::trailingWidth() const
{
    const int amount = QFontMetrics(amountStyle().font()).horizontalAdvance(m_face.amount);
    return std::max(amount + 2 + kChevron, m_pill->sizeHint().width());
}

void FinanceRow::keyPressEvent(QKeyEvent *event)
{
    // Space is a button's own key; Enter opens the row as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == 0) {
        // Emits clicked as the mouse does, so the dialog opens through the one connection made in
        // the constructor.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FinanceRow::resizeEvent(QResizeEvent *event)
{
    // No layout holds the pill, so it is placed by hand: its right edge stays kPadding from the
    // row's edge and its top is 3 below the middle, at 37 in a row 68 high.
    const QSize pill = m_pill->sizeHint();
    m_pill->setGeometry(width() - kPadding - pill.width(), height() / 2 + 3, pill.width(), pill.height());
    QAbstractButton::resizeEvent(event);
}

void FinanceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (isHovered())
        painter.fillPath(shape, m_face.hoverColor);
    // Not an else: a row both hovered and focused gets the translucent focus colour over the hover
    // colour.
    if (hasFocus())
        painter.fillPath(shape, kFocusColor);

    const QRectF badge(kPadding, (height() - kBadge) / 2.0, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_face.tint);
    if (m_face.badge == FinanceRowFace::Badge::Circle)
        painter.drawEllipse(badge);
    else
        painter.drawRoundedRect(badge, 12, 12);
    // (36 - 20) / 2 = 8 on each side centres the icon in the badge.
    const qreal inset = (kBadge - kBadgeIcon) / 2.0;
    AppIcons::paint(painter, badge.adjusted(inset, inset, -inset, -inset), m_face.icon, m_face.accent);

    const int middle = height() / 2;
    const int right = width() - kPadding;
    const int trailing = trailingWidth();
    const int textLeft = kPadding + kBadge + kGap;
    // In a row 360 wide with a trailing block of 110, the text runs from 60 to 348 - 110 - 12 =
    // 226, so 166 is left. The max keeps a row squeezed below its minimum from getting a negative
    // width.
    const int textWidth = std::max(0, right - trailing - kGap - textLeft);
    // Shortens the text to its box, so a long title ends in an ellipsis before it reaches the
    // amount. The painter keeps its font and pen between calls, hence both are set each time.
    auto drawLine = [&](const TextStyle &style, const QString &text, const QRect &box, Qt::Alignment align) {
        painter.setFont(style.font());
        painter.setPen(style.color);
        const QString shown = QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, box.width());
        painter.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    };
    drawLine(titleStyle(), m_face.title, QRect(textLeft, middle - 20, textWidth, 20), Qt::AlignLeft);
    drawLine(detailStyle(), m_face.detail, QRect(textLeft, middle + 2, textWidth, 18), Qt::AlignLeft);

    // The amount and the chevron above the status pill, against the right edge.
    const QRect amountLine(right - trailing, middle - 22, trailing, 20);
    const QRectF chevron(right - kChevron, amountLine.center().y() - kChevron / 2.0 + 1, kChevron, kChevron);
    AppIcons::paint(painter, chevron, QStringLiteral("chevron_right"), AppColors::kGrey);
    drawLine(amountStyle().withColor(m_face.amountColor), m_face.amount,
             amountLine.adjusted(0, 0, -(kChevron + 2), 0), Qt::AlignRight);
}

// faceOf is static because it runs before the base class is built. The row keeps its own copy of
// the record for openDetails.
CashoutRow::CashoutRow(const SelvaneCashout &cashout, QWidget *parent)
    : FinanceRow(faceOf(cashout), parent)
    , m_cashout(cashout)
{
    setAccessibleName(u"Ouvrir le détail du retrait "_s + QString::number(cashout.id));
}

FinanceRowFace CashoutRow::faceOf(const SelvaneCashout &cashout)
{
    const FinanceTone tone = cashoutTone();
    FinanceRowFace face;
    face.badge = FinanceRowFace::Badge::RoundedSquare;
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

// The dialog gets its content from m_cashout before the first wait, so the row may be gone by the
// time exec finishes. Code added after the co_await must not touch members.
QCoro::Task<> CashoutRow::openDetails()
{
    // Nothing of the row is used after the wait: the page may have been rebuilt meanwhile.
    OverlayDialog *overlay =
        FinanceDetailsDialog::present(this, new FinanceDetailsDialog(cashoutDetails(m_cashout)));
    co_await overlay->exec();
}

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
    face.badge = FinanceRowFace::Badge::Circle;
    face.icon = tone.icon;
    face.accent = tone.accent;
    face.tint = tone.tint;
    face.title = movement.label;
    face.detail = financeListDetail(movement.selvaneName, movement.createdAt);
    face.amount = movementAmountText(movement);
    // The same isCredit test is behind movementTone, so a green amount goes with the green arrow.
    // A debit keeps its amount in ink and only the arrow is orange.
    face.amountColor = isCredit(movement) ? AppColors::kGreen : AppColors::kInk;
    face.status = movement.status;
    face.hoverColor = AppColors::withAlpha(AppColors::kNavyTint, 184); // 72 %
    return face;
}

QCoro::Task<> MovementRow::openDetails()
{
    // Nothing of the row is used after the wait: the page may have been rebuilt meanwhile.
    OverlayDialog *overlay =
        FinanceDetailsDialog::present(this, new FinanceDetailsDialog(movementDetails(m_movement)));
    co_await overlay->exec();
}
