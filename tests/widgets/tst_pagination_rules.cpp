/*
 * Pins the page windows and the French texts of the pager without building a widget. Each `_data`
 * slot fills a table, and Qt Test runs the slot of the same name once per row; a sweep over many
 * page counts then checks a rule on gaps that holds beyond the listed rows. A page beyond the last
 * is treated in two ways: `visiblePages` takes the number as reported, while
 * `PaginationRange::compute` corrects it before the text is made.
 */
#include "widgets/paging.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The page window and the range text under the order list.
class TestPaginationRules : public QObject
{
    Q_OBJECT

private:
    static constexpr qint64 G = kPageGap;

private Q_SLOTS:
    void visiblePagesWindow_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("expected");

        QTest::newRow("no pages") << qint64(1) << qint64(0) << QList<qint64>{};
        QTest::newRow("one page") << qint64(1) << qint64(1) << QList<qint64>{1};
        QTest::newRow("7 pages all shown") << qint64(4) << qint64(7) << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("8 pages, first") << qint64(1) << qint64(8) << QList<qint64>{1, 2, G, 8};
        // A gap needs two hidden pages or more. Around 4 stand 3 and 5: page 2 alone is missing
        // before 3, so it is shown, while 6 and 7 fold into a gap before 8.
        QTest::newRow("8 pages, 4") << qint64(4) << qint64(8) << QList<qint64>{1, 2, 3, 4, 5, G, 8};
        QTest::newRow("8 pages, 5") << qint64(5) << qint64(8) << QList<qint64>{1, G, 4, 5, 6, 7, 8};
        QTest::newRow("20 pages, 1") << qint64(1) << qint64(20) << QList<qint64>{1, 2, G, 20};
        QTest::newRow("20 pages, 4") << qint64(4) << qint64(20) << QList<qint64>{1, 2, 3, 4, 5, G, 20};
        QTest::newRow("20 pages, 5") << qint64(5) << qint64(20) << QList<qint64>{1, G, 4, 5, 6, G, 20};
        QTest::newRow("20 pages, 16") << qint64(16) << qint64(20) << QList<qint64>{1, G, 15, 16, 17, G, 20};
        // The far end follows the same rule: 19 alone lies between 18 and 20, so it is shown,
        // whereas page 16 still has 18 and 19 to hide.
        QTest::newRow("20 pages, 17") << qint64(17) << qint64(20) << QList<qint64>{1, G, 16, 17, 18, 19, 20};
        QTest::newRow("20 pages, 20") << qint64(20) << qint64(20) << QList<qint64>{1, G, 19, 20};
        // A backend page beyond the last one: the raw number drives the window.
        QTest::newRow("page 15 of 10") << qint64(15) << qint64(10) << QList<qint64>{1, G, 10};
    }

    void visiblePagesWindow()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(visiblePages(current, total), expected);
    }

    void gapsAlwaysHideTwoPagesOrMore()
    {
        for (qint64 total = 8; total <= 30; ++total) {
            for (qint64 current = 1; current <= total; ++current) {
                const QList<qint64> pages = visiblePages(current, total);
                // Both ends must be real pages before the loop runs: a gap there would make
                // `pages[i - 1]` or `pages[i + 1]` read outside the list. A failed compare leaves
                // the slot at once.
                QCOMPARE(pages.first(), 1);
                QCOMPARE(pages.last(), total);
                for (qsizetype i = 0; i < pages.size(); ++i) {
                    // Neighbours 1 and 4 differ by 3 and hide 2 and 3; a difference of 2 would
                    // hide a single page.
                    if (pages[i] == kPageGap)
                        QVERIFY2(pages[i + 1] - pages[i - 1] >= 3,
                                 qPrintable(u"%1 of %2"_s.arg(current).arg(total)));
                }
            }
        }
    }

    void rangeText_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("totalPages");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<qint64>("totalItems");
        QTest::addColumn<qint64>("shownPage");
        QTest::addColumn<QString>("text");

        QTest::newRow("middle page") << qint64(3) << qint64(10) << 10 << qint64(95) << qint64(3)
                                     << u"21–30 sur 95 résultats"_s;
        // Page 10 would end at 10 * 10 = 100, so the end is cut to the 95 items there are.
        QTest::newRow("last, partial")
            << qint64(10) << qint64(10) << 10 << qint64(95) << qint64(10) << u"91–95 sur 95 résultats"_s;
        QTest::newRow("one result, still plural")
            << qint64(1) << qint64(1) << 10 << qint64(1) << qint64(1) << u"1–1 sur 1 résultats"_s;
        QTest::newRow("page beyond the last")
            << qint64(15) << qint64(10) << 10 << qint64(95) << qint64(10) << u"91–95 sur 95 résultats"_s;
        QTest::newRow("page 0 reported")
            << qint64(0) << qint64(4) << 20 << qint64(70) << qint64(1) << u"1–20 sur 70 résultats"_s;
        // With nothing to show the range starts at 0, not at 1, though the shown page is still 1.
        QTest::newRow("no pages") << qint64(3) << qint64(0) << 10 << qint64(0) << qint64(1)
                                  << u"0–0 sur 0 résultats"_s;
        // (120 - 1) * 50 + 1 = 5951 and 120 * 50 = 6000, both written without a thousands
        // separator.
        QTest::newRow("no grouping") << qint64(120) << qint64(200) << 50 << qint64(10000) << qint64(120)
                                     << u"5951–6000 sur 10000 résultats"_s;
    }

    void rangeText()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, totalPages);
        QFETCH(int, pageSize);
        QFETCH(qint64, totalItems);
        QFETCH(qint64, shownPage);
        QFETCH(QString, text);

        const PaginationRange range = PaginationRange::compute(current, totalPages, pageSize, totalItems);
        // The range text holds item numbers only, so the corrected page is compared on its own.
        QCOMPARE(range.shownPage, shownPage);
        QCOMPARE(paginationRangeText(range, totalItems), text);
    }

    void narrowPageText()
    {
        QCOMPARE(paginationPageText(3, 12), u"Page 3 sur 12"_s);
        QCOMPARE(paginationPageText(1500, 2000), u"Page 1500 sur 2000"_s);
    }
};

QTEST_GUILESS_MAIN(TestPaginationRules)
#include "tst_pagination_rules.moc"
