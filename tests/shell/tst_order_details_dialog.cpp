/*
 * Checks what the order details dialog shows for each kind of order, how it validates one and when
 * it may close. Validation is asynchronous: a test presses the button, then lets the event loop
 * run until a signal, an error text or the end of submitting shows the outcome. The validator is
 * either a scripted one that ends after a short timer, or the real one talking to a local HTTP
 * server whose answers were queued beforehand. Some tests show the dialog on its own through
 * Shown, others present it in a window, where an overlay holds it and disappears once it is
 * closed.
 */
#include "support/page_fixtures.h"
#include "support/portal_frame.h"
#include "support/portal_requests.h"
#include "support/scripted_http_server.h"

#include "data/selvane_api.h"
#include "data/selvane_api_exception.h"
#include "pages/shell/order_detail_line.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/order_status_summary.h"
#include "pages/statuses.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "widgets/action_button.h"
#include "widgets/icon_badge.h"
#include "widgets/overlay_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <QCoroTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The two statuses vary separately because the dialog looks at both: "pending_validation" can be
// validated with "pending" but not with "delivered".
SelvaneOrder withStatus(const QString &foodOrderStatus, const QString &status)
{
    SelvaneOrder order = fixtures::pendingOrder();
    order.foodOrderStatus = foodOrderStatus;
    order.status = status;
    return order;
}

// A validator that completes or fails as told, after a turn of the event loop.
OrderValidator scriptedValidator(std::function<void()> outcome, QList<int> *calls = nullptr)
{
    // This lambda is no coroutine itself: it returns the task of the inner one, which gets
    // `outcome` as a parameter. Parameters are copied into the coroutine's frame and outlive the
    // wait, while captures would stay in the temporary inner lambda, already destroyed when the
    // timer resumes the coroutine.
    return [outcome, calls](int minutes) -> QCoro::Task<void> {
        if (calls)
            calls->append(minutes);
        return [](std::function<void()> finish) -> QCoro::Task<void> {
            QTimer timer;
            timer.start(10ms);
            co_await timer;
            // An exception thrown here leaves through the task to whoever awaits it, which is how
            // a test plays a failed validation.
            finish();
        }(outcome);
    };
}

// A dialog shown without a window or overlay around it, and owned here: when a Shown goes out of
// scope, the dialog is destroyed even if a validation is still running.
struct Shown
{
    std::unique_ptr<OrderDetailsDialog> dialog;

    Shown(const SelvaneOrder &order, bool isAlert, OrderValidator validator)
        : dialog(std::make_unique<OrderDetailsDialog>(order, isAlert, std::move(validator)))
    {
        dialog->resize(OrderDetailsDialog::kMaxWidth, 760);
        dialog->show();
    }

    // Gives null when no child has that type and object name. presentation() relies on this to
    // tell an absent control from a disabled one, while the shortcuts below that read from the
    // result need the control to exist.
    template <typename T> T *find(const QString &name) const { return dialog->findChild<T *>(name); }

    QString title() const { return find<QLabel>(u"title"_s)->text(); }
    ActionButton *validateButton() const { return find<ActionButton>(u"validateButton"_s); }
    QComboBox *selector() const { return find<QComboBox>(u"preparationSelector"_s); }
    QLabel *error() const { return find<QLabel>(u"errorMessage"_s); }
    QString line(const QString &label) const
    {
        // Each line is found by its label, used as object name. A missing line and an empty one
        // both give an empty string, so a test that cares must look for the widget itself.
        auto *line = find<OrderDetailLine>(label);
        return line ? line->value() : QString();
    }

    void choose(int minutes) const
    {
        // Looks up the minutes stored with the entry, not its text. A time that is not on offer
        // gives -1, which would clear the selection.
        const int index = selector()->findData(minutes);
        selector()->setCurrentIndex(index);
        // QComboBox sends activated() only for a choice made by the user, not for
        // setCurrentIndex(), so it is sent by hand to act out the merchant's choice.
        selector()->activated(index);
    }
};

QByteArray successEnvelope()
{
    return R"({"success":true,"data":{}})";
}

} // namespace

