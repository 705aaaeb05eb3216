#include "data/selvane_coercions.h"

#include <QTest>

#include <limits>

using nlohmann::ordered_json;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(nlohmann::ordered_json)

namespace {

ordered_json json(const char *text)
{
    return ordered_json::parse(text);
}

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

// Runs with TZ=Europe/Paris: local times are UTC+1 in winter, UTC+2 in summer.
class TestCoercions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QDateTime(QDate(2025, 1, 1), QTime(12, 0)).offsetFromUtc(), 3600); }

    void integers_data()
    {
        QTest::addColumn<ordered_json>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << json("42") << qint64(42);
        QTest::newRow("negative integer") << json("-7") << qint64(-7);
        QTest::newRow("fraction truncated") << json("12.9") << qint64(12);
        QTest::newRow("negative fraction toward zero") << json("-12.9") << qint64(-12);
        QTest::newRow("exponent") << json("1e2") << qint64(100);
        QTest::newRow("text between spaces") << json(R"(" 42 ")") << qint64(42);
        QTest::newRow("text with no-break spaces") << json(R"("\u00a042\u00a0")") << qint64(42);
        QTest::newRow("text with plus sign") << json(R"("+42")") << qint64(42);
        QTest::newRow("text with minus sign") << json(R"("-42")") << qint64(-42);
        QTest::newRow("text with decimal point") << json(R"("42.9")") << qint64(0);
        QTest::newRow("text with digit-group space") << json(R"("1 500")") << qint64(0);
        QTest::newRow("text with two signs") << json(R"("+-5")") << qint64(0);
        QTest::newRow("sign alone") << json(R"("-")") << qint64(0);
        QTest::newRow("hexadecimal text") << json(R"("0x1F")") << qint64(0);
        QTest::newRow("non-ASCII digits") << json(R"("\u0663")") << qint64(0);
        QTest::newRow("words") << json(R"("abc")") << qint64(0);
        QTest::newRow("empty text") << json(R"("")") << qint64(0);
        QTest::newRow("largest text") << json(R"("9223372036854775807")") << kMax;
        QTest::newRow("smallest text") << json(R"("-9223372036854775808")") << kMin;
        QTest::newRow("text beyond 64 bits") << json(R"("9223372036854775808")") << qint64(0);
        QTest::newRow("unsigned beyond 64 bits clamped") << json("18446744073709551615") << kMax;
        QTest::newRow("huge number clamped") << json("1e30") << kMax;
        QTest::newRow("huge negative number clamped") << json("-1e30") << kMin;
        QTest::newRow("null") << ordered_json() << qint64(0);
        QTest::newRow("true") << json("true") << qint64(0);
        QTest::newRow("list") << json("[1]") << qint64(0);
        QTest::newRow("object") << json(R"({"a": 1})") << qint64(0);
    }
    void integers()
    {
        QFETCH(ordered_json, value);
        QFETCH(qint64, expected);
        QCOMPARE(asInt(value), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<ordered_json>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << json("1500") << 1500.0;
        QTest::newRow("fraction") << json("-12.25") << -12.25;
        QTest::newRow("largest unsigned") << json("18446744073709551615") << 18446744073709551615.0;
        QTest::newRow("decimal text") << json(R"("1500.50")") << 1500.5;
        QTest::newRow("text with sign, exponent and spaces") << json(R"(" -2.5e3 ")") << -2500.0;
        QTest::newRow("text with plus sign") << json(R"("+7")") << 7.0;
        QTest::newRow("leading point") << json(R"(".5")") << 0.5;
        QTest::newRow("trailing point") << json(R"("5.")") << 5.0;
        QTest::newRow("digit-group space") << json(R"("1 500")") << 0.0;
        QTest::newRow("decimal comma") << json(R"("12,5")") << 0.0;
        QTest::newRow("exponent without digits") << json(R"("1e")") << 0.0;
        QTest::newRow("point alone") << json(R"(".")") << 0.0;
        QTest::newRow("NaN text") << json(R"("NaN")") << 0.0;
        QTest::newRow("infinity text") << json(R"("-Infinity")") << 0.0;
        QTest::newRow("inf text") << json(R"("inf")") << 0.0;
        QTest::newRow("text beyond double range") << json(R"("1e999")") << 0.0;
        QTest::newRow("infinite value") << ordered_json(std::numeric_limits<double>::infinity()) << 0.0;
        QTest::newRow("NaN value") << ordered_json(std::numeric_limits<double>::quiet_NaN()) << 0.0;
        QTest::newRow("null") << ordered_json() << 0.0;
        QTest::newRow("true") << json("true") << 0.0;
        QTest::newRow("list") << json("[1.5]") << 0.0;
    }
    void numbers()
    {
        QFETCH(ordered_json, value);
        QFETCH(double, expected);
        QCOMPARE(asDouble(value), expected);
    }

    void texts_data()
    {
        QTest::addColumn<ordered_json>("value");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("untrimmed");
        QTest::newRow("spaces around words")
            << json(R"("  Awa  Diop \t\n")") << u"Awa  Diop"_s << u"  Awa  Diop \t\n"_s;
        QTest::newRow("accented") << json(R"("Chez Fatoumata — Maquis")") << u"Chez Fatoumata — Maquis"_s
                                  << u"Chez Fatoumata — Maquis"_s;
        QTest::newRow("integer") << json("7") << u"7"_s << u"7"_s;
        QTest::newRow("negative integer") << json("-3") << u"-3"_s << u"-3"_s;
        QTest::newRow("largest unsigned")
            << json("18446744073709551615") << u"18446744073709551615"_s << u"18446744073709551615"_s;
        QTest::newRow("fraction") << json("12.5") << u"12.5"_s << u"12.5"_s;
        QTest::newRow("null") << ordered_json() << QString() << QString();
        QTest::newRow("boolean") << json("true") << u"true"_s << u"true"_s;
        // A list or an object is no text: empty rather than its JSON (which could be deeply nested).
        QTest::newRow("list") << json("[1, \"a\"]") << QString() << QString();
        QTest::newRow("object") << json(R"({"b": 1, "a": 2})") << QString() << QString();
        QTest::newRow("nested lists") << json("[[[[\"Awa\"]]]]") << QString() << QString();
        QTest::newRow("invalid UTF-8 in a built value")
            << ordered_json(std::string("Caf\xe9")) << u"Caf\uFFFD"_s << u"Caf\uFFFD"_s;
    }
    void texts()
    {
        QFETCH(ordered_json, value);
        QFETCH(QString, trimmed);
        QFETCH(QString, untrimmed);
        QCOMPARE(asString(value), trimmed);
        QCOMPARE(asUntrimmedString(value), untrimmed);
    }

    void listsAndMaps_data()
    {
        QTest::addColumn<ordered_json>("value");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<bool>("isMap");
        QTest::newRow("list") << json(R"([1, {"a": 2}])") << true << false;
        QTest::newRow("empty list") << json("[]") << true << false;
        QTest::newRow("object") << json(R"({"a": [1]})") << false << true;
        QTest::newRow("text") << json(R"("[1]")") << false << false;
        QTest::newRow("integer") << json("3") << false << false;
        QTest::newRow("null") << ordered_json() << false << false;
    }
    void listsAndMaps()
    {
        QFETCH(ordered_json, value);
        QFETCH(bool, isList);
        QFETCH(bool, isMap);
        QVERIFY(asList(value).is_array());
        QVERIFY(asMap(value).is_object());
        QVERIFY(asList(value) == (isList ? value : ordered_json::array()));
        QVERIFY(asMap(value) == (isMap ? value : ordered_json::object()));
    }

    void members()
    {
        const ordered_json object = json(R"({"id": 4, "name": null})");
        QCOMPARE(asInt(jsonMember(object, "id")), 4);
        QVERIFY(jsonMember(object, "name").is_null());
        QVERIFY(jsonMember(object, "missing").is_null());
        QVERIFY(jsonMember(json("[4]"), "id").is_null());
        QVERIFY(jsonMember(json(R"("id")"), "id").is_null());
    }

    // `utc` is the instant, `local` whether the timestamp was read as a local time.
    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<bool>("local");
        QTest::newRow("Z") << u"2025-03-07T09:05:00Z"_s << u"2025-03-07T09:05:00.000Z"_s << false;
        QTest::newRow("lower-case z") << u"2025-03-07t09:05:00z"_s << u"2025-03-07T09:05:00.000Z"_s << false;
        QTest::newRow("east offset") << u"2025-03-07T09:05:00+02:00"_s << u"2025-03-07T07:05:00.000Z"_s
                                     << false;
        QTest::newRow("west offset without colon")
            << u"2025-03-07T09:05:00-0130"_s << u"2025-03-07T10:35:00.000Z"_s << false;
        QTest::newRow("offset in hours")
            << u"2025-03-07 09:05+01"_s << u"2025-03-07T08:05:00.000Z"_s << false;
        QTest::newRow("offset across midnight")
            << u"2025-01-31T23:30:00+00:00"_s << u"2025-01-31T23:30:00.000Z"_s << false;
        QTest::newRow("space and zone after a space")
            << u"2025-03-07 09:05:00 Z"_s << u"2025-03-07T09:05:00.000Z"_s << false;
        QTest::newRow("fraction beyond milliseconds")
            << u"2025-03-07T09:05:07.123456Z"_s << u"2025-03-07T09:05:07.123Z"_s << false;
        QTest::newRow("basic format") << u"20250307T090500Z"_s << u"2025-03-07T09:05:00.000Z"_s << false;
        QTest::newRow("winter local time")
            << u"2025-03-07 09:05:00"_s << u"2025-03-07T08:05:00.000Z"_s << true;
        QTest::newRow("summer local time")
            << u"2025-07-14T09:05:00"_s << u"2025-07-14T07:05:00.000Z"_s << true;
        QTest::newRow("hours only") << u"2025-03-07T09"_s << u"2025-03-07T08:00:00.000Z"_s << true;
        QTest::newRow("decimal comma fraction")
            << u"2025-03-07T09:05:07,5"_s << u"2025-03-07T08:05:07.500Z"_s << true;
        QTest::newRow("date alone is local midnight")
            << u"2025-03-07"_s << u"2025-03-06T23:00:00.000Z"_s << true;
        QTest::newRow("leap day") << u"2024-02-29"_s << u"2024-02-28T23:00:00.000Z"_s << true;
        QTest::newRow("skipped by the clock change")
            << u"2025-03-30 02:30:00"_s << u"2025-03-30T01:30:00.000Z"_s << true;
    }
    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        QFETCH(bool, local);
        const auto timestamp = parseTimestamp(text);
        QVERIFY(timestamp.has_value());
        QVERIFY(timestamp->isValid());
        QCOMPARE(timestamp->timeSpec(), local ? Qt::LocalTime : Qt::UTC);
        QCOMPARE(timestamp->toUTC().toString(Qt::ISODateWithMs), utc);
    }

    void unreadableTimestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << u"hier"_s;
        QTest::newRow("no such day") << u"2025-02-30"_s;
        QTest::newRow("no such month") << u"2025-13-01"_s;
        QTest::newRow("year 0") << u"0000-01-01"_s;
        QTest::newRow("single-digit month") << u"2025-3-07"_s;
        QTest::newRow("slashes") << u"2025/03/07"_s;
        QTest::newRow("French order") << u"07/03/2025"_s;
        QTest::newRow("hour 25") << u"2025-03-07T25:00"_s;
        QTest::newRow("minute 60") << u"2025-03-07T09:60"_s;
        QTest::newRow("zone without time") << u"2025-03-07Z"_s;
        QTest::newRow("offset of 25 hours") << u"2025-03-07T09:05:00+25:00"_s;
        QTest::newRow("point without fraction") << u"2025-03-07T09:05:00."_s;
        QTest::newRow("trailing text") << u"2025-03-07T09:05:00Zjunk"_s;
        QTest::newRow("separator without time") << u"2025-03-07T"_s;
    }
    void unreadableTimestamps()
    {
        QFETCH(QString, text);
        QCOMPARE(parseTimestamp(text), std::nullopt);
    }

    void dateRuleOnMembers()
    {
        QCOMPARE(asTimestamp(json(R"("  2025-03-07T09:05:00Z  ")")),
                 QDateTime(QDate(2025, 3, 7), QTime(9, 5), Qt::UTC));
        QCOMPARE(asTimestamp(ordered_json()), std::nullopt);
        // A number is read through its text, which here is a date in the basic format.
        QCOMPARE(asTimestamp(json("20250307")), QDateTime(QDate(2025, 3, 7), QTime(0, 0), Qt::LocalTime));

        for (const ordered_json &missing : {ordered_json(), json(R"("bientôt")"), json("1741338300")}) {
            const QDateTime epoch = asTimestampOrEpoch(missing);
            QCOMPARE(epoch.toMSecsSinceEpoch(), 0);
            QCOMPARE(epoch.timeSpec(), Qt::LocalTime);
            QCOMPARE(epoch, selvaneEpoch());
        }
    }
};

QTEST_GUILESS_MAIN(TestCoercions)
#include "tst_coercions.moc"
