#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <QCoroTask>

class FinanceStatusPill;

// What one line of a finance list shows, filled by MovementRow or CashoutRow from its record.
struct FinanceRowFace
{
    enum class Badge { circle, roundedSquare };

    Badge badge = Badge::circle;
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
class FinanceRow : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 68;
    static constexpr qreal kRadius = 14;
    // The keyboard focus: orange at 12 %.
    static inline const QColor kFocusColor = QColor::fromRgba(0x1FF46A0A);

    const FinanceRowFace &face() const { return m_face; }
    FinanceStatusPill *statusPill() const { return m_pill; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the record's detail dialog over the window; completes once it has closed.
    virtual QCoro::Task<> openDetails() = 0;

protected:
    FinanceRow(FinanceRowFace face, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int trailingWidth() const;

    FinanceRowFace m_face;
    FinanceStatusPill *m_pill;
    bool m_hovered = false;
};
