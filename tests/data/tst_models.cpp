/*
 * Checks how JSON from the backend becomes records, and how a stored session goes to JSON and
 * back. Fragments are parsed, handed to the static fromJson functions and compared with the
 * expected records, often from tables of rows. Values of the wrong type are converted where they
 * can be and otherwise replaced by a default, but orders without a readable id are dropped and an
 * unusable stored session gives none. The last test puts odd values in place of members and whole
 * objects and checks that the records built still hold to their limits.
 */
#include "data/selvane_models.h"

#include "support/log_recorder.h"

#include <QTest>

#include <cmath>

using nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// Throws on malformed text, so a slip in a test's own JSON shows as a failure and not as an empty
// value.
ordered_json json(const char *text)
{
    return ordered_json::parse(text);
}

// Two QDateTime values are equal when they name the same moment, whatever their time spec, so
// tests that care about the spec compare timeSpec() as well.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Every kind of JSON value a careless backend might send in place of the expected one.
QList<ordered_json> oddValues()
{
    // Among them are an integer too large for qint64, a double far beyond any integer type, a date
    // with month 13 and day 45, and text made of blanks and a null character. The last is invalid
    // UTF-8: 0xc3 opens a two-byte sequence that 0x28 cannot finish. It is built from a
    // std::string because the parser would reject it.
    return {ordered_json(),
            json("true"),
            json("-1"),
            json("18446744073709551615"),
            json("1.7976931348623157e308"),
            json(R"("")"),
            json(R"("  \u0000 ")"),
            json(R"("2025-13-45")"),
            json("[]"),
            json(R"([{"id": 1}])"),
            json(R"({"orders": 5})"),
            ordered_json(std::string("\xc3\x28"))};
}

} // namespace

// Runs with TZ=Europe/Paris.
class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs the slot ending in _data first, then the slot of the same name once for each row
    // it added.
    void profile_data();
    void profile();

    void order();

    void orderStage_data();
    void orderStage();

    void orderPage_data();
    void orderPage();

    void orderPageKeepsOrder();

    void ordersWithoutReadableIdLeftOut_data();
    void ordersWithoutReadableIdLeftOut();

    void establishmentActivity_data();
    void establishmentActivity();

    void establishment();

    void dashboard();

    void financeVisibility_data();
    void financeVisibility();

    void finances();

    void storedSession();

    void storedSessionShapes_data();
    void storedSessionShapes();

    // Whatever arrives in place of a member, or in place of the whole object, a record is built.
    void neverFails();

private:
    // Not a slot, so QtTest does not run it as a test. It returns void because a failing QVERIFY
    // leaves the function with a plain return.
    static void buildsSoundRecords(const ordered_json &object);
};

void TestModels::profile_data()
{
    QTest::addColumn<ordered_json>("object");
    QTest::addColumn<SelvaneProfile>("expected");
    QTest::newRow("empty object") << json("{}") << SelvaneProfile{};
    QTest::newRow("not an object") << json(R"(["Awa"])") << SelvaneProfile{};
    // Blanks around the name are trimmed, and a member the record does not have, here role, is
    // ignored.
    QTest::newRow("full") << json(R"({"id": 12, "name": "  Awa Diop ", "phone": "+2250700000001",
                                     "email": "awa@example.ci", "zone": "Cocody", "avatar_url": "https://cdn/a.png",
                                     "role": "client"})")
                          << SelvaneProfile{
                                 12,          u"Awa Diop"_s,         u"+2250700000001"_s, u"awa@example.ci"_s,
                                 u"Cocody"_s, u"https://cdn/a.png"_s};
    // The text "12" becomes the id 12, while the number 7 and false become the texts "7" and
    // "false". Null counts as missing and leaves the phone empty.
    QTest::newRow("mistyped members")
        << json(R"({"id": "12", "name": 7, "phone": null, "avatar_url": false})")
        << SelvaneProfile{12, u"7"_s, {}, {}, {}, u"false"_s};
}

