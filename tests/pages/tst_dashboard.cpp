/*
 * Shows real dashboard pages built from fixture data at chosen widths and checks what they
 * display, where their blocks land and which signals their buttons and rows emit. Most tests
 * change a copy of the fixture, show it through one helper that fixes the content width, then
 * search the widget tree for labels, cards and buttons. The page must be exposed before its
 * geometry is read, since the layout checks compare final positions. The layout tests take widths
 * on both sides of each threshold, so a shift of one pixel there fails a row.
 */
#include "support/page_fixtures.h"

#include "pages/dashboard/dashboard_page.h"
#include "pages/dashboard/finance_summary.h"
#include "pages/dashboard/metric_card.h"
#include "pages/order_list/adaptive_order_list.h"
#include "pages/order_list/order_table_row.h"
#include "pages/order_list/orders_panel.h"
#include "pages/order_list/orders_table.h"
#include "widgets/elided_label.h"
#include "widgets/inline_empty.h"
#include "widgets/page_scroll.h"
#include "widgets/status_pill.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A dashboard whose content is `contentWidth` wide: the page adds the scroll's side spacing and is tall
// enough that no scroll bar takes width.
std::unique_ptr<DashboardPage> showDashboard(const SelvaneDashboard &dashboard, int contentWidth)
{
    auto page = std::make_unique<DashboardPage>(dashboard);
    page->resize(contentWidth + 2 * PageScroll::kSideSpacing, 4000);
    page->show();
    // QVERIFY returns without a value, so it cannot stand in this helper; the null makes the
    // caller's own QVERIFY(page) fail instead.
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// Searches at every depth and takes hidden labels too, as findChildren ignores visibility: a text
// missing from this list is in no elided label at all.
QStringList elidedTexts(const QWidget *root)
{
    QStringList texts;
    for (const ElidedLabel *label : root->findChildren<ElidedLabel *>())
        texts << label->fullText();
    return texts;
}

// The text must match exactly, and the first match wins. Null means no such button, which
// withoutFinancePermission uses to prove an absence.
QPushButton *buttonNamed(const QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// The dashboard: greeting, counters, and how its blocks arrange themselves by width.
class TestDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void greeting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        // Any run of whitespace separates words and only the first word is kept; a name without a
        // word loses the comma as well.
        QTest::newRow("two words, spaces around and inside") << u"  Awa   Koné "_s << u"Bonjour, Awa"_s;
        QTest::newRow("one word") << u"Moussa"_s << u"Bonjour, Moussa"_s;
        QTest::newRow("tabs and new lines") << u"\tSeydou\nBa"_s << u"Bonjour, Seydou"_s;
        QTest::newRow("empty") << QString() << u"Bonjour"_s;
        QTest::newRow("blank") << u"   "_s << u"Bonjour"_s;
    }

    void greeting()
    {
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        QCOMPARE(DashboardPage::greeting(name), greeting);
    }

    // The four cards: four, two or one per line, filling the width.
    void metricColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("1150") << 1150 << 4;
        QTest::newRow("1149") << 1149 << 2;
        QTest::newRow("650") << 650 << 2;
        QTest::newRow("649") << 649 << 1;
    }

    void metricColumns()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        auto page = showDashboard(fixtures::dashboard(), width);
        QVERIFY(page);
        const QList<MetricCard *> cards = page->findChildren<MetricCard *>();
        QCOMPARE(cards.size(), 4);
        // Cards on one line share the same y, so the number of distinct values is the number of
        // lines: two per line gives 4 / 2 = 2.
        QSet<int> lines;
        for (const MetricCard *card : cards) {
            lines.insert(card->y());
            // The gaps of 16 come off before the division: at 1150, (1150 - 48) / 4 = 275.5.
            // Widgets have whole-pixel widths, hence the tolerance of less than one pixel.
            const double expected = (width - 16.0 * (perLine - 1)) / perLine;
            QVERIFY2(std::abs(card->width() - expected) < 1, qPrintable(QString::number(card->width())));
        }
        QCOMPARE(lines.size(), 4 / perLine);
    }

    void financeBesideOrUnder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("1180") << 1180 << true;
        QTest::newRow("1179") << 1179 << false;
    }

    void financeBesideOrUnder()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        auto page = showDashboard(fixtures::dashboard(), width);
        QVERIFY(page);
        // Both rectangles are in parent coordinates, so comparing them needs the two blocks to
        // share a parent.
        const QRect orders = page->recentOrders()->geometry();
        const QRect finance = page->financeSummary()->geometry();
        if (beside) {
            QCOMPARE(finance.width(), 350);
            QCOMPARE(finance.top(), orders.top());
            // QRect::right() is left + width - 1, so the 1 reaches the true edge and 20 is the
            // gap. At 1180 the orders take 810 and the finance block starts 830 after their left
            // edge.
            QCOMPARE(finance.left(), orders.right() + 1 + 20);
            QCOMPARE(orders.width(), width - 350 - 20);
        } else {
            QCOMPARE(finance.width(), width);
            QCOMPARE(orders.width(), width);
            QCOMPARE(finance.top(), orders.bottom() + 1 + 20);
        }
    }

    void counters()
    {
        SelvaneDashboard dashboard = fixtures::dashboard();
        // Fixes the count that both the counter's text and the single pill of the finance summary
        // must show.
        dashboard.establishments.resize(1);
        auto page = showDashboard(dashboard, 1200);
        QVERIFY(page);
        const QStringList texts = elidedTexts(page.get());
        for (const QString &expected :
             {u"COMMANDES"_s, u"12 500"_s, u"1 établissement(s)"_s, u"EN COURS"_s, u"7"_s,
              u"à traiter maintenant"_s, u"LIVRÉES"_s, u"11 938"_s, u"412 annulée(s)"_s, u"REVENU NET"_s,
              u"48 275 300 F CFA"_s, u"commandes livrées"_s, u"DISPONIBLE"_s, u"1 284 500 F CFA"_s,
              u"À VENIR"_s, u"236 750 F CFA"_s})
            QVERIFY2(texts.contains(expected), qPrintable(expected));

        QStringList pills;
        for (const StatusPill *pill : page->financeSummary()->findChildren<StatusPill *>())
            pills << pill->label();
        QCOMPARE(pills, QStringList{u"1 établissement(s)"_s});
    }

    void withoutFinancePermission()
    {
        SelvaneDashboard dashboard = fixtures::dashboard();
        // The amounts stay in the data, so their absence below comes from the permission flag
        // alone.
        dashboard.finances.canViewFinances = false;
        auto page = showDashboard(dashboard, 1200);
        QVERIFY(page);
        auto *notice = page->financeSummary()->findChild<InlineEmpty *>();
        QVERIFY(notice);
        QCOMPARE(notice->accessibleName(), u"Accès restreint"_s);
        QCOMPARE(notice->accessibleDescription(), u"Permission financière requise."_s);
        QVERIFY(!buttonNamed(page.get(), u"Voir les opérations"_s));
        QVERIFY(!elidedTexts(page.get()).contains(u"1 284 500 F CFA"_s));
        QVERIFY(elidedTexts(page.get()).contains(u"12 500"_s)); // the counters stay
        QCOMPARE(page->recentOrders()->orderList()->table()->rows().size(), 6);
    }

    // However many recent orders the backend sends, the panel builds the first few.
    void recentOrdersAreBounded()
    {
        SelvaneDashboard dashboard = fixtures::dashboard();
        const QList<SelvaneOrder> sample = dashboard.recentOrders;
        // Appends whole copies of the sample until there are at least 5000 orders; the sample must
        // not be empty, or the loop would never end.
        while (dashboard.recentOrders.size() < 5000)
            dashboard.recentOrders += sample;
        auto page = showDashboard(dashboard, 1200);
        QVERIFY(page);
        const AdaptiveOrderList *list = page->recentOrders()->orderList();
        // Either form may hold the orders, a table or tiles, so the wait accepts both and the
        // count is read from whichever exists.
        QTRY_VERIFY(list->table() || !list->tiles().isEmpty());
        QCOMPARE(list->table() ? list->table()->rows().size() : list->tiles().size(),
                 DashboardPage::kRecentOrdersShown);
    }

    void shortcuts()
    {
        QStringList requested;
        SelvaneDashboard dashboard = fixtures::dashboard();
        // Without orders the panel shows its empty notice, and its button must still work.
        dashboard.recentOrders.clear();
        auto page = showDashboard(dashboard, 1200);
        QVERIFY(page);
        connect(page.get(), &DashboardPage::ordersRequested, this,
                [&requested] { requested << u"orders"_s; });
        connect(page.get(), &DashboardPage::financesRequested, this,
                [&requested] { requested << u"finances"_s; });
        QVERIFY(page->recentOrders()->findChild<InlineEmpty *>());
        // click() emits synchronously, so both requests are recorded, in this order, before the
        // comparison.
        buttonNamed(page.get(), u"Tout voir"_s)->click();
        buttonNamed(page.get(), u"Voir les opérations"_s)->click();
        QCOMPARE(requested, (QStringList{u"orders"_s, u"finances"_s}));
    }

    void recentOrdersOpen()
    {
        QList<qint64> opened;
        DashboardPage page(fixtures::dashboard());
        connect(&page, &DashboardPage::orderOpened, this,
                [&opened](const SelvaneOrder &order) { opened << order.id; });
        // Here 1300 is the whole page, side spacing included. The test needs the table form, as it
        // clicks a table row, and the height keeps the first row in view.
        page.resize(1300, 3000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.recentOrders()->orderList()->table()->rows().first(), Qt::LeftButton);
        QCOMPARE(opened, QList<qint64>{10482});
    }
};

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
