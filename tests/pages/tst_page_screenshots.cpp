/*
 * Puts the dashboard, the order list and an order dialog into a portal frame at two window sizes,
 * and saves a picture of each once its window is exposed. The pictures are compared with nothing
 * here; what is asserted about the layout is which form the order list takes at each width. Both
 * tests keep a pointer to the list they hand to the page, so that they can ask it for its form
 * afterwards.
 */
#include "support/page_fixtures.h"
#include "support/portal_frame.h"

#include "pages/dashboard/dashboard_page.h"
#include "pages/order_list/adaptive_order_list.h"
#include "pages/order_list/orders_panel.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/shell/order_details_dialog.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// PNG images of the pages with believable data, for a person to look at (under the build folder).
class TestPageScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void pages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
    }

    void pages()
    {
        QFETCH(QSize, size);
        // Keeps the pictures of one size from overwriting those of the other.
        const QString suffix = pictureSuffix(size);

        auto dashboard =
            framedPage(new DashboardPage(fixtures::dashboard()), PortalState::Page::Dashboard, size);
        QVERIFY(QTest::qWaitForWindowExposed(dashboard.get()));
        saveFramed(dashboard.get(), u"dashboard"_s + suffix);

        auto *list = buildOrdersTable(fixtures::orderPage(), 10);
        // The page gets its list from a builder function; this one returns the list made above,
        // whatever parent it is given. A second call would return the same widget, so one list
        // serves one page.
        auto orders = framedPage(new OrdersPage(u"all"_s, [list](QWidget *) { return list; }),
                                 PortalState::Page::Orders, size);
        QVERIFY(QTest::qWaitForWindowExposed(orders.get()));
        // Asked after the window is exposed, when the list has its real width. The file name
        // follows the form shown: "orders_table" at 1280 pixels, "orders_tiles" at 900.
        const bool table = list->panel()->orderList()->showsTable();
        saveFramed(orders.get(), (table ? u"orders_table"_s : u"orders_tiles"_s) + suffix);

        auto alert = framedPage(new DashboardPage(fixtures::dashboard()), PortalState::Page::Dashboard, size);
        QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        // The dialog needs a validation function, but the picture never triggers it: this
        // coroutine ends at once and sends nothing.
        const OrderDetailsDialog *dialog = OrderDetailsDialog::present(
            alert.get(), fixtures::pendingOrder(), true, [](int) -> QCoro::Task<void> { co_return; });
        saveFramed(alert.get(), u"alert_dialog"_s + suffix, {OverlayDialog::of(dialog)->frame()});
    }

    // Both list forms at both sizes: the narrow window shows tiles, the wide one the table.
    void ordersListForms()
    {
        for (const QSize size : {QSize(1280, 720), QSize(900, 700)}) {
            auto *list = buildOrdersTable(fixtures::orderPage(), 10);
            auto orders = framedPage(new OrdersPage(u"in_progress"_s, [list](QWidget *) { return list; }),
                                     PortalState::Page::Orders, size);
            QVERIFY(QTest::qWaitForWindowExposed(orders.get()));
            // The expected value is true for 1280 and false for 900, so both directions of the
            // switch are checked.
            QCOMPARE(list->panel()->orderList()->showsTable(), size.width() == 1280);
        }
    }
};

QTEST_MAIN(TestPageScreenshots)
#include "tst_page_screenshots.moc"