void TestModels::profile()
{
    QFETCH(ordered_json, object);
    QFETCH(SelvaneProfile, expected);
    QCOMPARE(SelvaneProfile::fromJson(object), expected);
}

void TestModels::order()
{
    // The id and the net amount arrive as text, one with blanks around it, and are still read as
    // numbers. The items are not part of the record and do no harm.
    const SelvaneOrder order = SelvaneOrder::fromJson(json(R"({
        "id": " 42 ", "food_selvane_id": 7, "selvane_name": "Maquis du Plateau",
        "food_order_status": "pending_validation", "status": "assigned", "payment_status": "paid",
        "payment_method": "wave", "food_order_amount": 4500, "net_amount": "1500.50",
        "customer_name": " Koffi ", "customer_phone": "0102030405", "created_at": "2025-03-07T09:05:00Z",
        "items": [{"name": "Garba"}]})"));
    QCOMPARE(order.id, 42);
    QCOMPARE(order.foodSelvaneId, 7);
    QCOMPARE(order.selvaneName, u"Maquis du Plateau"_s);
    QCOMPARE(order.foodOrderStatus, u"pending_validation"_s);
    QCOMPARE(order.status, u"assigned"_s);
    QCOMPARE(order.paymentStatus, u"paid"_s);
    QCOMPARE(order.paymentMethod, u"wave"_s);
    QCOMPARE(order.foodOrderAmount, 4500.0);
    QCOMPARE(order.netAmount, 1500.5);
    QCOMPARE(order.customerName, u"Koffi"_s);
    QCOMPARE(order.customerPhone, u"0102030405"_s);
    QCOMPARE(order.createdAt, utc(2025, 3, 7, 9, 5));
    // Checked apart from the line above, which would also accept the same moment held in local
    // time.
    QCOMPARE(order.createdAt.timeSpec(), Qt::UTC);

    // A fractional number is cut down to 42. "1 500" is no number because of the inner space and
    // gives 0, not 1 or 1500. The missing date becomes selvaneEpoch(), so createdAt is valid even
    // without one.
    const SelvaneOrder sloppy = SelvaneOrder::fromJson(json(R"({"id": 42.9, "net_amount": "1 500"})"));
    QCOMPARE(sloppy.id, 42);
    QCOMPARE(sloppy.netAmount, 0.0);
    QCOMPARE(sloppy.createdAt, selvaneEpoch());
    // Unlike the number 42.9, the text "42.9" is not cut down: text has to be a whole number to
    // count as an id.
    QCOMPARE(SelvaneOrder::fromJson(json(R"({"id": "42.9"})")).id, 0);
    QCOMPARE(SelvaneOrder::fromJson(json("{}")), SelvaneOrder{});
}

// Two statuses decide together. An order is pending when its food status is pending_validation,
// and in progress when that is pending_validation or preparing. A status of delivered, cancelled,
// failed or refunded overrules both. Blanks around either text are ignored, but case is not.
void TestModels::orderStage_data()
{
    QTest::addColumn<QString>("foodOrderStatus");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("pendingValidation");
    QTest::addColumn<bool>("inProgress");
    QTest::newRow("awaiting validation") << u"pending_validation"_s << u"assigned"_s << true << true;
    QTest::newRow("awaiting, no status") << u"pending_validation"_s << QString() << true << true;
    QTest::newRow("awaiting, trimmed")
        << u"  pending_validation "_s << u" searching_driver"_s << true << true;
    QTest::newRow("awaiting but delivered") << u"pending_validation"_s << u"delivered"_s << false << false;
    QTest::newRow("awaiting but cancelled") << u"pending_validation"_s << u"cancelled"_s << false << false;
    QTest::newRow("awaiting but failed") << u"pending_validation"_s << u"failed"_s << false << false;
    QTest::newRow("awaiting but refunded") << u"pending_validation"_s << u"refunded"_s << false << false;
    // "Delivered" is not "delivered", so it does not end the order, which stays pending and in
    // progress.
    QTest::newRow("capitalised terminal status does not count")
        << u"pending_validation"_s << u"Delivered"_s << true << true;
    QTest::newRow("preparing") << u"preparing"_s << u"in_delivery"_s << false << true;
    QTest::newRow("preparing, no status") << u"preparing"_s << QString() << false << true;
    QTest::newRow("preparing but refunded") << u"preparing"_s << u"refunded"_s << false << false;
    QTest::newRow("case matters") << u"Pending_Validation"_s << QString() << false << false;
    // Neither flag is set although in_delivery ends nothing: the food status alone takes a ready
    // order out of progress.
    QTest::newRow("ready") << u"ready"_s << u"in_delivery"_s << false << false;
    QTest::newRow("nothing") << QString() << QString() << false << false;
}

