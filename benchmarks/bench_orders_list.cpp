// The orders page rebuilt from a newly loaded page of orders, as the shell does after a page-size change or a
// reload: the previous page goes, the new one is built, laid out and drawn once. Prints the CPU time of the
// whole turn (median and worst) for 10 and 50 rows, as a table (wide) and as tiles (narrow); one frame is
// 16 ms. Run: SELVANE_BENCH_ITERATIONS=N QT_QPA_PLATFORM=offscreen ./benchmarks/bench_orders_list
// On a busy machine the CPU time swells too; instructions do not: run one row under
// valgrind --tool=callgrind with N and with N + 20 turns, and divide the difference of the totals by 20.

#include "data/pending_result.h"
#include "data/selvane_orders.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_table_scroll.h"
#include "theme/app_theme.h"
#include "widgets/async_page.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <ctime>

using nlohmann::ordered_json;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A page of orders shaped like the backend's, with every status and some long names.
SelvaneOrderPage orderPage(int rows)
{
    const std::array<const char *, 4> establishments = {"Maquis du Plateau", "Chez Tantie Awa",
                                                        "Restaurant Le Baobab de la Corniche Ouest",
                                                        "Supérette Keur Yaay"};
    const std::array<const char *, 5> stages = {"pending_validation", "preparing", "ready", "picked_up",
                                                "delivered"};
    const std::array<const char *, 5> statuses = {"searching_driver", "assigned", "in_delivery", "delivered",
                                                  "cancelled"};
    const std::array<const char *, 4> customers = {"Aminata Traoré", "", "Jean-Baptiste Kouassi N’Guessan",
                                                   "Fatou Diallo"};
    ordered_json orders = ordered_json::array();
    for (int i = 0; i < rows; ++i) {
        orders.push_back({{"id", 480000 + i},
                          {"food_selvane_id", 61 + i % 3},
                          {"selvane_name", establishments[size_t(i % 4)]},
                          {"food_order_status", stages[size_t(i % 5)]},
                          {"status", statuses[size_t(i % 5)]},
                          {"payment_status", "paid"},
                          {"payment_method", "wave"},
                          {"food_order_amount", 2500 + (i * 137) % 20000},
                          {"customer_name", customers[size_t(i % 4)]},
                          {"customer_phone", "+221 77 100 " + std::to_string(1000 + i)},
                          {"created_at", "2025-03-28T12:" + std::to_string(10 + i % 50) + ":05Z"}});
    }
    return SelvaneOrderPage::fromJson({{"orders", orders},
                                       {"page", 3},
                                       {"page_size", rows},
                                       {"has_more", true},
                                       {"total_count", 1234},
                                       {"total_pages", (1234 + rows - 1) / rows}});
}

QCoro::Task<SelvaneOrderPage> loaded(SelvaneOrderPage page)
{
    co_return page;
}

} // namespace

class BenchOrdersList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void rebuildAfterReload_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        // The shell's page area in a 1280 by 800 window, and in a narrow one (tiles).
        QTest::newRow("10 rows, table") << 10 << 1016;
        QTest::newRow("50 rows, table") << 50 << 1016;
        QTest::newRow("10 rows, tiles") << 10 << 700;
        QTest::newRow("50 rows, tiles") << 50 << 700;
    }

    void rebuildAfterReload()
    {
        QFETCH(int, rows);
        QFETCH(int, width);
        const SelvaneOrderPage page = orderPage(rows);
        QCOMPARE(page.orders.size(), rows);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(width, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const int iterations = std::max(5, qEnvironmentVariableIntValue("SELVANE_BENCH_ITERATIONS"));
        QList<double> cpu;
        QPointer<QWidget> shown;
        // The first turn warms caches (fonts, glyphs, style); it is not counted.
        for (int turn = 0; turn <= iterations; ++turn) {
            const double start = threadCpuMs();
            delete shown;
            // Made in place, as the shell does.
            shown = new OrdersPage(
                QStringLiteral("all"),
                [&](QWidget *parent) {
                    return new AsyncPage(
                        PendingResult<SelvaneOrderPage>(loaded(page)),
                        AsyncPage::Builder<SelvaneOrderPage>([rows](const auto &value, QWidget *listParent) {
                            return buildOrdersTable(value, rows, listParent);
                        }),
                        parent);
                },
                &window);
            layout->addWidget(shown);
            // Laid out and drawn: one frame on screen.
            QCoreApplication::sendPostedEvents();
            window.repaint();
            const double spent = threadCpuMs() - start;
            if (turn > 0)
                cpu << spent;
        }
        std::sort(cpu.begin(), cpu.end());
        const double median =
            cpu.size() % 2 ? cpu[cpu.size() / 2] : (cpu[cpu.size() / 2 - 1] + cpu[cpu.size() / 2]) / 2;
        qInfo("orders page rebuilt, %s: CPU median %.1f ms, worst %.1f ms over %lld turns",
              QTest::currentDataTag(), median, cpu.last(), qint64(cpu.size()));
    }
};

QTEST_MAIN(BenchOrdersList)
#include "bench_orders_list.moc"
