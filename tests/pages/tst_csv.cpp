#include "harness/await_task.h"
#include "support/page_fixtures.h"

#include "data/selvane_finances.h"
#include "pages/csv.h"
#include "pages/finances/finances_csv.h"
#include "pages/orders/orders_csv.h"
#include "pages/shell/csv_exports.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The cells of `document` as a spreadsheet reads them with `separator`: a quote opens a quoted field only
// at the start of a field (elsewhere it is a plain character), "" inside one is a quote, CRLF ends a line.
QStringList cellsOf(const QString &document, QChar separator)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool atStart = true;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const QChar c = document.at(i);
        if (quoted) {
            if (c != u'"')
                cell += c;
            else if (i + 1 < document.size() && document.at(i + 1) == u'"')
                cell += document.at(++i);
            else
                quoted = false;
            continue;
        }
        if (atStart && c == u'"') {
            quoted = true;
            atStart = false;
            continue;
        }
        if (c == separator || c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < document.size() && document.at(i + 1) == u'\n')
                ++i;
            cells << std::exchange(cell, {});
            atStart = true;
            continue;
        }
        cell += c;
        atStart = false;
    }
    if (!cell.isEmpty())
        cells << cell;
    return cells;
}

// A cell a spreadsheet would run: it starts with a formula sign and is not a plain amount.
bool runsAsFormula(const QString &cell)
{
    static const QRegularExpression amount(u"^-?\\d+(,\\d+)?$"_s);
    return !cell.isEmpty() && u"=+-@\t\r"_s.contains(cell.front()) && !amount.match(cell).hasMatch();
}

QString document(const QByteArray &csv)
{
    return QString::fromUtf8(csv.mid(3)); // after the byte-order mark
}

} // namespace