void TestModels::orderStage()
{
    QFETCH(QString, foodOrderStatus);
    QFETCH(QString, status);
    QFETCH(bool, pendingValidation);
    QFETCH(bool, inProgress);
    // Built as JSON and not as a record, so the trimming done by fromJson is covered too. An empty
    // QString is sent as empty text, not as a missing member.
    ordered_json object = ordered_json::object();
    object["food_order_status"] = foodOrderStatus.toStdString();
    object["status"] = status.toStdString();
    const SelvaneOrder order = SelvaneOrder::fromJson(object);
    QCOMPARE(order.isPendingValidation(), pendingValidation);
    QCOMPARE(order.isInProgress(), inProgress);
}

// The total is the one given or, when that is missing or zero, the number of orders plus one if
// has_more is true. The page count is the one given or the total divided by the page size, rounded
// up. The page number falls back to 1.
void TestModels::orderPage_data()
{
    QTest::addColumn<ordered_json>("object");
    QTest::addColumn<int>("orders");
    QTest::addColumn<qint64>("totalCount");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("totalPages");
    const auto seven = R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7}])";
    // Adds the seven orders to the given members, so rows using it have a list to count from.
    const auto withOrders = [seven](const char *members) {
        ordered_json object = ordered_json::parse(members);
        object["orders"] = ordered_json::parse(seven);
        return object;
    };
    QTest::newRow("nothing") << json("{}") << 0 << qint64(0) << qint64(1) << qint64(0);
    // Seven orders and at least one more make 8.
    QTest::newRow("count from has_more")
        << withOrders(R"({"has_more": true})") << 7 << qint64(8) << qint64(1) << qint64(1);
    QTest::newRow("pages from the counted orders")
        << withOrders(R"({"has_more": true, "page_size": 10})") << 7 << qint64(8) << qint64(1) << qint64(1);
    // Only a JSON true counts, so the total stays 7, and 7 orders at 3 to a page make 3 pages.
    QTest::newRow("has_more as text counts as false")
        << withOrders(R"({"has_more": "true", "page_size": 3})") << 7 << qint64(7) << qint64(1) << qint64(3);
    // 45 orders at 10 to a page fill 4 pages and part of a fifth.
    QTest::newRow("pages from the total") << json(R"({"total_count": 45, "page_size": 10, "page": 2})") << 0
                                          << qint64(45) << qint64(2) << qint64(5);
    // The given 9 wins over the 5 that the total and the page size would make.
    QTest::newRow("pages as given") << json(R"({"total_count": 45, "page_size": 10, "total_pages": 9})") << 0
                                    << qint64(45) << qint64(1) << qint64(9);
    // A page size of zero cannot divide, so a default is used, here and for the negative size in
    // the next row. Both 45 and 41 orders then make 3 pages, which a default from 15 to 20
    // satisfies.
    QTest::newRow("default page size")
        << json(R"({"total_count": 45, "page_size": 0})") << 0 << qint64(45) << qint64(1) << qint64(3);
    QTest::newRow("negative page size")
        << json(R"({"total_count": 41, "page_size": -5})") << 0 << qint64(41) << qint64(1) << qint64(3);
    QTest::newRow("numbers as text") << json(R"({"total_count": "45", "page_size": "10", "page": " 3 "})")
                                     << 0 << qint64(45) << qint64(3) << qint64(5);
    QTest::newRow("page null or zero")
        << json(R"({"page": null, "total_pages": 0})") << 0 << qint64(0) << qint64(1) << qint64(0);
    // A total of zero contradicts the seven orders present, so they are counted instead: 7 at 5 to
    // a page make 2 pages.
    QTest::newRow("zero total falls back to the orders")
        << withOrders(R"({"total_count": 0, "page_size": 5})") << 7 << qint64(7) << qint64(1) << qint64(2);
    // The rounding up must not overflow. Adding 9 to this total before dividing by 10 would pass
    // the largest qint64; the expected value is the quotient 922337203685477580 plus one for the
    // remainder of 7.
    QTest::newRow("largest total") << json(R"({"total_count": 9223372036854775807, "page_size": 10})") << 0
                                   << qint64(9223372036854775807) << qint64(1) << qint64(922337203685477581);
    QTest::newRow("orders not a list")
        << json(R"({"orders": {"id": 1}})") << 0 << qint64(0) << qint64(1) << qint64(0);
    // The total is counted after the unreadable entries are dropped, so it is 1 and not 4.
    QTest::newRow("items that are not objects have no id: left out")
        << json(R"({"orders": [1, "x", null, {"id": 4}]})") << 1 << qint64(1) << qint64(1) << qint64(1);
}

