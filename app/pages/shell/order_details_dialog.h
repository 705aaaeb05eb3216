#pragma once

#include "data/selvane_order_alert.h"
#include "data/selvane_orders.h"
#include "pages/shell/order_validator.h"

#include <QList>
#include <QString>
#include <QWidget>

class ActionButton;
class KitchenTicketButton;
class OrderStatusSummary;
class OverlayDialog;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// One order in a white in-window dialog; when it waits for validation (a validator is given), the
// preparation time and "Valider la commande". As an alert it says so in its title and guidance. The
// header and the actions stay in view at any height; only the order's details between them scroll.
// The dialog never closes itself: it asks with closeRequested() (close icon, "Fermer", Escape when it is
// not an alert, or after a successful validation) and whoever shows it removes it; present() does that
// wiring. It never rings
// and reaches the backend only through the validator.
class OrderDetailsDialog : public QWidget
{
    Q_OBJECT

public:
    static const QList<int> kPreparationChoices; // 10, 15, 20, 30, 45, 60, 90
    static constexpr int kDefaultPreparationMinutes = 30;
    static constexpr int kMaxWidth = 620;
    static constexpr int kMaxHeight = 760;
    static constexpr int kRadius = 24;
    static constexpr int kAccentHeight = 6;

    // `validator` must be given exactly when the order is pending validation.
    OrderDetailsDialog(const SelvaneOrder &order, bool isAlert, OrderValidator validator = {},
                       QWidget *parent = nullptr);

    // Makes the dialog inside a modal overlay over the window of `anchor` (barrier #B3051633, a click
    // outside does nothing), shows it, and removes it when the dialog asks to close. co_await the
    // overlay's exec() (OverlayDialog::of(dialog)) to wait for the closing.
    static OrderDetailsDialog *present(QWidget *anchor, const SelvaneOrder &order, bool isAlert,
                                       OrderValidator validator = {});

    // "Détail de la commande QN-<id>": how assistive tools announce the dialog.
    static QString accessibleTitle(const SelvaneOrder &order);

    const SelvaneOrder &order() const { return m_order; }
    bool isAlert() const { return m_isAlert; }
    int preparationMinutes() const { return m_preparationMinutes; }
    bool isSubmitting() const { return m_submitting; }
    QString errorMessage() const { return m_errorMessage; }

    // "Imprimer le ticket".
    KitchenTicketButton *ticketButton() const { return m_ticketButton; }
    // The preparation time chosen when the order was validated, for its ticket.
    void setKnownPreparationMinutes(int minutes);
    // Selects `minutes` (one of kPreparationChoices) as if the merchant had chosen it.
    void choosePreparationMinutes(int minutes);
    // An alert's ringtone is not heard (no output, or it failed): the guidance says why.
    void setRingtoneTrouble(RingtoneTrouble trouble);
    RingtoneTrouble ringtoneTrouble() const { return m_ringtoneTrouble; }
    OrderStatusSummary *statusSummary() const { return m_summary; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

public Q_SLOTS:
    // The validation button's action; does nothing without a validator or while one is under way.
    void validateOrder();

Q_SIGNALS:
    // Asks to be removed from the screen.
    void closeRequested();
    // The backend accepted the validation; sent right after closeRequested().
    void validated();
    // A validation started or ended (without success: a success closes the dialog instead).
    void submittingChanged(bool submitting);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> runValidation();
    void requestClose();
    void setSubmitting(bool submitting, const QString &errorMessage);
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildInformation(QWidget *parent);
    // The divider, the preparation time with "Valider la commande" when there is a validator, "Imprimer le
    // ticket" and "Fermer": always in view below the body.
    QWidget *buildActions(QWidget *parent);
    void buildValidation(QWidget *area, QVBoxLayout *column);

    SelvaneOrder m_order;
    bool m_isAlert;
    OrderValidator m_validator;
    int m_preparationMinutes = kDefaultPreparationMinutes;
    bool m_submitting = false;
    bool m_dismissed = false; // closeRequested() was sent: late answers are ignored
    RingtoneTrouble m_ringtoneTrouble = RingtoneTrouble::None;
    QString m_errorMessage;

    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_actions = nullptr;
    OrderStatusSummary *m_summary = nullptr;
    QToolButton *m_closeIcon = nullptr;
    ActionButton *m_closeButton = nullptr;
    QComboBox *m_preparationSelector = nullptr;
    QLabel *m_errorLabel = nullptr;
    ActionButton *m_validateButton = nullptr;
    KitchenTicketButton *m_ticketButton = nullptr;
};