// The order details dialog: what it shows for each kind of order, and the validation against a real server.
class TestOrderDetailsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presentation_data()
    {
        QTest::addColumn<QString>("foodOrderStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isAlert");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("canValidate");

        QTest::newRow("new order alert")
            << u"pending_validation"_s << u"pending"_s << true << u"Nouvelle commande à valider"_s
            << u"notifications_active"_s << u"Action requise"_s << true;
        QTest::newRow("pending from the list")
            << u"pending_validation"_s << u"pending"_s << false << u"Détail de la commande"_s
            << u"receipt_long"_s << u"Action requise"_s << true;
        // The delivery status wins over the pending validation, even for an alert: ordinary title
        // and icon, and no controls to validate with.
        QTest::newRow("pending but delivered")
            << u"pending_validation"_s << u"delivered"_s << true << u"Détail de la commande"_s
            << u"receipt_long"_s << u"Commande livrée"_s << false;
        QTest::newRow("preparing") << u"preparing"_s << u"accepted"_s << false << u"Détail de la commande"_s
                                   << u"receipt_long"_s << u"Préparation en cours"_s << false;
    }

    void presentation()
    {
        QFETCH(QString, foodOrderStatus);
        QFETCH(QString, status);
        QFETCH(bool, isAlert);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(QString, summary);
        QFETCH(bool, canValidate);

        const SelvaneOrder order = withStatus(foodOrderStatus, status);
        // As the shell does: a validator exactly for orders waiting for validation.
        Shown shown(order, isAlert,
                    order.isPendingValidation() ? scriptedValidator([] {}) : OrderValidator());
        QCOMPARE(shown.title(), title);
        QCOMPARE(shown.find<IconBadge>(u"headerIcon"_s)->icon(), icon);
        QCOMPARE(shown.find<QLabel>(u"summaryTitle"_s)->text(), summary);
        // The same in every row, since withStatus() changes only the two statuses of the fixture's
        // order.
        QCOMPARE(shown.find<QLabel>(u"subtitle"_s)->text(), u"#QN-10482 · 7 mars 2025, 13:41"_s);
        // An order that cannot be validated has no button and no selector at all; they are not
        // merely hidden or disabled.
        QCOMPARE(shown.validateButton() != nullptr, canValidate);
        QCOMPARE(shown.selector() != nullptr, canValidate);
        if (canValidate) {
            QCOMPARE(shown.selector()->currentText(), u"30 minutes"_s);
            // The text in the selector and the minutes to be sent are checked separately, as they
            // could drift apart. 30 is the time proposed before any choice.
            QCOMPARE(shown.dialog->preparationMinutes(), 30);
            QCOMPARE(shown.validateButton()->text(), u"Valider la commande"_s);
        }
        QCOMPARE(shown.dialog->accessibleName(), u"Détail de la commande QN-10482"_s);
    }

    void preparationChoices()
    {
        Shown shown(fixtures::pendingOrder(), true, scriptedValidator([] {}));
        QStringList items;
        for (int i = 0; i < shown.selector()->count(); ++i)
            items << shown.selector()->itemText(i);
        QCOMPARE(items, (QStringList{u"10 minutes"_s, u"15 minutes"_s, u"20 minutes"_s, u"30 minutes"_s,
                                     u"45 minutes"_s, u"60 minutes"_s, u"90 minutes"_s}));
        shown.choose(45);
        QCOMPARE(shown.dialog->preparationMinutes(), 45);
    }

    // Scrolling the dialog with the wheel over the closed selector leaves the time the merchant chose: the
    // selector lets the wheel go on to the dialog's scrolling area (a real wheel event then scrolls it).
    void wheelOverTheClosedSelectorChangesNothing_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("without focus") << false;
        QTest::newRow("with focus") << true;
    }
    void wheelOverTheClosedSelectorChangesNothing()
    {
        QFETCH(bool, focused);
        Shown shown(fixtures::pendingOrder(), true, scriptedValidator([] {}));
        QVERIFY(QTest::qWaitForWindowExposed(shown.dialog.get()));
        QComboBox *selector = shown.selector();
        // Both cases are needed: a selector that refused the wheel only while unfocused would pass
        // the first row and fail the second.
        if (focused) {
            selector->setFocus();
            QTRY_VERIFY(selector->hasFocus());
        }
        // One notch is 120 units of angle, so -3 sends -360. The moves do not cancel out: a
        // selector that followed them would not end on 30 minutes again.
        for (const int notches : {-1, -1, 1, -3}) {
            const QPointF centre = QRectF(selector->rect()).center();
            QWheelEvent wheel(centre, selector->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(selector, &wheel);
            // Qt offers a real wheel event to the parent only if the widget under the pointer
            // ignored it, so the flag left on the event tells whether the dialog could scroll.
            QVERIFY2(!wheel.isAccepted(), "the selector kept the wheel from the dialog's scrolling");
        }
        QCOMPARE(selector->currentText(), u"30 minutes"_s);
        QCOMPARE(shown.dialog->preparationMinutes(), 30);
    }

    void summary_data()
    {
        QTest::addColumn<QString>("foodOrderStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isAlert");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QString>("icon");

        // The delivery status is empty here: the pending validation alone is enough to ask for
        // action.
        QTest::newRow("alert")
            << u"pending_validation"_s << u""_s << true << u"Action requise"_s
            << u"Choisissez le temps de préparation puis validez. La sonnerie continue jusqu’à la "
               "validation ou la fermeture de cette alerte."_s
            << QRgb(0xFFF46A0A) << QRgb(0xFFFFF2E8) << u"notifications_active"_s;
        // Same title, colours and icon as the alert, but without the sentence about the ringtone,
        // as nothing rings for an order opened from the list.
        QTest::newRow("pending") << u"pending_validation"_s << u"assigned"_s << false << u"Action requise"_s
                                 << u"Choisissez le temps de préparation puis validez cette commande."_s
                                 << QRgb(0xFFF46A0A) << QRgb(0xFFFFF2E8) << u"notifications_active"_s;
        // Being an alert changes the text only while the order waits for validation; once it is
        // being prepared, the flag makes no difference.
        QTest::newRow("in progress, even as an alert")
            << u"preparing"_s << u"assigned"_s << true << u"Préparation en cours"_s
            << u"La commande a été validée et est en cours de préparation."_s << QRgb(0xFF082F63)
            << QRgb(0xFFEAF3FF) << u"timelapse"_s;
        QTest::newRow("delivered") << u"ready"_s << u"delivered"_s << false << u"Commande livrée"_s
                                   << u"Cette commande a été remise au client."_s << QRgb(0xFF17734B)
                                   << QRgb(0xFFEAF8F1) << u"task_alt"_s;
        // Three delivery statuses share one presentation, so each gets its own row, named after
        // the status.
        for (const QString &status : {u"cancelled"_s, u"failed"_s, u"refunded"_s})
            QTest::newRow(qPrintable(status))
                << u"ready"_s << status << false << u"Commande annulée"_s
                << u"Aucune action de validation n’est disponible pour cette commande."_s << QRgb(0xFFC53B32)
                << QRgb(0xFFFFEEEC) << u"cancel"_s;
        QTest::newRow("other") << u"ready"_s << u"on_the_way"_s << false << u"État de la commande"_s
                               << u"Consultez le statut actuel de cette commande."_s << QRgb(0xFF5E6D84)
                               << QRgb(0xFFF8FAFD) << u"info"_s;
        // Statuses are compared with their exact case: "Delivered" is not "delivered" and falls
        // back to the neutral text, like any status without a presentation of its own.
        QTest::newRow("capitalised status")
            << u"ready"_s << u"Delivered"_s << false << u"État de la commande"_s
            << u"Consultez le statut actuel de cette commande."_s << QRgb(0xFF5E6D84) << QRgb(0xFFF8FAFD)
            << u"info"_s;
    }

    void summary()
    {
        QFETCH(QString, foodOrderStatus);
        QFETCH(QString, status);
        QFETCH(bool, isAlert);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QRgb, colour);
        QFETCH(QRgb, background);
        QFETCH(QString, icon);

        // The content is checked field by field without a widget. The widget built further down
        // from the same order only has to carry a badge and the title as its accessible name.
        const OrderStatusSummary::Content content =
            OrderStatusSummary::contentFor(withStatus(foodOrderStatus, status), isAlert);
        QCOMPARE(content.title, title);
        QCOMPARE(content.text, text);
        // rgba() keeps the alpha, so a translucent colour would not pass for the opaque one
        // expected; rgb() would hide the difference.
        QCOMPARE(content.colour.rgba(), colour);
        QCOMPARE(content.background.rgba(), background);
        QCOMPARE(content.icon, icon);

        const OrderStatusSummary widget(withStatus(foodOrderStatus, status), isAlert);
        QVERIFY(widget.findChild<StatusBadge *>());
        QCOMPARE(widget.accessibleName(), title);
    }

    void informationLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("phoneLine"); // empty: no line
        QTest::addColumn<QString>("paymentLine");

        // The spaces around " Wave " are dropped and "PAID" is recognised whatever its case.
        QTest::newRow("named") << u"Aminata Diallo"_s << u"+225 07 48 21 93 10"_s << u" Wave "_s << u"PAID"_s
                               << u"Aminata Diallo"_s << u"+225 07 48 21 93 10"_s << u"Wave · payé"_s;
        // Without a name the phone number stands in as the client and still has its own line. An
        // empty payment status leaves the method alone, without the separating dot.
        QTest::newRow("no name") << QString() << u"+225 07 48 21 93 10"_s << u"orange-money"_s << QString()
                                 << u"+225 07 48 21 93 10"_s << u"+225 07 48 21 93 10"_s << u"Orange Money"_s;
        // Client and payment method say that they are unknown, but a missing phone number removes
        // its whole line.
        QTest::newRow("nothing") << QString() << QString() << QString() << u"cash_pending"_s
                                 << u"Non renseigné"_s << QString() << u"Non renseigné · en attente"_s;
        // Values the dialog has no wording for are shown as received, in lower case: "Carte" and
        // "Authorized" give "carte · authorized".
        QTest::newRow("unknown payment") << u"Koffi"_s << QString() << u"Carte"_s << u"Authorized"_s
                                         << u"Koffi"_s << QString() << u"carte · authorized"_s;
    }

    void informationLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, method);
        QFETCH(QString, payment);
        QFETCH(QString, client);
        QFETCH(QString, phoneLine);
        QFETCH(QString, paymentLine);

        SelvaneOrder order = fixtures::pendingOrder();
        order.customerName = name;
        order.customerPhone = phone;
        order.paymentMethod = method;
        order.paymentStatus = payment;
        // Different from the order's 12 500, so that the two amount lines cannot be mixed up
        // unnoticed.
        order.netAmount = 11000;
        Shown shown(order, false, {});
        QCOMPARE(shown.line(u"Établissement"_s), u"Chez Tantie Awa · Plateau"_s);
        QCOMPARE(shown.line(u"Client"_s), client);
        // Checks the widget before its value, because line() gives the same empty string for a
        // missing line as for an empty one.
        QCOMPARE(shown.find<OrderDetailLine>(u"Téléphone"_s) != nullptr, !phoneLine.isEmpty());
        QCOMPARE(shown.line(u"Téléphone"_s), phoneLine);
        QCOMPARE(shown.line(u"Montant"_s), u"12 500 F CFA"_s);
        QCOMPARE(shown.line(u"Montant net"_s), u"11 000 F CFA"_s);
        QCOMPARE(shown.line(u"Paiement"_s), paymentLine);
    }

    // The whole road against a real HTTP server: 45 minutes, one request, the exact body, then closing.
    void validatesWithTheChosenTime()
    {
        ScriptedHttpServer server;
        QVERIFY(server.isListening());
        ScriptedHttpReply reply = ScriptedHttpReply::json(200, successEnvelope());
        // Holds the answer back long enough for the checks on the submitting state below, which
        // all run before it can arrive.
        reply.delay = 150ms;
        server.enqueue(reply);

        PortalRequests requests(server.baseUrl(), u"token-abc"_s);
        Shown shown(fixtures::pendingOrder(), true, orderValidator(requests.state, fixtures::pendingOrder()));
        // Both signals write to one list, which keeps their order; two signal spies would give
        // only their counts. The overlay has to be asked to close before the shell hears of the
        // validation.
        QStringList events;
        connect(shown.dialog.get(), &OrderDetailsDialog::closeRequested, this,
                [&events] { events << u"close"_s; });
        connect(shown.dialog.get(), &OrderDetailsDialog::validated, this,
                [&events] { events << u"validated"_s; });

        shown.choose(45);
        QTest::mouseClick(shown.validateButton(), Qt::LeftButton);
        shown.dialog->validateOrder(); // a second press while submitting sends nothing

        // Submitting: nothing can be changed or closed.
        QVERIFY(shown.dialog->isSubmitting());
        QVERIFY(shown.validateButton()->isBusy());
        QVERIFY(!shown.validateButton()->isEnabled());
        QVERIFY(!shown.selector()->isEnabled());
        QVERIFY(!shown.find<QToolButton>(u"closeIcon"_s)->isEnabled());
        QVERIFY(!shown.find<ActionButton>(u"closeButton"_s)->isEnabled());
        QTest::keyClick(shown.dialog.get(), Qt::Key_Escape);
        // Neither the disabled controls nor Escape got through: nothing has been announced while
        // the answer is pending.
        QVERIFY(events.isEmpty());

        QTRY_COMPARE(events, (QStringList{u"close"_s, u"validated"_s}));
        // A single request in spite of the second validateOrder() above.
        QCOMPARE(server.requests().size(), 1);
        const RecordedHttpRequest &request = server.requests().first();
        QCOMPARE(request.target, QByteArray("/index.php?e=client_validate_food_order"));
        // Compared byte for byte, so the order of the keys and the absence of spaces count too. 45
        // is the time chosen, not the 30 proposed at first.
        QCOMPARE(request.body,
                 QByteArray(R"({"selvane_id":12,"delivery_id":10482,"preparation_minutes":45})"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer token-abc"));
        QVERIFY(shown.dialog->isSubmitting()); // until the dialog is gone
    }

    void refusalStaysInTheDialog()
    {
        ScriptedHttpServer server;
        // Answers are served in the order they were queued: this refusal goes to the first press,
        // the success below to the second.
        server.enqueue(ScriptedHttpReply::json(
            422,
            R"({"success":false,"message":"Cette commande a déjà été prise en charge.","reason":"already_validated"})"));
        server.enqueue(ScriptedHttpReply::json(200, successEnvelope()));

        PortalRequests requests(server.baseUrl());
        Shown shown(fixtures::pendingOrder(), true, orderValidator(requests.state, fixtures::pendingOrder()));
        QSignalSpy closing(shown.dialog.get(), &OrderDetailsDialog::closeRequested);
        shown.choose(60);
        shown.validateButton()->click();

        // A refusal sends no closeRequested, so the end of submitting is what the test waits for.
        QTRY_VERIFY(!shown.dialog->isSubmitting());
        QCOMPARE(closing.count(), 0);
        QCOMPARE(shown.dialog->errorMessage(), u"Cette commande a déjà été prise en charge."_s);
        QVERIFY(shown.error()->isVisible());
        QCOMPARE(shown.error()->text(), u"Cette commande a déjà été prise en charge."_s);
        QVERIFY(shown.validateButton()->isEnabled());
        QVERIFY(shown.selector()->isEnabled());
        QVERIFY(shown.find<QToolButton>(u"closeIcon"_s)->isEnabled());
        // The refusal must not put the selector back to 30 minutes: the merchant retries with the
        // time already chosen.
        QCOMPARE(shown.selector()->currentText(), u"60 minutes"_s);

        // Trying again clears the message and succeeds.
        shown.validateButton()->click();
        // No wait: the old message has to go as soon as the button is pressed, before the second
        // answer is in.
        QVERIFY(!shown.error()->isVisible());
        QTRY_COMPARE(closing.count(), 1);
        QCOMPARE(server.requests().size(), 2);
        // The retry sent the 60 minutes chosen before the refusal, without a new choice.
        QVERIFY(server.requests().at(1).body.endsWith(R"("preparation_minutes":60})"));
    }

    void otherFailuresHaveAFixedText_data()
    {
        QTest::addColumn<bool>("apiFailure");
        QTest::addColumn<QString>("message");
        QTest::newRow("backend") << true << u"Connexion impossible. Vérifiez votre accès Internet."_s;
        QTest::newRow("anything else") << false << u"La validation a échoué. Réessayez."_s;
    }

    void otherFailuresHaveAFixedText()
    {
        QFETCH(bool, apiFailure);
        QFETCH(QString, message);
        Shown shown(fixtures::pendingOrder(), false, scriptedValidator([apiFailure] {
                        if (apiFailure)
                            throw SelvaneApiException::connectionFailed();
                        // The text of an unexpected exception must not reach the merchant: the row
                        // expects the general sentence, not "socket gone".
                        throw std::runtime_error("socket gone");
                    }));
        shown.validateButton()->click();
        QTRY_COMPARE(shown.dialog->errorMessage(), message);
        QVERIFY(!shown.dialog->isSubmitting());
    }

    void unreachableServer()
    {
        PortalRequests requests(ScriptedHttpServer::refusingBaseUrl());
        Shown shown(fixtures::pendingOrder(), true, orderValidator(requests.state, fixtures::pendingOrder()));
        shown.validateButton()->click();
        QTRY_VERIFY(!shown.dialog->isSubmitting());
        // Only the presence of a message is checked here; its wording for a failed connection is
        // compared in otherFailuresHaveAFixedText().
        QVERIFY(!shown.dialog->errorMessage().isEmpty());
        QVERIFY(shown.error()->isVisible());
    }

    void closingControls()
    {
        Shown shown(fixtures::pendingOrder(), true, scriptedValidator([] {}));
        // Nothing acts on this signal here. The dialog only asks to be closed and stays alive, so
        // the test can go on pressing its controls.
        QSignalSpy closing(shown.dialog.get(), &OrderDetailsDialog::closeRequested);
        QSignalSpy validated(shown.dialog.get(), &OrderDetailsDialog::validated);
        shown.find<ActionButton>(u"closeButton"_s)->click();
        QCOMPARE(closing.count(), 1);
        shown.find<QToolButton>(u"closeIcon"_s)->click();
        QCOMPARE(closing.count(), 1); // asked once
        shown.dialog->validateOrder();
        QVERIFY(!shown.dialog->isSubmitting()); // a closed dialog does not validate
        QCOMPARE(validated.count(), 0);

        // The first dialog has already asked to close through its button and will not ask again,
        // so the icon's own effect needs a fresh dialog.
        Shown other(fixtures::pendingOrder(), true, {});
        QSignalSpy otherClosing(other.dialog.get(), &OrderDetailsDialog::closeRequested);
        QCOMPARE(other.find<QToolButton>(u"closeIcon"_s)->toolTip(), u"Fermer"_s);
        other.find<QToolButton>(u"closeIcon"_s)->click();
        QCOMPARE(otherClosing.count(), 1);
    }

    // A dialog removed while its validation runs ignores the answer.
    void lateAnswerIsIgnored()
    {
        ScriptedHttpServer server;
        ScriptedHttpReply reply = ScriptedHttpReply::json(200, successEnvelope());
        reply.delay = 100ms;
        server.enqueue(reply);
        bool validated = false;
        PortalRequests requests(server.baseUrl());
        {
            Shown shown(fixtures::pendingOrder(), true,
                        orderValidator(requests.state, fixtures::pendingOrder()));
            connect(shown.dialog.get(), &OrderDetailsDialog::validated, this,
                    [&validated] { validated = true; });
            shown.validateButton()->click();
            // The request must have reached the server before the scope ends; otherwise the dialog
            // would go before anything was sent and no answer could come late.
            QTRY_COMPARE(server.requests().size(), 1);
        }
        // Longer than the 100 ms the answer is held back, so it arrives while the test still runs
        // and the dialog is already gone.
        QTest::qWait(300);
        QVERIFY(!validated);
    }

    // In a window: a modal overlay that only the dialog closes.
    void presentedInTheWindow()
    {
        QWidget window;
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ScriptedHttpServer server;
        ScriptedHttpReply reply = ScriptedHttpReply::json(200, successEnvelope());
        reply.delay = 100ms;
        server.enqueue(reply);
        PortalRequests requests(server.baseUrl());
        OrderDetailsDialog *dialog =
            OrderDetailsDialog::present(&window, fixtures::pendingOrder(), true,
                                        orderValidator(requests.state, fixtures::pendingOrder()));
        // The overlay deletes itself after closing, and this pointer then turns null, which the
        // last check waits for. `dialog` is a plain pointer and must not be used after that.
        QPointer<OverlayDialog> overlay = OverlayDialog::of(dialog);
        QVERIFY(overlay->isVisible());
        // Centred, as wide as allowed and tall enough for its content, within 20 of the window's edges.
        const QRect box = overlay->frame()->geometry();
        QCOMPARE(box.width(), OrderDetailsDialog::kMaxWidth);
        // The upper limit is 680: the window's 720 less a margin of 20 above and below.
        QVERIFY2(box.height() >= 600 && box.height() <= 720 - 40, qPrintable(QString::number(box.height())));
        QCOMPARE(box.center().x(), window.rect().center().x());
        QVERIFY(!dialog->visibleRegion().isEmpty());
        // Read from the frame, as that is the widget assistive tools meet as the dialog; its name
        // has to be the one of the content.
        QCOMPARE(QAccessible::queryAccessibleInterface(overlay->frame())->text(QAccessible::Name),
                 u"Détail de la commande QN-10482"_s);

        // A click on the barrier does nothing.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        // The point (5, 5) lies outside the frame, which keeps 20 from the edges, so the click did
        // land on the barrier.
        QVERIFY(!overlay->isClosed());

        // The spies keep their counts after the objects they watch are deleted, so they can still
        // be read once the overlay has closed.
        QSignalSpy validated(dialog, &OrderDetailsDialog::validated);
        QSignalSpy closed(overlay.data(), &OverlayDialog::closed);
        dialog->findChild<ActionButton *>(u"validateButton"_s)->click();
        QTest::keyClick(dialog, Qt::Key_Escape); // not while submitting
        QVERIFY(!overlay->isClosed());
        QTRY_COMPARE(closed.count(), 1);
        // Compared without waiting: the validation has to be announced by the time the overlay is
        // seen closed.
        QCOMPARE(validated.count(), 1);
        QTRY_VERIFY(!overlay); // removed from the window
    }

    // The alert's header and actions are whole in the dialog and the window at every size the window may
    // take, as drawn (not as the layout would wish), also with a refusal's message above the button; the
    // details between them scroll, down to the last line. The row at 150 % runs in the copy of this test
    // started with that scale.
    void actionsStayInView_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<bool>("refused");
        struct Case
        {
            QSize size;
            qreal scale;
        };
        // The scale is fixed for the whole process, so a run can only cover the rows made for its
        // own scale.
        const qreal running = qApp->devicePixelRatio();
        for (const Case &screen : {Case{{1280, 720}, 1}, Case{{900, 700}, 1}, Case{{800, 560}, 1},
                                   Case{{933, 600}, 1.5}}) {
            // At scale 1 this keeps three sizes, hence six rows with and without a refusal; at 1.5
            // it keeps only 933x600, hence two.
            if (!qFuzzyCompare(screen.scale, running))
                continue;
            for (const bool refused : {false, true})
                QTest::addRow("%dx%d at %d %%%s", screen.size.width(), screen.size.height(),
                              int(screen.scale * 100), refused ? ", refused" : "")
                    << screen.size << refused;
        }
    }

    void actionsStayInView()
    {
        QFETCH(QSize, windowSize);
        QFETCH(bool, refused);
        QWidget window;
        window.resize(windowSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OrderDetailsDialog *dialog = OrderDetailsDialog::present(
            &window, fixtures::pendingOrder(), true, scriptedValidator([refused] {
                // A long text on purpose: it wraps and takes room from the scrolling details, the
                // hardest case for the controls that must stay in view.
                if (refused)
                    throw SelvaneApiException(u"Cette commande a déjà été prise en charge par un autre "
                                              "membre de l’équipe. Actualisez la liste des commandes."_s,
                                              422, u"already_validated"_s);
            }));
        if (refused) {
            dialog->validateOrder();
            QTRY_VERIFY(dialog->findChild<QLabel *>(u"errorMessage"_s)->isVisible());
        }
        QTest::qWait(50); // the overlay lays itself out again when the content asks
        const QWidget *frame = OverlayDialog::of(dialog)->frame();
        // At 800x560 this leaves the frame at most 760x520.
        QVERIFY(window.rect().adjusted(20, 20, -20, -20).contains(frame->geometry()));
        // The row's name, such as "800x560 at 100 %, refused", tells the checks of one size from
        // those of another.
        const QString picture = QString::fromUtf8(QTest::currentDataTag());
        expectShownWhole(&window, picture,
                         QList<const QWidget *>{frame, dialog->findChild<QLabel *>(u"title"_s),
                          dialog->findChild<QToolButton *>(u"closeIcon"_s),
                          dialog->findChild<QComboBox *>(u"preparationSelector"_s),
                          dialog->findChild<ActionButton *>(u"validateButton"_s), dialog->ticketButton(),
                          dialog->findChild<ActionButton *>(u"closeButton"_s)});
        if (refused)
            expectShownWhole(&window, picture, QList<const QWidget *>{dialog->findChild<QLabel *>(u"errorMessage"_s)});

        // The body scrolls to its last line, the actions still in view.
        auto *scroll = dialog->findChild<QScrollArea *>(u"bodyScroll"_s);
        auto *lastLine = dialog->findChild<OrderDetailLine *>(u"Paiement"_s);
        // Margins of 0 scroll no further than needed to bring the line into view. The buttons are
        // then checked again, because they must not move with the body.
        scroll->ensureWidgetVisible(lastLine, 0, 0);
        expectShownWhole(&window, picture,
                         QList<const QWidget *>{lastLine, dialog->findChild<ActionButton *>(u"validateButton"_s),
                          dialog->findChild<ActionButton *>(u"closeButton"_s)});
    }

    // Escape closes a details dialog opened from a list, never a ringing alert, wherever the focus is
    // inside it.
    void escapeClosesOnlyWhatDoesNotRing_data()
    {
        QTest::addColumn<bool>("isAlert");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("closes");

        // Whether Escape closes depends only on the alert flag. The focus varies because the key
        // goes first to the focused widget, and a selector or a button could treat it differently
        // from the dialog.
        QTest::newRow("alert, selector") << true << u"preparationSelector"_s << false;
        QTest::newRow("alert, validate") << true << u"validateButton"_s << false;
        QTest::newRow("alert, Fermer") << true << u"closeButton"_s << false;
        // An empty name stands for the dialog itself.
        QTest::newRow("alert, dialog") << true << QString() << false;
        QTest::newRow("details, selector") << false << u"preparationSelector"_s << true;
        QTest::newRow("details, Fermer") << false << u"closeButton"_s << true;
    }

    void escapeClosesOnlyWhatDoesNotRing()
    {
        QFETCH(bool, isAlert);
        QFETCH(QString, focused);
        QFETCH(bool, closes);

        QWidget window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        OrderDetailsDialog *dialog =
            OrderDetailsDialog::present(&window, fixtures::pendingOrder(), isAlert, scriptedValidator([] {}));
        QSignalSpy closing(dialog, &OrderDetailsDialog::closeRequested);
        QPointer<OverlayDialog> overlay = OverlayDialog::of(dialog);
        QWidget *target = focused.isEmpty() ? dialog : dialog->findChild<QWidget *>(focused);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(closing.count(), closes ? 1 : 0);
        // The overlay is marked closed at once but deleted later from the event loop, so it can
        // still be asked here without waiting.
        QCOMPARE(overlay->isClosed(), closes);
        // The remaining rows are the alerts: ignoring Escape must not leave them without a way
        // out.
        if (closes)
            return;
        // The dialog's own controls still close it.
        QTest::mouseClick(dialog->findChild<ActionButton *>(u"closeButton"_s), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
        QVERIFY(overlay->isClosed());
    }

    void escapeClosesWhenIdle()
    {
        QWidget window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No validator is passed, as for any order that is not waiting for validation. Escape has
        // to work for such a dialog too, not only for one that could validate.
        OrderDetailsDialog *dialog =
            OrderDetailsDialog::present(&window, withStatus(u"ready"_s, u"delivered"_s), false);
        QPointer<OverlayDialog> overlay = OverlayDialog::of(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(overlay->isClosed());
    }
};

// Widgets need a QApplication, which this macro creates before any test runs, so qApp can already
// be asked for its scale when the rows are built.
QTEST_MAIN(TestOrderDetailsDialog)
#include "tst_order_details_dialog.moc"