void TestModels::orderPage()
{
    QFETCH(ordered_json, object);
    QFETCH(int, orders);
    QFETCH(qint64, totalCount);
    QFETCH(qint64, page);
    QFETCH(qint64, totalPages);
    const SelvaneOrderPage result = SelvaneOrderPage::fromJson(object);
    QCOMPARE(result.orders.size(), orders);
    QCOMPARE(result.totalCount, totalCount);
    QCOMPARE(result.page, page);
    QCOMPARE(result.totalPages, totalPages);
}

void TestModels::orderPageKeepsOrder()
{
    // The ids neither rise nor fall throughout, so sorting them either way would show.
    const SelvaneOrderPage page =
        SelvaneOrderPage::fromJson(json(R"({"orders": [{"id": 9}, {"id": 12}, {"id": 3}]})"));
    QCOMPARE(page.orders.size(), 3);
    QCOMPARE(page.orders[0].id, 9);
    QCOMPARE(page.orders[1].id, 12);
    QCOMPARE(page.orders[2].id, 3);
}

void TestModels::ordersWithoutReadableIdLeftOut_data()
{
    QTest::addColumn<ordered_json>("orders");
    QTest::addColumn<QList<qint64>>("ids");
    // The list gets one warning however many entries are dropped: the mixed row loses ten of its
    // twelve and still expects 1.
    QTest::addColumn<int>("warnings");
    // The text "6" and the fraction 7.9 are readable ids, 6 and 7, and cause no warning.
    QTest::newRow("all readable") << json(R"([{"id": 5}, {"id": "6"}, {"id": 7.9}])")
                                  << QList<qint64>{5, 6, 7} << 0;
    // Each of these used to become id 0: only the first could ever be announced, and validating one
    // would have sent delivery_id 0.
    QTest::newRow("unreadable ids among readable ones")
        << json(R"([{"id": "abc"}, {"id": 8}, {}, {"id": null}, {"id": "42.9"}, {"id": 0}, {"id": -3},
                    {"id": [1]}, {"id": {"v": 2}}, {"id": true}, "junk", {"id": " 9 "}])")
        << QList<qint64>{8, 9} << 1;
    QTest::newRow("none readable") << json(R"([{"id": "x"}, {"id": 0}])") << QList<qint64>{} << 1;
}

