/*
 * Checks the helpers that make text from outside fit to show or log, and the gate that holds back
 * repeated log lines. The text helpers are tested by tables of input and expected output: one
 * drops or folds awkward characters, one escapes them visibly, one only detects them. The gate is
 * tested with a clock the test moves by hand, so minutes pass without waiting.
 */
#include "data/outside_text.h"
#include "data/repeated_log_gate.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Outside text made fit for a log line, a one-line notification or a capped message.
class TestOutsideText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << u"Chez Tantie Awa"_s << 100 << u"Chez Tantie Awa"_s;
        // The run of four break and tab characters folds into one space, and the spaces at both
        // ends are trimmed away.
        QTest::newRow("line breaks and tabs become one space")
            << u"  Awa\r\n\n\tFall  "_s << 100 << u"Awa Fall"_s;
        // Only the control characters themselves go; the printable rest of the escape sequence,
        // "[31m", stays as plain text.
        QTest::newRow("control characters go") << u"A\x1b[31mwa\x07\x7f"_s << 100 << u"A[31mwa"_s;
        QTest::newRow("bidi overrides and isolates go")
            << u"\u202eawA\u202c \u2066x\u2069\u200f"_s << 100 << u"awA x"_s;
        QTest::newRow("zero-width characters go") << u"A\u200bw\u200d\ufeffa\u2060"_s << 100 << u"Awa"_s;
        QTest::newRow("line and paragraph separators become spaces")
            << u"A\u2028B\u2029C"_s << 100 << u"A B C"_s;
        // The ellipsis counts towards the limit: 9 letters + 1 = 10.
        QTest::newRow("capped with an ellipsis") << QString(300, u'x') << 10 << QString(9, u'x') + u"…"_s;
        QTest::newRow("exactly at the limit") << QString(10, u'x') << 10 << QString(10, u'x');
        // The text is 8 letters and two emoji of 2 UTF-16 units each, 12 in all. A limit of 10
        // leaves 9 units beside the ellipsis, which would split the first emoji, so it is dropped
        // whole and the result is 9 units long.
        QTest::newRow("never cuts a surrogate pair")
            << u"abcdefgh\U0001F600\U0001F600"_s << 10 << u"abcdefgh…"_s;
        QTest::newRow("French no-break spaces stay")
            << u"Erreur\u00A0: «\u202FWave\u202F»"_s << 100 << u"Erreur\u00A0: «\u202FWave\u202F»"_s;
        QTest::newRow("a no-break space in a run becomes one space") << u"A \u00A0B"_s << 100 << u"A B"_s;
        QTest::newRow("accents and emoji stay") << u"Thiéboudienne 🍲"_s << 100 << u"Thiéboudienne 🍲"_s;
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(oneLineText(text, limit), expected);
    }

    void loggable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << u"Jeton invalide"_s << u"Jeton invalide"_s;
        // Escaped here, not removed as in oneLineText(): the reader of the log still sees what was
        // sent, on a single line.
        QTest::newRow("forged line") << u"x\n[selvane.session] ok"_s << u"x\\n[selvane.session] ok"_s;
        QTest::newRow("terminal escape") << u"\x1b[2Jx\r"_s << u"\\x1b[2Jx\\r"_s;
        QTest::newRow("bidi override") << u"a\u202eb"_s << u"a\\u202eb"_s;
        // The cap is built in: 200 characters are kept and the remainder is counted, 5000 - 200 =
        // 4800.
        QTest::newRow("long") << QString(5000, u'A') << QString(200, u'A') + u"… (4800 caractères de plus)"_s;
    }
    void loggable()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(loggableText(text), expected);
    }

    void invisibleCharactersAreFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // Accents and dashes must not be taken for invisible characters.
        QTest::newRow("plain") << u"Awa Fall, Plateau — 2e étage"_s << false;
        QTest::newRow("line break") << u"Awa\nFall"_s << true;
        QTest::newRow("tab") << u"Awa\tFall"_s << true;
        QTest::newRow("right-to-left override") << u"Awa\u202e"_s << true;
        QTest::newRow("zero-width space") << u"Aw\u200ba"_s << true;
        QTest::newRow("byte order mark") << u"\ufeffAwa"_s << true;
    }
    void invisibleCharactersAreFound()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(containsInvisibleOrControl(text), found);
    }

    // Once a minute per message; the line let through after a quiet minute tells what was held back.
    void repeatedLinesGoOutOnceAMinute()
    {
        auto now = std::chrono::steady_clock::time_point{};
        // The gate calls this lambda for the time, so advancing the local variable is enough to
        // move its clock.
        RepeatedLogGate gate(1min, [&now] { return now; });

        QCOMPARE(gate.admit(u"refusé"_s), u"refusé"_s);
        // Each message has its own minute: another text goes out at the same instant.
        QCOMPARE(gate.admit(u"autre"_s), u"autre"_s);
        // Tries at 10, 20, 30, 40 and 50 s, all within the minute and all counted as held back.
        for (int attempt = 0; attempt < 5; ++attempt) {
            now += 10s;
            QCOMPARE(gate.admit(u"refusé"_s), std::nullopt);
        }
        // Exactly 60 s after the first line, which already counts as a full minute.
        now += 10s;
        QCOMPARE(gate.admit(u"refusé"_s), u"refusé (répété 5 fois entre-temps)"_s);
        QCOMPARE(gate.admit(u"refusé"_s), std::nullopt);
        now += 1min;
        QCOMPARE(gate.admit(u"refusé"_s), u"refusé (répété 1 fois entre-temps)"_s);
        // Nothing was held back since the last line, so it goes out without a count.
        now += 1min;
        QCOMPARE(gate.admit(u"refusé"_s), u"refusé"_s);

        // The same line was let through at this very instant, so only the reset can explain that
        // it is admitted again.
        gate.reset();
        QCOMPARE(gate.admit(u"refusé"_s), u"refusé"_s);
    }

    // A peer that varies its text cannot grow what the gate remembers.
    void manyDistinctMessagesStayBounded()
    {
        auto now = std::chrono::steady_clock::time_point{};
        RepeatedLogGate gate(1min, [&now] { return now; });
        // The clock stands still throughout, so old messages are forgotten because of their
        // number, not their age.
        for (int index = 0; index < 10000; ++index)
            QVERIFY(gate.admit(QString::number(index)).has_value());
        // Forgotten long ago, so it is news again.
        QVERIFY(gate.admit(u"0"_s).has_value());
        // The recent ones are still remembered, so the bound does not stop the gate from holding
        // back repeats.
        QCOMPARE(gate.admit(u"9999"_s), std::nullopt);
    }
};

// A QCoreApplication is enough, as nothing here draws or opens a window.
QTEST_GUILESS_MAIN(TestOutsideText)
#include "tst_outside_text.moc"
