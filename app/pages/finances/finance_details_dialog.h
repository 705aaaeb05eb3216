#pragma once

#include "pages/finances/finance_detail_line.h"
#include "pages/finances/finance_texts.h"

#include <QList>
#include <QString>
#include <QWidget>

struct SelvaneCashout;
struct SelvaneMovement;
class OverlayDialog;
class QScrollArea;
class QToolButton;

// Everything a finance detail dialog shows, computed from a movement or a cash-out.
struct FinanceDetails
{
    QString title;      // the dialog's accessible name
    QString heading;    // the large first line
    QString subheading; // reference and date
    FinanceTone tone;   // header symbol; accent of the top bar, icon and amount; tint of their boxes
    QString amount;
    QString status; // shown as a FinanceStatusPill beside the amount
    QList<FinanceDetailItem> items;

    friend bool operator==(const FinanceDetails &, const FinanceDetails &) = default;
};

// A cash-out request: its channel, reference and date, the amount, the establishment, who asked for it,
// the number paid to when it is another one, and its last update.
FinanceDetails cashoutDetails(const SelvaneCashout &cashout);

// A wallet movement: its label, reference and date, the signed amount, the establishment, its author and
// how it changed the balances.
FinanceDetails movementDetails(const SelvaneMovement &movement);

// The shared layout of the movement and cash-out dialogs: a bar in the accent across the top, the
// header (symbol, heading, reference line, close button), the amount box with the status, then one
// line per item, scrolling when taller than the dialog may be. It only shows data: it asks to be
// closed with closeRequested() and present() wires that up.
class FinanceDetailsDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 640;
    static constexpr int kRadius = 24;
    static constexpr int kAccentHeight = 5;

    explicit FinanceDetailsDialog(FinanceDetails details, QWidget *parent = nullptr);

    // Shows `dialog` as a modal overlay over the window of `anchor`; the close button, Escape and a
    // click outside close it. co_await the result's exec() to wait for the closing.
    static OverlayDialog *present(QWidget *anchor, FinanceDetailsDialog *dialog);

    const FinanceDetails &details() const { return m_details; }
    QToolButton *closeButton() const { return m_closeButton; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QList<FinanceDetailLine *> lines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildAmount(QWidget *parent);

    FinanceDetails m_details;
    QWidget *m_body;
    QScrollArea *m_scroll;
    QToolButton *m_closeButton = nullptr;
};