void TestModels::ordersWithoutReadableIdLeftOut()
{
    QFETCH(ordered_json, orders);
    QFETCH(QList<qint64>, ids);
    QFETCH(int, warnings);

    // The same list goes in as recent orders and as a page of orders, since both must drop the
    // same entries.
    for (const char *member : {"recent_orders", "orders"}) {
        const ordered_json object = {{member, orders}};
        // A new recorder on each turn, so the warning of the first member is not counted again for
        // the second.
        LogRecorder log;
        // Compared as a string_view: == on two char pointers would compare addresses, not text.
        const QList<SelvaneOrder> built = std::string_view(member) == "orders"
                                              ? SelvaneOrderPage::fromJson(object).orders
                                              : SelvaneDashboard::fromJson(object).recentOrders;
        QList<qint64> builtIds;
        for (const SelvaneOrder &order : built)
            builtIds.append(order.id);
        QCOMPARE(builtIds, ids);
        QCOMPARE(log.messages(u"selvane.session"_s, QtWarningMsg).size(), warnings);
    }
}

// True and a number equal to 1 mean active. Text does not, even "1" or "true", although elsewhere
// numbers are read from text.
void TestModels::establishmentActivity_data()
{
    QTest::addColumn<ordered_json>("isActive");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << json("true") << true;
    QTest::newRow("integer 1") << json("1") << true;
    QTest::newRow("number 1.0") << json("1.0") << true;
    QTest::newRow("false") << json("false") << false;
    QTest::newRow("integer 0") << json("0") << false;
    QTest::newRow("integer 2") << json("2") << false;
    QTest::newRow("text 1") << json(R"("1")") << false;
    QTest::newRow("text true") << json(R"("true")") << false;
    QTest::newRow("null") << ordered_json() << false;
    QTest::newRow("list") << json("[1]") << false;
}

void TestModels::establishmentActivity()
{
    QFETCH(ordered_json, isActive);
    QFETCH(bool, expected);
    QCOMPARE(SelvaneEstablishment::fromJson({{"is_active", isActive}}).isActive, expected);
}

void TestModels::establishment()
{
    // Null leaves the cuisine empty, the address loses its blanks, 1 counts as active and the text
    // "128" is read as a number.
    const auto establishment = SelvaneEstablishment::fromJson(json(
        R"({"name": "Chez Tantie", "kind": "restaurant", "cuisine": null, "address": " Rue 12 ",
            "is_active": 1, "role": "owner", "order_count": "128"})"));
    // The fields are given by position, so a change in their order in the struct has to be
    // followed here. The outer parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    QCOMPARE(establishment, (SelvaneEstablishment{
                                u"Chez Tantie"_s, u"restaurant"_s, {}, u"Rue 12"_s, true, u"owner"_s, 128}));
}

void TestModels::dashboard()
{
    const auto dashboard = SelvaneDashboard::fromJson(json(R"({
        "profile": {"id": 3, "name": "Awa"},
        "metrics": {"total_orders": 120, "in_progress_orders": "4", "delivered_orders": 100,
                    "cancelled_orders": 16, "net_revenue": 254300.5},
        "finances": {"available_balance": 12000, "can_view_finances": true},
        "establishments": [{"name": "Chez Tantie", "is_active": true, "order_count": 9}, "junk"],
        "recent_orders": [{"id": 5, "food_order_status": "pending_validation"}, 17]})"));
    QCOMPARE(dashboard.profile.id, 3);
    QCOMPARE(dashboard.profile.name, u"Awa"_s);
    QCOMPARE(dashboard.metrics, (SelvaneMetrics{120, 4, 100, 16, 254300.5}));
    QCOMPARE(dashboard.finances.availableBalance, 12000.0);
    QVERIFY(dashboard.finances.canViewFinances);
    // An establishment that is not an object is kept as an empty record, whereas an order without
    // an id is left out, as checked further down.
    QCOMPARE(dashboard.establishments.size(), 2);
    QCOMPARE(dashboard.establishments[0].name, u"Chez Tantie"_s);
    QCOMPARE(dashboard.establishments[1], SelvaneEstablishment{});
    QCOMPARE(dashboard.recentOrders.size(), 1); // 17 is no order: it has no id
    QVERIFY(dashboard.recentOrders[0].isPendingValidation());

    // Each part has the wrong type: a list for the profile, text for the metrics, an object for
    // the establishments. They fall back one by one, so the result equals a dashboard built from
    // nothing.
    const auto sloppy = SelvaneDashboard::fromJson(json(R"({"profile": [1], "metrics": "x",
                                                           "establishments": {"name": "A"}})"));
    QCOMPARE(sloppy, SelvaneDashboard{});

    // A backend that sends every order as "recent": the newest hundred are kept, in its order.
    ordered_json many = ordered_json::array();
    // Counts down from 1000 to 851, which makes 150 orders. Keeping the first hundred leaves 1000
    // to 901, so a cut at the wrong end or a new sorting would change the first and last ids.
    for (int id = 1000; id > 850; --id)
        many.push_back({{"id", id}, {"food_order_status", "pending_validation"}});
    const QList<SelvaneOrder> recent = SelvaneDashboard::fromJson({{"recent_orders", many}}).recentOrders;
    QCOMPARE(recent.size(), SelvaneDashboard::kMaxRecentOrders);
    QCOMPARE(recent.first().id, 1000);
    QCOMPARE(recent.last().id, 901);
}

