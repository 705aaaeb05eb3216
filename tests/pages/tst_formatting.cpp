/*
 * Checks the French display texts built for whole numbers, CFA amounts, dates, cash-out methods,
 * payments and initials. Each slot ending in _data fills a table of named rows, and Qt Test runs
 * the slot of the same name without that suffix once per row. The columns are fetched by name and
 * type, so both must match between the two slots. The class keeps no state, so rows and tests can
 * be added or reordered freely.
 */
#include "pages/formatting.h"
#include "widgets/profile_avatar.h"

#include "data/selvane_orders.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Runs with TZ=Europe/Paris: local times are UTC+1 in winter, UTC+2 in summer.
class TestFormatting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << u"0"_s;
        QTest::newRow("one digit") << qint64(7) << u"7"_s;
        QTest::newRow("three digits") << qint64(999) << u"999"_s;
        QTest::newRow("thousand") << qint64(1000) << u"1 000"_s;
        QTest::newRow("hundred thousand") << qint64(100000) << u"100 000"_s;
        QTest::newRow("million") << qint64(1000000) << u"1 000 000"_s;
        QTest::newRow("seven digits") << qint64(1234567) << u"1 234 567"_s;
        QTest::newRow("minus one") << qint64(-1) << u"-1"_s;
        QTest::newRow("negative three digits") << qint64(-999) << u"-999"_s;
        QTest::newRow("negative thousand") << qint64(-1000) << u"-1 000"_s;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << u"9 223 372 036 854 775 807"_s;
        // The smallest value has no positive counterpart in 64 bits: its digits are one more than
        // the largest value. Code that negates first and then groups the digits would overflow
        // here.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << u"-9 223 372 036 854 775 808"_s;
    }
    void integers()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        const QString text = formatInteger(value);
        QCOMPARE(text, expected);
        // The two kinds of no-break space look like an ordinary space in an editor. This check
        // still fails if one slips into both the result and the expected text, where the
        // comparison alone would pass.
        QVERIFY(!text.contains(QChar(0x00A0)) && !text.contains(QChar(0x202F)));
    }

    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << 1234.5 << u"1 235 F CFA"_s;
        QTest::newRow("zero") << 0.0 << u"0 F CFA"_s;
        QTest::newRow("negative") << -1500.0 << u"-1 500 F CFA"_s;
        // Grouping has to follow rounding: 999.5 has three whole digits, but becomes 1000 and then
        // needs a separator.
        QTest::newRow("rounds into a new group") << 999.5 << u"1 000 F CFA"_s;
        QTest::newRow("negative half away from zero") << -999.5 << u"-1 000 F CFA"_s;
        QTest::newRow("small positive") << 0.49 << u"0 F CFA"_s;
        // -0.4 rounds to negative zero in floating point, which must not show as "-0".
        QTest::newRow("small negative loses its sign") << -0.4 << u"0 F CFA"_s;
        // Ties go away from zero. Rounding to the nearest even number would give 2 here and -2 in
        // the next row.
        QTest::newRow("two and a half") << 2.5 << u"3 F CFA"_s;
        QTest::newRow("minus two and a half") << -2.5 << u"-3 F CFA"_s;
        // This is 2 to the power 53. Beyond it a double can no longer hold every whole number, so
        // the limit itself is still shown, while 2e16 is refused although it would fit in 64 bits.
        QTest::newRow("largest exact whole number") << 9007199254740992.0 << u"9 007 199 254 740 992 F CFA"_s;
        QTest::newRow("most negative exact whole number")
            << -9007199254740992.0 << u"-9 007 199 254 740 992 F CFA"_s;
        QTest::newRow("beyond exact whole numbers") << 2e16 << u"Montant illisible"_s;
        // Converting a double that is out of range to an integer is undefined in C++, so the range
        // must be checked before any conversion.
        QTest::newRow("beyond 64 bits") << 1e300 << u"Montant illisible"_s;
        QTest::newRow("far below") << -1e300 << u"Montant illisible"_s;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"Montant illisible"_s;
        // Every ordering comparison with NaN is false, so a test such as "greater than the limit"
        // alone would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"Montant illisible"_s;
    }
    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(formatCfa(amount), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("timestamp");
        QTest::addColumn<QString>("expected");
        const auto local = [](int y, int mo, int d, int h, int mi, int s = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
        };
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        QTest::newRow("single-digit day, padded time") << local(2025, 3, 7, 9, 5) << u"7 mars 2025, 09:05"_s;
        QTest::newRow("end of year") << local(2024, 12, 31, 23, 59) << u"31 déc. 2024, 23:59"_s;
        QTest::newRow("midnight") << local(2025, 5, 1, 0, 0) << u"1 mai 2025, 00:00"_s;
        QTest::newRow("seconds never shown") << local(2025, 8, 15, 12, 30, 59) << u"15 août 2025, 12:30"_s;
        // 23:30 UTC is 00:30 the next day in Paris, so the day and month must be read after the
        // conversion to local time.
        QTest::newRow("UTC shifted into the next month")
            << utc(2025, 1, 31, 23, 30) << u"1 févr. 2025, 00:30"_s;
        QTest::newRow("UTC in summer time") << utc(2025, 7, 14, 8, 0) << u"14 juil. 2025, 10:00"_s;
        // The offset is in seconds: 10:00 at four hours behind UTC is 14:00 UTC, hence 16:00 in
        // Paris in summer.
        QTest::newRow("fixed offset")
            << QDateTime(QDate(2025, 6, 2), QTime(10, 0), Qt::OffsetFromUTC, -4 * 3600)
            << u"2 juin 2025, 16:00"_s;
        // Zero milliseconds is a real date; only an invalid QDateTime gives an empty text.
        QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime)
                               << u"1 janv. 1970, 01:00"_s;
        QTest::newRow("invalid") << QDateTime() << QString();
    }
    void dates()
    {
        QFETCH(QDateTime, timestamp);
        QFETCH(QString, expected);
        QCOMPARE(formatDate(timestamp), expected);
    }

    void cashoutMethods_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wave") << u"wave"_s << u"Wave"_s;
        QTest::newRow("capitals") << u"WAVE"_s << u"Wave"_s;
        QTest::newRow("hyphen and spaces") << u"  Orange-Money "_s << u"Orange Money"_s;
        QTest::newRow("underscore") << u"orange_money"_s << u"Orange Money"_s;
        QTest::newRow("space") << u"orange money"_s << u"Orange Money"_s;
        // An unlisted method comes back untouched, with its leading space and capital, not in the
        // normalised form used for matching.
        QTest::newRow("unlisted kept as received") << u" Card"_s << u" Card"_s;
        QTest::newRow("empty") << QString() << u"mobile"_s;
        QTest::newRow("blank") << u"  "_s << u"mobile"_s;
    }
    void cashoutMethods()
    {
        QFETCH(QString, method);
        QFETCH(QString, expected);
        QCOMPARE(cashoutMethodLabel(method), expected);
    }

    void payments_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wave paid") << u" Wave "_s << u"PAID"_s << u"Wave · payé"_s;
        // Without a status the separator goes too, whereas a missing method keeps its place as
        // "Non renseigné".
        QTest::newRow("orange money, no status") << u"orange-money"_s << QString() << u"Orange Money"_s;
        QTest::newRow("no method, cash pending")
            << QString() << u"cash_pending"_s << u"Non renseigné · en attente"_s;
        // Unlike cashoutMethodLabel, unlisted values are shown in lower case here.
        QTest::newRow("unrecognised both") << u"Carte"_s << u"Authorized"_s << u"carte · authorized"_s;
        QTest::newRow("cash confirmed") << u"cash"_s << u"confirmed"_s << u"Espèces · payé"_s;
        QTest::newRow("cash on delivery pending")
            << u"CASH_ON_DELIVERY"_s << u"pending"_s << u"Espèces · en attente"_s;
        QTest::newRow("failed") << u"orange money"_s << u"failed"_s << u"Orange Money · échoué"_s;
        QTest::newRow("refunded") << u"orange_money"_s << u" Refunded"_s << u"Orange Money · remboursé"_s;
        QTest::newRow("nothing") << QString() << QString() << u"Non renseigné"_s;
    }
    void payments()
    {
        QFETCH(QString, method);
        QFETCH(QString, status);
        QFETCH(QString, expected);
        SelvaneOrder order;
        order.paymentMethod = method;
        order.paymentStatus = status;
        QCOMPARE(paymentLabel(order), expected);
    }

    void initialsOfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << u"Awa Diop"_s << u"AD"_s;
        // The initials come from the first two words, not from the first and the last.
        QTest::newRow("three words") << u"Jean Paul Sartre"_s << u"JP"_s;
        QTest::newRow("one word") << u"moussa"_s << u"M"_s;
        QTest::newRow("runs of white space") << u"  awa \t\n diop "_s << u"AD"_s;
        QTest::newRow("no-break space") << u"awa\u00A0diop"_s << u"AD"_s;
        QTest::newRow("accented") << u"élodie ñuñez"_s << u"ÉÑ"_s;
        // This letter takes two UTF-16 units, so taking a single QChar would cut it in half.
        QTest::newRow("outside the basic plane") << u"𝒜wa diop"_s << u"𝒜D"_s;
        QTest::newRow("empty") << QString() << u"P"_s;
        QTest::newRow("blank") << u" \t "_s << u"P"_s;
    }
    void initialsOfNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(initials(name), expected);
    }
};

// No window is created, so the tests run without a display.
QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
