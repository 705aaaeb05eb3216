/*
 * Tests a layout that wraps its items into lines, in two modes. With a column rule, the available
 * width picks the number of columns and the cards are stretched to fill the line. Without one,
 * items keep their own width and wrap when the next does not fit. The rule and the width
 * calculation are tested alone first, then the placement of real widgets.
 */
#include "widgets/wrap_layout.h"

#include <QTest>
#include <QWidget>

// Card grids: columns from the available width and card widths that fill it.
class TestWrapLayout : public QObject
{
    Q_OBJECT

private:
    // Four columns from 1150 up, two from 650 up, and one below that.
    static ColumnRule dashboardRule() { return ColumnRule({{1150, 4}, {650, 2}}); }

    // The caller owns the returned grid, and the grid owns the cards. The pointers put into the
    // list are valid only as long as the grid lives.
    static QWidget *cardGrid(ColumnRule rule, int count, QList<QWidget *> &cards)
    {
        auto *grid = new QWidget;
        auto *layout = new WrapLayout(std::move(rule), 16, grid);
        for (int i = 0; i < count; ++i) {
            auto *card = new QWidget;
            card->setFixedHeight(90);
            card->setMinimumWidth(10);
            card->setMaximumWidth(QWIDGETSIZE_MAX);
            layout->addWidget(card);
            cards.append(card);
        }
        return grid;
    }

private Q_SLOTS:
    void columnRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1150") << 1150 << 4;
        QTest::newRow("1149") << 1149 << 2;
        QTest::newRow("650") << 650 << 2;
        QTest::newRow("649") << 649 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("5000") << 5000 << 4;
    }

    void columnRule()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(dashboardRule().columnsFor(width), columns);
    }

    void breakpointsGivenInAnyOrder()
    {
        // The same breakpoints as in dashboardRule(), given smallest first. If the first match in
        // the given order won, 1200 would yield 2.
        const ColumnRule rule({{650, 2}, {1150, 4}});
        QCOMPARE(rule.columnsFor(1200), 4);
        QCOMPARE(rule.columnsFor(700), 2);
    }

    void cardWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("4 even") << 1216 << 4 << QList<int>{292, 292, 292, 292};
        // 1150 − 3 × 16 = 1102, and 1102 / 4 is 275 with 2 left over, so the first two cards get
        // one pixel more.
        QTest::newRow("4 with leftover") << 1150 << 4 << QList<int>{276, 276, 275, 275};
        QTest::newRow("2") << 1149 << 2 << QList<int>{567, 566};
        QTest::newRow("1") << 649 << 1 << QList<int>{649};
        // The gaps alone need 48 of the 20 pixels, so the widths stop at 0 and do not become
        // negative.
        QTest::newRow("narrower than the gaps") << 20 << 4 << QList<int>{0, 0, 0, 0};
    }

    void cardWidths()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(QList<int>, widths);
        QCOMPARE(WrapLayout::cardWidths(width, columns, 16), widths);
    }

    // The four cards of the dashboard at the three widths of interest.
    void placesCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("height");
        QTest::newRow("1150: one line") << 1150 << 4 << 90;
        QTest::newRow("1149: two lines") << 1149 << 2 << 90 * 2 + 16;
        QTest::newRow("649: four lines") << 649 << 1 << 90 * 4 + 16 * 3;
    }

    void placesCards()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        QFETCH(int, height);

        QList<QWidget *> cards;
        std::unique_ptr<QWidget> grid(cardGrid(dashboardRule(), 4, cards));
        QCOMPARE(grid->layout()->heightForWidth(width), height);
        grid->resize(width, height);
        // The grid is never shown, so the layout has to be run by hand before the positions are
        // read.
        grid->layout()->activate();

        const QList<int> widths = WrapLayout::cardWidths(width, perLine, 16);
        for (int i = 0; i < cards.size(); ++i) {
            const QRect geometry = cards[i]->geometry();
            QCOMPARE(geometry.width(), widths[i % perLine]);
            QCOMPARE(geometry.y(), (i / perLine) * (90 + 16));
        }
        // Each line ends exactly at the right edge.
        QCOMPARE(cards[perLine - 1]->geometry().right(), width - 1);
    }

    void naturalWidthsWrap()
    {
        QWidget row;
        auto *layout = new WrapLayout(8, &row);
        QList<QWidget *> chips;
        for (int i = 0; i < 4; ++i) {
            auto *chip = new QWidget;
            chip->setFixedSize(100, 40);
            layout->addWidget(chip);
            chips.append(chip);
        }
        QCOMPARE(layout->heightForWidth(424), 40); // 4 × 100 + 3 × 8 fits exactly
        // One pixel short, so the fourth chip moves to a second line: 40 + 8 + 40 = 88.
        QCOMPARE(layout->heightForWidth(423), 40 + 8 + 40);
        // Three chips need 3 × 100 + 2 × 8 = 316 of the 330 pixels and a fourth would need 424.
        // The third chip starts at 2 × 108 = 216 and keeps its width, and the fourth starts the
        // next line at y = 40 + 8 = 48.
        row.resize(330, 88);
        layout->activate();
        QCOMPARE(chips[2]->geometry(), QRect(216, 0, 100, 40));
        QCOMPARE(chips[3]->geometry(), QRect(0, 48, 100, 40));
    }
};

QTEST_MAIN(TestWrapLayout)
#include "tst_wrap_layout.moc"