// Stricter than the activity of an establishment: the number 1 does not count here. Finances are
// shown for a JSON true and hidden for the other values in the table.
void TestModels::financeVisibility_data()
{
    QTest::addColumn<ordered_json>("canViewFinances");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << json("true") << true;
    QTest::newRow("text true") << json(R"("true")") << false;
    QTest::newRow("number 1") << json("1") << false;
    // The value passed is a null, so the member is present but holds nothing.
    QTest::newRow("missing") << ordered_json() << false;
}

void TestModels::financeVisibility()
{
    QFETCH(ordered_json, canViewFinances);
    QFETCH(bool, expected);
    const ordered_json object = {{"can_view_finances", canViewFinances}};
    QCOMPARE(SelvaneFinanceSummary::fromJson(object).canViewFinances, expected);
    // The summary and the full finances are both read from the same object, so that the two cannot
    // come to disagree on who may see them.
    QCOMPARE(SelvaneFinances::fromJson(object).canViewFinances, expected);
}

void TestModels::finances()
{
    // The dates come in several forms. One without a zone is read as local time, those ending in Z
    // or +00:00 as UTC.
    const auto finances = SelvaneFinances::fromJson(json(R"({
        "available_balance": 15000, "pending_balance": "2500.5", "reserved_balance": 1000,
        "total_sales": 90000, "total_cashouts": 40000, "month_revenue": 30000, "can_view_finances": true,
        "movements": [
            {"id": 1, "selvane_name": "Chez Tantie", "label": "Commande #42", "amount": 4500,
             "status": "confirmed", "created_at": "2025-03-07 09:05:00", "author_name": "Awa",
             "author_phone": "0700000001", "available_delta": 4500, "reserved_delta": -1000.5},
            {"id": 2}],
        "cashouts": [
            {"id": 8, "selvane_name": "Chez Tantie", "amount": 10000, "method": "wave", "phone": "0700000001",
             "status": "paid", "created_at": "2025-03-01T10:00:00Z", "author_name": "Awa",
             "author_phone": "0700000001", "updated_at": "2025-03-02T11:30:00+00:00"},
            {"id": 9, "updated_at": "plus tard"},
            {"id": 10}]})"));
    // The cast picks the base part, so the totals are compared on their own and the two lists
    // separately below.
    QCOMPARE(static_cast<const SelvaneFinanceSummary &>(finances),
             (SelvaneFinanceSummary{15000, 2500.5, 1000, 90000, 40000, 30000, true}));

    QCOMPARE(finances.movements.size(), 2);
    QCOMPARE(finances.movements[0],
             (SelvaneMovement{1, u"Chez Tantie"_s, u"Commande #42"_s, 4500, u"confirmed"_s,
                              QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::LocalTime), u"Awa"_s,
                              u"0700000001"_s, 4500, -1000.5}));
    // The local reading matters under TZ=Europe/Paris: 09:05 on 7 March is 08:05 in UTC, so taking
    // the text as UTC would shift the movement by an hour.
    QCOMPARE(finances.movements[0].createdAt.timeSpec(), Qt::LocalTime);
    QCOMPARE(finances.movements[1].createdAt, selvaneEpoch());

    QCOMPARE(finances.cashouts.size(), 3);
    QCOMPARE(finances.cashouts[0],
             (SelvaneCashout{8, u"Chez Tantie"_s, 10000, u"wave"_s, u"0700000001"_s, u"paid"_s,
                             utc(2025, 3, 1, 10, 0), u"Awa"_s, u"0700000001"_s, utc(2025, 3, 2, 11, 30)}));
    // An update time is optional, so unreadable text and a missing member both give nothing. A
    // creation time is not, and becomes selvaneEpoch() instead, as the last check shows.
    QCOMPARE(finances.cashouts[1].updatedAt, std::nullopt);
    QCOMPARE(finances.cashouts[2].updatedAt, std::nullopt);
    QCOMPARE(finances.cashouts[2].createdAt, selvaneEpoch());
}

