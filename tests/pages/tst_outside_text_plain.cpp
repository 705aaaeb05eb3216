/*
 * Builds pages, a dialog and single widgets around a string that holds HTML tags, then checks that
 * the labels showing it use the plain-text format and give the same characters as their accessible
 * name. A table of factories covers text handed over at construction; two further tests cover text
 * that comes later, from an HTTP reply and from a setter. Each test shows its widget, waits until
 * it is exposed and passes the root to one shared check. That check searches the widget tree
 * itself, so the tests need not know how a page lays out its labels.
 */
#include "support/page_fixtures.h"
#include "support/portal_requests.h"
#include "support/scripted_http_server.h"

#include "data/selvane_api.h"
#include "pages/dashboard/dashboard_page.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/order_validator.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/elided_label.h"
#include "widgets/inline_empty.h"
#include "widgets/state_message_panel.h"
#include "widgets/text_field.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A name or a message holding markup: shown as written, brackets included, never as bold text, and
// read out the same by assistive technologies.
const QString kMarkup = u"<b>Awa</b>"_s;

using WidgetFactory = std::function<QWidget *()>;

// The labels of `root` whose text holds `text`.
QList<QLabel *> labelsShowing(QWidget *root, const QString &text)
{
    QList<QLabel *> found;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text().contains(text))
            found.append(label);
    }
    // findChildren returns descendants and leaves out `root`, so a root that is itself a label has
    // to be tested apart.
    if (auto *label = qobject_cast<QLabel *>(root); label && label->text().contains(text))
        found.append(label);
    return found;
}

QString accessibleName(QWidget *widget)
{
    // The interface belongs to Qt's cache and must not be deleted here. A widget without one gives
    // an empty name, which then fails the caller's contains() check instead of crashing.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void verifyShownAsPlainText(QWidget *root, const QString &text)
{
    const QList<QLabel *> labels = labelsShowing(root, text);
    // With no label found the loop below would check nothing and the test would pass, so an empty
    // list is a failure.
    QVERIFY2(!labels.isEmpty(), qPrintable(u"no label shows "_s + text));
    for (QLabel *label : labels) {
        // The text alone proves nothing: under QLabel's default Qt::AutoText, text() still returns
        // the tags while the screen shows bold. The format is what decides.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY2(accessibleName(label).contains(text), qPrintable(accessibleName(label)));
    }
}

} // namespace

// Lets the factory travel through a test table column as a QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(WidgetFactory)

class TestOutsideTextPlain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Accessibility is normally switched on when an assistive tool connects; here it is forced on
    // for the run.
    void initTestCase() { QAccessible::setActive(true); }

    void backendTextShownAsWritten_data()
    {
        // The column holds factories, not widgets, because the rows are all filled in before the
        // first one runs. Each widget is then built, shown and destroyed within its own row.
        QTest::addColumn<WidgetFactory>("build");

        QTest::newRow("dashboard greeting") << WidgetFactory([] {
            SelvaneDashboard dashboard;
            dashboard.profile.name = kMarkup;
            return new DashboardPage(dashboard);
        });
        QTest::newRow("order details: customer") << WidgetFactory([] {
            SelvaneOrder order = fixtures::pendingOrder();
            order.customerName = kMarkup;
            return new OrderDetailsDialog(order, false);
        });
        QTest::newRow("order details: establishment") << WidgetFactory([] {
            SelvaneOrder order = fixtures::pendingOrder();
            order.selvaneName = kMarkup;
            return new OrderDetailsDialog(order, false);
        });
        QTest::newRow("page error state") << WidgetFactory([] { return new ErrorState(kMarkup); });
        QTest::newRow("inline empty state")
            << WidgetFactory([] { return new InlineEmpty(u"inbox"_s, kMarkup, kMarkup); });
        QTest::newRow("elided label (cards, top bar)")
            << WidgetFactory([] { return new ElidedLabel(kMarkup, AppTheme::bodyMedium()); });
    }
    void backendTextShownAsWritten()
    {
        QFETCH(WidgetFactory, build);
        // QVERIFY returns from the function on failure, so the owner is a smart pointer and the
        // widget is destroyed on that path too.
        std::unique_ptr<QWidget> widget(build());
        widget->resize(900, 700);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        verifyShownAsPlainText(widget.get(), kMarkup);
    }

    // The backend's message for a refused validation is shown in the dialog as sent.
    void validationFailureShownAsWritten()
    {
        ScriptedHttpServer server;
        server.enqueue(
            ScriptedHttpReply::json(422, R"({"success":false,"message":"<b>Awa</b> a déjà validé."})"));
        const SelvaneOrder order = fixtures::pendingOrder();
        PortalRequests requests(server.baseUrl());
        // Declared after the server and the requests its validator uses, so the dialog is
        // destroyed before them.
        auto dialog =
            std::make_unique<OrderDetailsDialog>(order, true, orderValidator(requests.state, order));
        dialog->resize(600, 700);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        auto *validate = dialog->findChild<ActionButton *>(u"validateButton"_s);
        QVERIFY(validate);
        validate->click();
        auto *error = dialog->findChild<QLabel *>(u"errorMessage"_s);
        QVERIFY(error);
        // The click only starts the request. The reply needs the event loop, which QTRY_COMPARE
        // keeps running until the text matches or its time is up.
        QTRY_COMPARE(error->text(), u"<b>Awa</b> a déjà validé."_s);
        verifyShownAsPlainText(dialog.get(), kMarkup);
    }

    void fieldErrorShownAsWritten()
    {
        TextField field;
        field.setErrorText(kMarkup);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        verifyShownAsPlainText(&field, kMarkup);
    }
};

QTEST_MAIN(TestOutsideTextPlain)
#include "tst_outside_text_plain.moc"
