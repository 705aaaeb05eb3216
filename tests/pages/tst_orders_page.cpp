/*
 * Checks the order list from its text and colour helpers up to the assembled page. The helpers are
 * called directly with fixture orders, while the widgets are built, resized and clicked, and their
 * signals are gathered in local lists for comparison. The ids and references expected here come
 * from the shared fixtures, so a change there has to be followed here. Tests that depend on the
 * layout show the widget first; the others read it unshown.
 */
#include "support/page_fixtures.h"

#include "pages/formatting.h"
#include "pages/order_list/adaptive_order_list.h"
#include "pages/order_list/order_table_row.h"
#include "pages/order_list/order_tile.h"
#include "pages/order_list/orders_panel.h"
#include "pages/order_list/orders_table.h"
#include "pages/orders/orders_page.h"
#include "pages/orders/orders_table_scroll.h"
#include "pages/orders/status_chip.h"
#include "pages/statuses.h"
#include "widgets/inline_empty.h"
#include "widgets/pagers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Compares channel by channel, alpha included, with a tolerance of 1 for rounding in blends: an
// expected alpha of 0x9C accepts 0x9B to 0x9D. fromRgba is needed because QColor's QRgb
// constructor ignores alpha.
bool near(const QColor &actual, QRgb expected)
{
    const QColor wanted = QColor::fromRgba(expected);
    return std::abs(actual.red() - wanted.red()) <= 1 && std::abs(actual.green() - wanted.green()) <= 1 &&
           std::abs(actual.blue() - wanted.blue()) <= 1 && std::abs(actual.alpha() - wanted.alpha()) <= 1;
}

// isVisibleTo() asks whether a label would show if root were shown. It therefore works on a widget
// that was never shown, as in listAreaForAPage, and still skips labels hidden explicitly.
QStringList visibleLabelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root))
            texts << label->text();
    }
    return texts;
}

} // namespace