void TestModels::storedSession()
{
    // The quote inside the token has to be escaped when written and restored when read.
    const SelvaneSession session{
        u"tok\"en"_s, {5, u"Awa Diop"_s, u"+2250700000001"_s, u"awa@example.ci"_s, u"Cocody"_s, QString()}};
    const ordered_json stored = session.toStoredJson();
    // Compared as text, so the names and the order of the members are fixed too; ordered_json
    // keeps them in the order they were added. The null avatar address is written as empty text.
    QCOMPARE(QString::fromStdString(stored.dump()),
             uR"({"token":"tok\"en","profile":{"id":5,"name":"Awa Diop","phone":"+2250700000001",)"
             uR"("email":"awa@example.ci","zone":"Cocody","avatar_url":""}})"_s);
    // Goes through text again, as a stored session does. The empty avatar address equals the null
    // one, since QString compares them as equal.
    QCOMPARE(SelvaneSession::fromStoredJson(ordered_json::parse(stored.dump())), session);
}

// A session needs a token that is not empty and a profile that is an object; without either there
// is no session. The profile itself may lack members, which stay empty.
void TestModels::storedSessionShapes_data()
{
    QTest::addColumn<ordered_json>("stored");
    QTest::addColumn<std::optional<SelvaneSession>>("expected");
    QTest::newRow("not an object") << json(R"(["t", {}])") << std::optional<SelvaneSession>();
    QTest::newRow("no token") << json(R"({"profile": {}})") << std::optional<SelvaneSession>();
    QTest::newRow("null token") << json(R"({"token": null, "profile": {}})")
                                << std::optional<SelvaneSession>();
    QTest::newRow("empty token") << json(R"({"token": "", "profile": {}})")
                                 << std::optional<SelvaneSession>();
    QTest::newRow("profile as a list")
        << json(R"({"token": "t", "profile": []})") << std::optional<SelvaneSession>();
    QTest::newRow("no profile") << json(R"({"token": "t"})") << std::optional<SelvaneSession>();
    // A number is taken as its digits, so 123 becomes the token "123".
    QTest::newRow("numeric token") << json(R"({"token": 123, "profile": {"id": 1}})")
                                   << std::optional(SelvaneSession{u"123"_s, {1, {}, {}, {}, {}, {}}});
    // A token goes out in a header: a line break or a space in it would change the request.
    for (const char *token : {R"("t\r\nX-Injected: yes")", R"("t\n")", R"("t\r")", R"("t\u0000")", R"(" t ")",
                              R"("t\u007f")", R"("t\u00a0")"}) {
        // Such a token is refused outright, not trimmed, unlike a name or a phone: even " t "
        // gives no session. The delete character and the no-break space are refused as well. The
        // profile is a valid empty object, so the token alone causes the refusal.
        QTest::addRow("token %s", token)
            << ordered_json{{"token", json(token)}, {"profile", ordered_json::object()}}
            << std::optional<SelvaneSession>();
    }
    QTest::newRow("profile without zone")
        << json(R"({"token": "t", "profile": {"id": 2, "name": "Awa", "phone": "07", "email": "e"}})")
        << std::optional(SelvaneSession{u"t"_s, {2, u"Awa"_s, u"07"_s, u"e"_s, {}, {}}});
}

