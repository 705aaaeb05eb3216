#include "page_fixtures.h"
#include "support/test_paths.h"

#include "pages/dashboard/dashboard_page.h"
#include "pages/orders/adaptive_order_list.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_panel.h"
#include "pages/orders/orders_table_builder.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/top_bar.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The portal's frame around one page, as the signed-in merchant sees it: the sidebar (expanded from
// 1080 wide), the top bar (compact below 820) and the page below it.
std::unique_ptr<QWidget> framed(QWidget *page, int pageIndex, QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppColors::kPageBackground);
    window->setPalette(palette);

    SelvaneProfile profile;
    profile.name = u"Awa Koné"_s;
    profile.phone = u"+225 07 00 11 22 33"_s;
    auto *row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new Sidebar(size.width() >= 1080, portalNavItems(), pageIndex));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new TopBar(size.width() < 820, profile));
    column->addWidget(page, 1);
    row->addLayout(column, 1);

    window->resize(size);
    window->show();
    return window;
}

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400); // the sidebar's and the dialog's own animations settle
    const QString path = testOutputPath(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}

} // namespace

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
        const QString suffix = u"_%1x%2.png"_s.arg(size.width()).arg(size.height());

        auto dashboard = framed(new DashboardPage(fixtures::dashboard()), 0, size);
        QVERIFY(QTest::qWaitForWindowExposed(dashboard.get()));
        save(dashboard.get(), u"dashboard"_s + suffix);

        auto *list = buildOrdersTable(fixtures::orderPage(), 10);
        auto orders = framed(new OrdersPage(u"all"_s, [list](QWidget *) { return list; }), 1, size);
        QVERIFY(QTest::qWaitForWindowExposed(orders.get()));
        const bool table = list->panel()->orderList()->showsTable();
        save(orders.get(), (table ? u"orders_table"_s : u"orders_tiles"_s) + suffix);

        auto alert = framed(new DashboardPage(fixtures::dashboard()), 0, size);
        QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        OrderDetailsDialog::present(alert.get(), fixtures::pendingOrder(), true,
                                    [](int) -> QCoro::Task<void> { co_return; });
        save(alert.get(), u"alert_dialog"_s + suffix);
    }

    // Both list forms at both sizes: the narrow window shows tiles, the wide one the table.
    void ordersListForms()
    {
        for (const QSize size : {QSize(1280, 720), QSize(900, 700)}) {
            auto *list = buildOrdersTable(fixtures::orderPage(), 10);
            auto orders =
                framed(new OrdersPage(u"in_progress"_s, [list](QWidget *) { return list; }), 1, size);
            QVERIFY(QTest::qWaitForWindowExposed(orders.get()));
            QCOMPARE(list->panel()->orderList()->showsTable(), size.width() == 1280);
        }
    }
};

QTEST_MAIN(TestPageScreenshots)
#include "tst_page_screenshots.moc"
