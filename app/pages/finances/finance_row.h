#pragma once

#include "data/selvane_finances.h"
#include "widgets/painted_button.h"

#include <QColor>
#include <QCoroTask>
#include <QString>

class FinanceStatusPill;

// What one line of a finance list shows, filled by MovementRow or CashoutRow from its record.
struct FinanceRowFace
{
    enum class Badge { Circle, RoundedSquare };

    Badge badge = Badge::Circle;
    QString icon;
    QColor accent; // the icon
    QColor tint;   // the badge
    QString title;
    QString detail;
    QString amount;
    QColor amountColor;
    QString status;
    QColor hoverColor;
};

// One movement or cash-out in its list: a badge, the title above the detail, and at the end the amount
// with a chevron above a compact status pill. It reacts to the pointer and the keyboard like a button
// (Tab reaches it, Enter or Space activates it) and activating it opens the record's detail dialog.
// Texts from the backend are painted, never read as markup.
class FinanceRow : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 68;
    static constexpr qreal kRadius = 14;
    // The keyboard focus: orange at 12 %.
    static inline const QColor kFocusColor = QColor::fromRgba(0x1FF46A0A);

    const FinanceRowFace &face() const { return m_face; }
    FinanceStatusPill *statusPill() const { return m_pill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the record's detail dialog over the window; completes once it has closed.
    virtual QCoro::Task<> openDetails() = 0;

protected:
    FinanceRow(FinanceRowFace face, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int trailingWidth() const;

    FinanceRowFace m_face;
    FinanceStatusPill *m_pill;
};

// A cash-out in the cash-outs list, accessible as "Ouvrir le détail du retrait <id>": "Retrait" and
// the channel, the amount without a sign.
class CashoutRow : public FinanceRow
{
    Q_OBJECT

public:
    explicit CashoutRow(const SelvaneCashout &cashout, QWidget *parent = nullptr);

    const SelvaneCashout &cashout() const { return m_cashout; }
    static FinanceRowFace faceOf(const SelvaneCashout &cashout);

    QCoro::Task<> openDetails() override;

private:
    SelvaneCashout m_cashout;
};

// A wallet movement in the movements list, accessible as "Ouvrir le détail de <label>". A credit (0 or
// more) shows a green down-left arrow and "+"; a debit an orange up-right arrow.
class MovementRow : public FinanceRow
{
    Q_OBJECT

public:
    explicit MovementRow(const SelvaneMovement &movement, QWidget *parent = nullptr);

    const SelvaneMovement &movement() const { return m_movement; }
    static FinanceRowFace faceOf(const SelvaneMovement &movement);

    QCoro::Task<> openDetails() override;

private:
    SelvaneMovement m_movement;
};