void TestModels::storedSessionShapes()
{
    QFETCH(ordered_json, stored);
    QFETCH(std::optional<SelvaneSession>, expected);
    QCOMPARE(SelvaneSession::fromStoredJson(stored), expected);
}

// Every odd value is tried in three places: as the whole input, as the value of each listed member
// at once, and inside the entries of the lists.
void TestModels::neverFails()
{
    // A member added to a record belongs here too, or its reading is not tried with the odd
    // values.
    const QList<const char *> members = {"id",
                                         "name",
                                         "phone",
                                         "email",
                                         "zone",
                                         "avatar_url",
                                         "profile",
                                         "metrics",
                                         "finances",
                                         "establishments",
                                         "recent_orders",
                                         "total_orders",
                                         "net_revenue",
                                         "available_balance",
                                         "can_view_finances",
                                         "movements",
                                         "cashouts",
                                         "food_selvane_id",
                                         "food_order_status",
                                         "status",
                                         "food_order_amount",
                                         "created_at",
                                         "updated_at",
                                         "orders",
                                         "page",
                                         "page_size",
                                         "has_more",
                                         "total_count",
                                         "total_pages",
                                         "is_active",
                                         "order_count",
                                         "amount",
                                         "token"};
    for (const ordered_json &odd : oddValues()) {
        ordered_json object = ordered_json::object();
        for (const char *member : members)
            object[member] = odd;
        // The object with its odd members becomes the single entry of three lists, so the readers
        // of orders and movements get past the list itself and meet the odd values inside.
        const ordered_json list = ordered_json::array({object});
        const ordered_json nested = {{"recent_orders", list}, {"movements", list}, {"orders", list}};
        for (const ordered_json &input : {odd, object, nested}) {
            QVERIFY_THROWS_NO_EXCEPTION(buildsSoundRecords(input));
            // A failing QVERIFY in the helper leaves only the helper. Without this check the loop
            // would go on and report further failures for later inputs.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestModels::buildsSoundRecords(const ordered_json &object)
{
    // The results of these four are dropped: what counts is that building them does not throw.
    SelvaneProfile::fromJson(object);
    SelvaneMetrics::fromJson(object);
    SelvaneEstablishment::fromJson(object);
    SelvaneSession::fromStoredJson(object);
    const auto dashboard = SelvaneDashboard::fromJson(object);
    const auto finances = SelvaneFinances::fromJson(object);
    const auto page = SelvaneOrderPage::fromJson(object);
    // Holds even when the date is missing or unreadable, because selvaneEpoch() takes its place.
    QVERIFY(SelvaneOrder::fromJson(object).createdAt.isValid());
    QVERIFY(SelvaneMovement::fromJson(object).createdAt.isValid());
    QVERIFY(SelvaneCashout::fromJson(object).createdAt.isValid());
    // Guards against an infinity or a NaN reaching a sum of money.
    QVERIFY(std::isfinite(finances.availableBalance) && std::isfinite(dashboard.metrics.netRevenue));
    // The page number starts at 1, while the counts may be zero. A negative value such as -1 sent
    // for all three must not come through.
    QVERIFY(page.page >= 1 && page.totalCount >= 0 && page.totalPages >= 0);
    // The nested input can bring orders into the page, so their own dates and amounts are checked
    // as well; when the page is empty the loop has nothing to do.
    for (const SelvaneOrder &order : page.orders)
        QVERIFY(order.createdAt.isValid() && std::isfinite(order.netAmount));
}

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
