// Reading a large orders reply: text to JSON (with the library's own parser for comparison, then with
// readJson), JSON to SelvaneOrderPage, and text to SelvaneOrderPage in a row.
// Run: ./benchmarks/bench_order_page [-iterations N | -minimumvalue MS]

#include "data/selvane_json_reader.h"
#include "data/selvane_orders.h"

#include <QByteArray>
#include <QTest>

#include <array>
#include <cstdio>

using nlohmann::ordered_json;

namespace {

// Times the steps that turn one generated reply of 2000 orders into records, singly and chained,
// so that their costs can be compared. The reply is built once, before the benchmarks, which then
// only read it, so they all work on the same data. Each benchmark keeps its last result outside
// the timed block and checks it afterwards, so a fast but wrong result fails. The expected values
// repeat those built into the reply, so the two must change together.
constexpr int kOrderCount = 2000;

// Mostly UTC instants, some local times, an occasional missing date.
ordered_json createdAt(int i)
{
    if (i % 50 == 0)
        return nullptr;
    char text[32];
    // For i = 7 this gives "2025-03-17T07:07:05Z"; for i = 6, "2025-03-16 06:06:05", with a space
    // and no zone. Days stay within 10 to 27, and the 20 characters at most fit the buffer with
    // their final NUL.
    std::snprintf(text, sizeof text, "2025-03-%02d%c%02d:%02d:05%s", 10 + i % 18, i % 2 ? 'T' : ' ', i % 24,
                  i % 60, i % 3 ? "Z" : "");
    return text;
}

// A reply shaped like the backend's: every member the record reads, plus the ones it ignores
// (items, address, fees), with a realistic mix of statuses, missing and mistyped values.
QByteArray orderReply()
{
    const std::array<const char *, 6> establishments = {"Maquis du Plateau",  "Chez Tantie Awa",
                                                        "Le Garbadrome",      "Pâtisserie Abidjanaise",
                                                        "Allocodrome Cocody", "Restaurant Le Baobab"};
    const std::array<const char *, 5> kitchenStages = {"pending_validation", "preparing", "ready",
                                                       "picked_up", "delivered"};
    const std::array<const char *, 6> statuses = {"searching_driver", "assigned",  "in_delivery",
                                                  "delivered",        "cancelled", "refunded"};
    const std::array<const char *, 4> methods = {"wave", "orange_money", "cash_on_delivery", "Orange Money"};
    const std::array<const char *, 5> customers = {"Koffi Yao", "Aminata Traoré", "Jean-Baptiste Kouassi",
                                                   "Fatou Diallo", "Ibrahim Ouattara"};
    const std::array<const char *, 4> dishes = {"Garba thon", "Attiéké poisson braisé", "Alloco poulet",
                                                "Kedjenou de poulet"};

    ordered_json orders = ordered_json::array();
    for (int i = 0; i < kOrderCount; ++i) {
        ordered_json items = ordered_json::array();
        // Even orders get one item, odd ones two.
        for (int k = 0; k < 1 + i % 2; ++k)
            items.push_back(
                {{"name", dishes[size_t((i + k) % 4)]}, {"quantity", 1 + k}, {"unit_price", 1500 + 500 * k}});
        // Amounts run from 2500 to 22499. Every tenth order sends its amount as text: i = 10 gives
        // 2500 + 1370 = 3870, written "3870.50", while net_amount is still computed from 3870.
        const int amount = 2500 + (i * 137) % 20000;
        ordered_json order = {
            {"id", 480000 + i},
            {"food_selvane_id", 100 + i % 6},
            {"selvane_name", establishments[size_t(i % 6)]},
            {"food_order_status", kitchenStages[size_t(i % 5)]},
            {"status", statuses[size_t(i % 6)]},
            {"payment_status", i % 4 == 0 ? "cash_pending" : "paid"},
            {"payment_method", methods[size_t(i % 4)]},
            {"food_order_amount",
             i % 10 == 0 ? ordered_json(std::to_string(amount) + ".50") : ordered_json(amount)},
            {"net_amount", amount * 0.85},
            {"customer_name", customers[size_t(i % 5)]},
            {"customer_phone", "+22507" + std::to_string(10000000 + i * 7)},
            {"created_at", createdAt(i)},
            {"updated_at", "2025-03-28T12:00:00+00:00"},
            {"delivery_address", "Cocody Riviera 3, rue " + std::to_string(i % 90)},
            {"delivery_fee", 1000},
            {"commission_rate", 0.15},
            {"notes", i % 7 == 0 ? ordered_json("Sans piment, s’il vous plaît") : ordered_json()},
            {"items", items},
        };
        orders.push_back(std::move(order));
    }
    // The totals agree with each other: 9421 orders at 2000 a page need 5 pages, so page 1 has
    // more after it.
    const ordered_json reply = {{"orders", orders}, {"page", 1},           {"page_size", kOrderCount},
                                {"has_more", true}, {"total_count", 9421}, {"total_pages", 5}};
    return QByteArray::fromStdString(reply.dump());
}

} // namespace

class BenchOrderPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_reply = orderReply();
        qInfo("orders reply: %d orders, %lld bytes", kOrderCount, qint64(m_reply.size()));
    }

    void textToJsonWithLibraryParser()
    {
        // Declared outside the timed block so the check can read it; from the second pass on, the
        // assignment also frees the previous tree, and that time is counted.
        ordered_json parsed;
        QBENCHMARK
        {
            parsed = ordered_json::parse(m_reply.cbegin(), m_reply.cend());
        }
        QCOMPARE(parsed["orders"].size(), size_t(kOrderCount));
    }

    void textToJson()
    {
        std::optional<ordered_json> parsed;
        QBENCHMARK
        {
            parsed = readJson(m_reply);
        }
        QVERIFY(parsed.has_value());
        // ordered_json compares objects member by member in order, so readJson must keep the order
        // of the keys as well as their values.
        QVERIFY(*parsed == ordered_json::parse(m_reply.cbegin(), m_reply.cend()));
    }

    void jsonToRecords()
    {
        // Parsed before the timed block, so only the building of records is measured.
        const ordered_json parsed = ordered_json::parse(m_reply.cbegin(), m_reply.cend());
        SelvaneOrderPage page;
        QBENCHMARK
        {
            page = SelvaneOrderPage::fromJson(parsed);
        }
        QCOMPARE(page.orders.size(), kOrderCount);
    }

    void textToRecords()
    {
        // A refused reply would reach fromJson as a JSON null instead of stopping the run; the
        // checks below would then catch it.
        SelvaneOrderPage page;
        QBENCHMARK
        {
            page = SelvaneOrderPage::fromJson(readJson(m_reply).value_or(ordered_json()));
        }
        QCOMPARE(page.orders.size(), kOrderCount);
        QCOMPARE(page.totalCount, 9421);
        // The last id, 481999, shows that the final order was read and kept its place.
        QCOMPARE(page.orders.last().id, 480000 + kOrderCount - 1);
    }

private:
    QByteArray m_reply;
};

QTEST_GUILESS_MAIN(BenchOrderPage)
#include "bench_order_page.moc"