// Spreadsheet files for French spreadsheets: their exact bytes, outside text that never runs as a formula
// whichever separator a spreadsheet splits on, and the orders fetched for an export.
class TestCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Byte-order mark, header, movements then cash-outs, ";" between fields, CRLF, ISO dates with their
    // offset, amounts with a decimal comma, fields with ";", "," or quotes quoted, formula starts kept text.
    void financesBytes()
    {
        SelvaneFinances finances;
        finances.movements = {
            fixtures::movement(5230, u"Commande #QN-10480 livrée; réglée, 2 plats"_s, 12345.5, u"confirmed"_s,
                               fixtures::at(28, 20, 15), u"Chez Tantie Awa · Plateau"_s, u"Quenordis"_s),
            fixtures::movement(5229, u"Retrait \"Wave\""_s, -45000.25, u"pending"_s, fixtures::at(3, 9, 5),
                               u"=HYPERLINK(\"x\")"_s, u" Awa Koné "_s, u"+225 07 48 21 93 10"_s),
            fixtures::movement(5228, u"Illisible"_s, std::nan(""), u"mystère"_s, fixtures::at(1, 0, 0)),
        };
        finances.cashouts = {fixtures::cashout(812, 45000, u"orange_money"_s, u"paid"_s,
                                               fixtures::at(27, 10, 0), std::nullopt, u"0748219310"_s)};

        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Type;Référence;Date;Établissement;Libellé;Montant;Statut;Moyen;Numéro payé;Auteur;"
            "Téléphone de l’auteur\r\n"
            "Mouvement;#MVT-5230;2025-03-28T21:15:00+01:00;Chez Tantie Awa · Plateau;"
            "\"Commande #QN-10480 livrée; réglée, 2 plats\";12345,5;Confirmé;;;Quenordis;\r\n"
            "Mouvement;#MVT-5229;2025-03-03T10:05:00+01:00;\"'=HYPERLINK(\"\"x\"\")\";"
            "\"Retrait \"\"Wave\"\"\";-45000,25;En cours;;;Awa Koné;'+225 07 48 21 93 10\r\n"
            "Mouvement;#MVT-5228;2025-03-01T01:00:00+01:00;Chez Tantie Awa · Plateau;Illisible;;mystère;;;;\r\n"
            "Retrait;#RET-812;2025-03-27T11:00:00+01:00;Maquis Le Baobab;Retrait Orange Money;45000;Versé;"
            "Orange Money;0748219310;Awa Koné;'+225 07 48 21 93 10\r\n";
        const QByteArray written = financesCsv(finances);
        if (written != expected)
            qWarning().noquote() << QString::fromUtf8(written);
        QCOMPARE(written, expected);
    }

    void ordersBytes()
    {
        SelvaneOrder order = fixtures::pendingOrder();
        order.customerName = u"Aïcha \"Tantie\" Koné"_s;
        order.netAmount = 11250.5;
        const QByteArray expected = "\xEF\xBB\xBF"
                                    "Référence;Date;Établissement;Client;Téléphone;Montant;Montant net;Paiement;"
                                    "Statut\r\n"
                                    "#QN-10482;2025-03-07T13:41:00+01:00;Chez Tantie Awa · Plateau;"
                                    "\"Aïcha \"\"Tantie\"\" Koné\";'+225 07 48 21 93 10;12500;11250,5;"
                                    "Wave · payé;À valider\r\n";
        QCOMPARE(ordersCsv({order}), expected);
    }

    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("cell");
        QTest::newRow("whole") << 1500.0 << u"1500"_s;
        QTest::newRow("no grouping") << 1234567.0 << u"1234567"_s;
        QTest::newRow("negative") << -1500.0 << u"-1500"_s;
        QTest::newRow("decimal comma") << 2500.5 << u"2500,5"_s;
        QTest::newRow("two decimals at most") << 0.125 << u"0,13"_s;
        QTest::newRow("tiny negative") << -0.001 << u"0"_s;
        QTest::newRow("unreadable") << std::nan("") << QString();
    }
    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, cell);
        QCOMPARE(csvAmount(amount), cell);
    }

    // Each payload in every text field of both exports, read back with each separator a spreadsheet may
    // pick: no cell starts with a formula sign.
    void formulaPayloads_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("between semicolons") << u";=1+1;"_s;
        QTest::newRow("at") << u"@SUM(A1)"_s;
        QTest::newRow("plus") << u"+1"_s;
        QTest::newRow("minus") << u"-2+3"_s;
        QTest::newRow("tab") << u"\t=1+1"_s;
        QTest::newRow("carriage return") << u"\r=1+1"_s;
        QTest::newRow("after a comma") << u"Frais,=1+1"_s;
        QTest::newRow("after a tab") << u"Frais\t@SUM(A1)"_s;
        QTest::newRow("after a quote") << u"Frais \"=1+1\""_s;
        QTest::newRow("after a line break") << u"Frais\n-2+3"_s;
    }
    void formulaPayloads()
    {
        QFETCH(QString, payload);
        SelvaneFinances finances;
        finances.movements = {fixtures::movement(1, payload, -2500.5, payload, fixtures::at(1, 9, 0), payload,
                                                 payload, payload)};
        finances.cashouts = {fixtures::cashout(2, 45000, payload, payload, fixtures::at(1, 9, 0), std::nullopt,
                                               payload, payload, payload, payload)};
        SelvaneOrder order = fixtures::order(3, payload, payload, payload, u"ready"_s, payload, -10.5,
                                             fixtures::at(1, 9, 0), payload, payload);
        // Each document with the number of cells it holds: read with its own separator, nothing is split.
        for (const auto &[csv, cellCount] : {std::pair(financesCsv(finances), 3 * 11),
                                             std::pair(ordersCsv({order}), 2 * 9)}) {
            QCOMPARE(cellsOf(document(csv), u';').size(), cellCount);
            for (const QChar separator : {u',', u';', u'\t'}) {
                for (const QString &cell : cellsOf(document(csv), separator))
                    QVERIFY2(!runsAsFormula(cell),
                             qPrintable(u"read with '%1': %2"_s.arg(separator == u'\t' ? u"tab"_s : QString(separator),
                                                                    cell)));
            }
        }
    }

    // The orders of an export: page after page of 100 until the last, each order once.
    void allOrders_data()
    {
        QTest::addColumn<QList<int>>("pageSizes"); // orders on each page the backend has
        QTest::addColumn<int>("totalPages");       // as the backend says
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("orders");
        QTest::newRow("none") << QList<int>{0} << 0 << 1 << 0;
        QTest::newRow("one short page") << QList<int>{42} << 1 << 1 << 42;
        QTest::newRow("full pages then a short one") << QList<int>{100, 100, 7} << 3 << 3 << 207;
        QTest::newRow("exactly full pages") << QList<int>{100, 100} << 2 << 2 << 200;
        QTest::newRow("a page count that lags") << QList<int>{100, 100, 3} << 1 << 1 << 100;
        QTest::newRow("orders pushed onto the next page") << QList<int>{100, -100, 20} << 3 << 3 << 120;
    }
    void allOrders()
    {
        QFETCH(QList<int>, pageSizes);
        QFETCH(int, totalPages);
        QFETCH(int, requests);
        QFETCH(int, orders);
        QList<std::pair<qint64, int>> asked;
        // A negative count repeats the orders of the page before (new orders pushed them on).
        const auto fetch = [&](qint64 page, int pageSize) -> QCoro::Task<SelvaneOrderPage> {
            asked.append({page, pageSize});
            SelvaneOrderPage result;
            result.page = page;
            result.totalPages = totalPages;
            const int count = pageSizes.value(page - 1);
            const qint64 firstId = count < 0 ? (page - 2) * 100 : (page - 1) * 100;
            for (int i = 0; i < std::abs(count); ++i)
                result.orders.append(fixtures::order(firstId + i + 1, u"Client"_s, {}, u"Maquis"_s,
                                                     u"ready"_s, u"delivered"_s, 1000, fixtures::at(1, 9, 0)));
            co_return result;
        };
        const QList<SelvaneOrder> received = awaitTask(CsvExports::allOrders(fetch));
        QCOMPARE(received.size(), orders);
        QCOMPARE(asked.size(), requests);
        for (qsizetype i = 0; i < asked.size(); ++i)
            QCOMPARE(asked.at(i), (std::pair<qint64, int>(i + 1, CsvExports::kOrdersPerRequest)));
        QSet<qint64> ids;
        for (const SelvaneOrder &order : received)
            ids.insert(order.id);
        QCOMPARE(ids.size(), received.size());
    }
};

QTEST_MAIN(TestCsv)
#include "tst_csv.moc"
