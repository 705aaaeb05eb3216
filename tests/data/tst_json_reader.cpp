#include "data/selvane_json_reader.h"

#include <QTest>

using nlohmann::ordered_json;

// readJson must give exactly what ordered_json::parse gives, member order, integer or fraction and
// duplicate members included, and refuse what it refuses.
class TestJsonReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheLibrary_data();
    void sameAsTheLibrary();

    void refused_data();
    void refused();

    void nestingLimit_data();
    void nestingLimit();

    void valueBudget_data();
    void valueBudget();
};

void TestJsonReader::sameAsTheLibrary_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("object keeps member order")
        << QByteArray(R"({"z": 1, "a": [true, false, null], "m": {}})");
    QTest::newRow("integers and fractions") << QByteArray(R"([0, -7, 12.0, 1e2, -0.5, 18446744073709551615,
                                                             -9223372036854775808, 18446744073709551616])");
    QTest::newRow("escapes and accents") << QByteArray(R"({"t": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00 é"})");
    QTest::newRow("duplicate members") << QByteArray(R"({"a": 1, "b": 2, "a": {"x": 3}})");
    QTest::newRow("duplicates in a large object") << QByteArray(
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,)"
        R"("k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k3":"again","k17":17,"k0":null,"k18":18,"k19":19,"k20":20,"k21":21,"k22":22,)"
        R"("k23":23,"k24":24,"k25":25,"k26":26,"k27":27,"k28":28,"k29":29,"k30":30,"k31":31,"k32":32,"k20":"last"})");
    QTest::newRow("nested lists of objects") << QByteArray(R"([[{"a": [[], [{}]]}], [1, [2, [3]]]])");
    QTest::newRow("scalar document") << QByteArray(R"(  "text"  )");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\": 1}");
}

void TestJsonReader::sameAsTheLibrary()
{
    QFETCH(QByteArray, text);
    const auto read = readJson(text);
    QVERIFY(read.has_value());
    const ordered_json expected = ordered_json::parse(text.cbegin(), text.cend());
    QVERIFY(*read == expected);
    QCOMPARE(read->dump(), expected.dump());
}

void TestJsonReader::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \n ");
    QTest::newRow("HTML page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("trailing text") << QByteArray(R"({"a": 1} x)");
    QTest::newRow("two documents") << QByteArray(R"({} {})");
    QTest::newRow("unterminated") << QByteArray(R"({"a": [1, 2)");
    QTest::newRow("trailing comma") << QByteArray(R"([1, 2,])");
    QTest::newRow("single quotes") << QByteArray(R"({'a': 1})");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xC3\x28\"}");
    QTest::newRow("overlong UTF-8") << QByteArray("\"\xC0\xAF\"");
    QTest::newRow("lone surrogate escape") << QByteArray(R"("\ud800")");
    QTest::newRow("raw control character") << QByteArray("\"a\tb\"");
    QTest::newRow("NaN") << QByteArray("[NaN]");
    QTest::newRow("number too large for a double") << QByteArray(R"({"amount": 1e400})");
    QTest::newRow("comment") << QByteArray("// note\n{}");
    // The library would stop at a NUL and ignore what follows.
    QTest::newRow("raw NUL after the value") << QByteArray("{\"a\": 1}\0{\"b\": 2}", 17);
    QTest::newRow("raw NUL alone after the value") << QByteArray("[1]\0", 4);
    QTest::newRow("raw NUL inside a text") << QByteArray("[\"a\0b\"]", 7);
}

void TestJsonReader::refused()
{
    QFETCH(QByteArray, text);
    QCOMPARE(readJson(text), std::nullopt);
}

void TestJsonReader::nestingLimit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    const auto lists = [](int depth) -> QByteArray {
        return QByteArray(depth, '[') + QByteArray(depth, ']');
    };
    const auto objects = [](int depth) -> QByteArray {
        return QByteArray("{\"a\":").repeated(depth - 1) + "{}" + QByteArray(depth - 1, '}');
    };
    QTest::newRow("256 lists") << lists(256) << true;
    QTest::newRow("257 lists") << lists(257) << false;
    QTest::newRow("256 objects") << objects(256) << true;
    QTest::newRow("257 objects") << objects(257) << false;
    QTest::newRow("256 mixed, in a member") << QByteArray("{\"x\":" + lists(255) + "}") << true;
    QTest::newRow("150,000 lists") << lists(150000) << false;
    QTest::newRow("150,000 unclosed lists") << QByteArray(150000, '[') << false;
}

void TestJsonReader::nestingLimit()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    const std::optional<ordered_json> value = readJson(text);
    QCOMPARE(value.has_value(), read);
    if (!value)
        return;
    // What is read may be copied and written without fear for the stack.
    const ordered_json copy = *value;
    QCOMPARE(QByteArray::fromStdString(copy.dump()), QByteArray(text).replace(" ", ""));
}

// A few megabytes of tiny values would cost hundreds in memory: past the budget, the text is refused.
void TestJsonReader::valueBudget_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    // A list of `count` items spelled `item`: count + 1 values when each item is one.
    const auto list = [](const QByteArray &item, int count) -> QByteArray {
        return "[" + QByteArray(item + ",").repeated(count - 1) + item + "]";
    };
    QTest::newRow("the list and 199,999 numbers") << list("0", 199999) << true;
    QTest::newRow("the list and 200,000 numbers") << list("0", 200000) << false;
    QTest::newRow("empty lists count too") << list("[]", 200000) << false;
    QTest::newRow("texts, nulls and booleans count") << list("\"\",null,true", 66667) << false;
    // Names are not values: 150,000 members of one object are 150,001 values.
    QTest::newRow("members count once each")
        << QByteArray("{" + QByteArray("\"k\":0,").repeated(149999) + "\"k\":0}") << true;
}

void TestJsonReader::valueBudget()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    QCOMPARE(readJson(text).has_value(), read);
}

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