// The orders page: header chips, the list as table or tiles, row colours and the list area's title.
class TestOrdersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countTitle_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        // Zero takes the plural; 1 alone is singular.
        QTest::newRow("none") << qint64(0) << u"0 résultats"_s;
        QTest::newRow("one") << qint64(1) << u"1 résultat"_s;
        QTest::newRow("two") << qint64(2) << u"2 résultats"_s;
        QTest::newRow("not grouped") << qint64(1234) << u"1234 résultats"_s;
    }

    void countTitle()
    {
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(orderCountTitle(count), title);
    }

    // One result still gets the pager; it gives way to the empty notice at a total of 0.
    void listAreaForAPage_data()
    {
        QTest::addColumn<qint64>("totalCount");
        QTest::addColumn<bool>("paged");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing found") << qint64(0) << false << true;
        QTest::newRow("one result") << qint64(1) << true << false;
        QTest::newRow("many") << qint64(118) << true << false;
    }

    void listAreaForAPage()
    {
        QFETCH(qint64, totalCount);
        QFETCH(bool, paged);
        QFETCH(bool, empty);

        // Rounds the page count up for ten orders a page: 118 gives 127 / 10 = 12, 1 gives 1 and 0
        // gives 0.
        SelvaneOrderPage page = fixtures::orderPage(1, (totalCount + 9) / 10, totalCount);
        // Makes the order list agree with a total of 0, whatever the fixture put in it.
        if (empty)
            page.orders.clear();
        // The area is built without a parent, so the test owns it and must delete it.
        std::unique_ptr<OrdersTableScroll> area(buildOrdersTable(page, 10));
        QCOMPARE(area->findChild<SmartPagination *>() != nullptr, paged);
        QCOMPARE(area->findChild<InlineEmpty *>() != nullptr, empty);
        QVERIFY(visibleLabelTexts(area->panel()).contains(orderCountTitle(totalCount)));
    }

    void paginationReportsToTheShell()
    {
        QList<qint64> pages;
        QList<int> sizes;
        // Page 3 at 20 a page starts at 2 × 20 + 1 = 41 and ends at 60, the range expected in the
        // pager's text below.
        std::unique_ptr<OrdersTableScroll> area(buildOrdersTable(fixtures::orderPage(3, 12, 118), 20));
        connect(area.get(), &OrdersTableScroll::pageChanged, this, [&pages](qint64 page) { pages << page; });
        connect(area.get(), &OrdersTableScroll::pageSizeChanged, this, [&sizes](int size) { sizes << size; });
        area->resize(1200, 900);
        area->show();
        auto *pager = area->findChild<SmartPagination *>();
        QVERIFY(pager);
        const QStringList texts = visibleLabelTexts(pager);
        QVERIFY2(texts.contains(u"41–60 sur 118 résultats"_s), qPrintable(texts.join(u" | "_s)));
        // Emits the pager's own signals instead of clicking, so this covers the forwarding through
        // the area and not the pager's buttons.
        Q_EMIT pager->pageChanged(4);
        Q_EMIT pager->pageSizeChanged(50);
        QCOMPARE(pages, QList<qint64>{4});
        QCOMPARE(sizes, QList<int>{50});
    }

    // The table from a panel width of 820, tiles below.
    void tableOrTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // 820 and 819 sit on either side of the switch; the other rows are well clear of it.
        QTest::newRow("820") << 820 << true;
        QTest::newRow("819") << 819 << false;
        QTest::newRow("1400") << 1400 << true;
        QTest::newRow("360") << 360 << false;
    }

    void tableOrTiles()
    {
        QFETCH(int, width);
        QFETCH(bool, table);

        OrdersPanel panel(fixtures::recentOrders(), u"Commandes récentes"_s);
        // The panel's height depends on its width, so it is worked out for the width under test.
        panel.resize(width, panel.heightForWidth(width));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        AdaptiveOrderList *list = panel.orderList();
        QCOMPARE(list->showsTable(), table);
        // Only the form shown is built.
        QCOMPARE(list->table() != nullptr, table);
        // Exactly one form exists at a time: table() is null when tiles show, and tiles() is empty
        // when the table shows.
        QCOMPARE(list->tiles().isEmpty(), table);
        QVERIFY(table ? list->table()->isVisible() : list->tiles().first()->isVisible());
        // The panel is as tall as what it shows.
        QCOMPARE(list->height(), list->heightForWidth(list->width()));
    }

    void clickingOpensTheOrder()
    {
        QList<qint64> opened;
        OrdersPanel panel(fixtures::recentOrders(), u"Commandes récentes"_s);
        connect(&panel, &OrdersPanel::orderActivated, this,
                [&opened](const SelvaneOrder &order) { opened << order.id; });
        panel.resize(1000, panel.heightForWidth(1000));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The third row must be order 10479 in the fixture's order; the second tile, further down,
        // must be 10481.
        OrderTableRow *row = panel.orderList()->table()->rows().at(2);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(opened, QList<qint64>{10479});
        // A click opens the order without leaving the row checked.
        QVERIFY(!row->isChecked());

        // 600 is below the switch at 820, so the same panel changes to tiles. The row pointer
        // taken above must not be used after this.
        panel.resize(600, panel.heightForWidth(600));
        // Waits for the tiles to be built and shown before one is clicked.
        QTRY_VERIFY(panel.orderList()->tiles().first()->isVisible());
        QTest::mouseClick(panel.orderList()->tiles().at(1), Qt::LeftButton);
        // The list still holds the first click, so both ids are expected. The extra parentheses
        // keep the macro from splitting its argument at the comma.
        QCOMPARE(opened, (QList<qint64>{10479, 10481}));
    }

    void emptyList()
    {
        bool viewAll = false;
        OrdersPanel panel({}, u"Commandes récentes"_s, OrdersPanel::ViewAll::Offered);
        connect(&panel, &OrdersPanel::viewAllRequested, this, [&viewAll] { viewAll = true; });
        // With no orders the panel builds no list at all, so callers of orderList() must expect
        // null.
        QVERIFY(!panel.orderList());
        auto *empty = panel.findChild<InlineEmpty *>();
        QVERIFY(empty);
        QCOMPARE(empty->accessibleName(), u"Aucune commande"_s);
        QCOMPARE(empty->accessibleDescription(), u"Aucune donnée ne correspond aux critères sélectionnés."_s);
        auto *button = panel.findChild<QPushButton *>();
        QVERIFY(button);
        QCOMPARE(button->text(), u"Tout voir"_s);
        // click() works on a button that was never shown, so this test needs no window.
        button->click();
        QVERIFY(viewAll);
    }

    // Expected colours are written as 0xAARRGGBB, with alpha first.
    void rowBackground_data()
    {
        QTest::addColumn<QString>("foodOrderStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("pending") << u"pending_validation"_s << u"pending"_s << false << QRgb(0x96FFF2E8);
        QTest::newRow("preparing") << u"preparing"_s << u"accepted"_s << false << QRgb(0xA5EAF3FF);
        // A delivered order gets no tint, even with foodOrderStatus at ready.
        QTest::newRow("delivered") << u"ready"_s << u"delivered"_s << false << QRgb(0x00000000);
        // Navy at alpha 14 over white.
        QTest::newRow("delivered, hovered") << u"ready"_s << u"delivered"_s << true << QRgb(0xFFF1F4F6);
        // Navy at alpha 14 over the translucent orange tint: a little more opaque, a little darker.
        QTest::newRow("pending, hovered")
            << u"pending_validation"_s << u"pending"_s << true << QRgb(0x9CE9E0DC);
    }

    void rowBackground()
    {
        QFETCH(QString, foodOrderStatus);
        QFETCH(QString, status);
        QFETCH(bool, hovered);
        QFETCH(QRgb, expected);
        // Starts from a complete pending order and changes just the two fields that the rows vary.
        SelvaneOrder order = fixtures::pendingOrder();
        order.foodOrderStatus = foodOrderStatus;
        order.status = status;
        const QColor colour = orderRowBackground(order, hovered);
        QVERIFY2(near(colour, expected), qPrintable(colour.name(QColor::HexArgb)));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("customerPhone");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("tileLine");
        QTest::newRow("named") << u"Fatou Ndiaye"_s << u"+221 77 412 88 05"_s << u"Fatou Ndiaye"_s
                               << u"Fatou Ndiaye · Maquis Le Baobab"_s;
        // Without a name the client text falls back to the phone number. The tile line has no such
        // fallback and begins with its separator.
        QTest::newRow("no name") << QString() << u"+221 77 412 88 05"_s << u"+221 77 412 88 05"_s
                                 << u" · Maquis Le Baobab"_s;
    }

    void texts()
    {
        QFETCH(QString, customerName);
        QFETCH(QString, customerPhone);
        QFETCH(QString, client);
        QFETCH(QString, tileLine);
        SelvaneOrder order = fixtures::pendingOrder();
        order.customerName = customerName;
        order.customerPhone = customerPhone;
        order.selvaneName = u"Maquis Le Baobab"_s;
        QCOMPARE(orderClientText(order), client);
        QCOMPARE(OrderTile::detailText(order), tileLine);
        // The reference does not depend on the name or phone, so it is the same for both rows.
        QCOMPARE(orderReference(order), u"#QN-10482"_s);
    }

    void tileAccessibleLabel_data()
    {
        QTest::addColumn<QString>("foodOrderStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::newRow("pending") << u"pending_validation"_s << u"pending"_s
                                 << u"Ouvrir la commande QN-10482, à valider"_s;
        QTest::newRow("preparing") << u"preparing"_s << u"accepted"_s
                                   << u"Ouvrir la commande QN-10482, en cours"_s;
        // foodOrderStatus still says pending_validation, but the delivered status wins and the
        // label has no suffix.
        QTest::newRow("delivered") << u"pending_validation"_s << u"delivered"_s
                                   << u"Ouvrir la commande QN-10482"_s;
    }

    void tileAccessibleLabel()
    {
        QFETCH(QString, foodOrderStatus);
        QFETCH(QString, status);
        QFETCH(QString, label);
        SelvaneOrder order = fixtures::pendingOrder();
        order.foodOrderStatus = foodOrderStatus;
        order.status = status;
        const OrderTile tile(order, {});
        QCOMPARE(tile.accessibleName(), label);
        // The key is the same in all three rows, so it identifies the order whatever its status.
        QCOMPARE(tile.identityKey(), u"order-10482"_s);
    }

    void chips()
    {
        // The header takes a status key, not a label: "delivered" has to select the chip
        // "Terminées".
        OrdersHeader header(u"delivered"_s);
        QSignalSpy chosen(&header, &OrdersHeader::statusSelected);
        QStringList labels;
        QString selected;
        for (StatusChip *chip : header.chips()) {
            labels << chip->text();
            if (chip->isSelected())
                selected = chip->text();
        }
        QCOMPARE(labels, (QStringList{u"Toutes"_s, u"En cours"_s, u"Terminées"_s, u"Annulées"_s}));
        QCOMPARE(selected, u"Terminées"_s);

        // Clicked out of display order, so the keys below show that each chip sends its own:
        // positions 2, 0, 1, 3 give delivered, all, in_progress, cancelled.
        header.chips().at(2)->click(); // the selected one asks again
        header.chips().at(0)->click();
        header.chips().at(1)->click();
        header.chips().at(3)->click();
        QStringList keys;
        // as_const keeps the loop from detaching the spy's list.
        for (const QList<QVariant> &signal : std::as_const(chosen))
            keys << signal.first().toString();
        QCOMPARE(keys, (QStringList{u"delivered"_s, u"all"_s, u"in_progress"_s, u"cancelled"_s}));
        QVERIFY(header.chips().at(2)->isSelected()); // the page is rebuilt by the shell, not by the chip
    }

    void pageKeepsTheHeaderAboveTheListArea()
    {
        QLabel *listArea = nullptr;
        // The page is given a function that builds its list area under the parent it passes in.
        // The label is kept by pointer for the geometry checks and belongs to that parent.
        OrdersPage page(u"all"_s, [&](QWidget *parent) { return listArea = new QLabel(u"list"_s, parent); });
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *header = page.findChild<OrdersHeader *>();
        QVERIFY(header);
        // The list area starts right under the header and takes all the remaining height: with a
        // header of 80 it would be at y = 80 and 620 tall.
        QCOMPARE(listArea->y(), header->height());
        QCOMPARE(listArea->height(), 700 - header->height());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOrdersPage)
#include "tst_orders_page.moc"
