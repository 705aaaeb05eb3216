/*
 * Tests the pager and its page size selector from the outside: what their labels and buttons show
 * at a given width, and which signals a press sends. Pager builds a shown SmartPagination, records
 * its signals and reads its child widgets back as plain texts. The pager only reports the page
 * asked for and does not move to it, so presses made one after the other all count from the page
 * it was built with. Arrows and labels are looked up by their French texts, which must match to
 * the letter.
 */
#include "widgets/pagers.h"
#include "widgets/pagination_buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A pager with its reported choices.
struct Pager
{
    // One entry per signal, in order, so comparing the whole list also catches a signal too many.
    QList<qint64> pages;
    QList<int> sizes;
    // Declared last, so destroyed first, while the lists its signals write to still exist.
    std::unique_ptr<SmartPagination> widget;

    // The connections hold `this`, so a Pager must stay where it was built; a moved one would
    // leave them writing to the old object.
    Pager(qint64 current, qint64 totalPages, int pageSize, qint64 totalItems, int width)
    {
        widget = std::make_unique<SmartPagination>(current, totalPages, pageSize, totalItems);
        QObject::connect(widget.get(), &SmartPagination::pageChanged, widget.get(),
                         [this](qint64 page) { pages.append(page); });
        QObject::connect(widget.get(), &SmartPagination::pageSizeChanged, widget.get(),
                         [this](int size) { sizes.append(size); });
        // No parent layout applies heightForWidth() here, so the height is set by hand.
        widget->resize(width, widget->heightForWidth(width));
        // Children of a window that is not shown count as invisible, and visibleTexts() and
        // entries() would come back empty.
        widget->show();
    }

    // Compares the whole tooltip; null when no arrow has it.
    PaginationArrow *arrow(const QString &tooltip) const
    {
        for (PaginationArrow *candidate : widget->findChildren<PaginationArrow *>()) {
            if (candidate->toolTip() == tooltip)
                return candidate;
        }
        return nullptr;
    }

    // A label that exists but is hidden is left out, which is how the tests tell the wide layout
    // from the narrow one.
    QStringList visibleTexts() const
    {
        QStringList texts;
        for (const QLabel *label : widget->findChildren<QLabel *>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }

    // The page buttons and gap markers in order: numbers, "…" for a gap, "[n]" for the selected page.
    QStringList entries() const
    {
        QList<QWidget *> shown;
        for (QWidget *child : widget->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(child);
            if (child->isVisible() &&
                (qobject_cast<PaginationPage *>(child) || (label && label->text() == u"…")))
                shown << child;
        }
        // findChildren() follows the order of the object tree, not that of the screen. x() is
        // relative to the parent, so this order holds for widgets that share one.
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QStringList result;
        for (QWidget *entry : shown) {
            if (auto *page = qobject_cast<PaginationPage *>(entry))
                result << (page->isSelected() ? u"[%1]"_s.arg(page->number())
                                              : QString::number(page->number()));
            else
                result << u"…"_s;
        }
        return result;
    }

    // Finds hidden buttons too; null when the page has no button, as for one inside a gap.
    PaginationPage *pageButton(qint64 number) const
    {
        for (PaginationPage *page : widget->findChildren<PaginationPage *>()) {
            if (page->number() == number)
                return page;
        }
        return nullptr;
    }
};

} // namespace

// The pager under the order list: what it offers and what it reports.
class TestPaginationControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wideLayout_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("totalPages");
        QTest::addColumn<qint64>("totalItems");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");

        // Up to 7 pages, each has its button and there is no gap.
        QTest::newRow("7 pages") << qint64(1) << qint64(7) << qint64(70)
                                 << QStringList{u"[1]"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}
                                 << u"1–10 sur 70 résultats"_s << false << true;
        // From 8 pages on, only the first, the last and the neighbours of the current page are
        // listed: here 1, 2 and 8, with one marker for 3 to 7.
        QTest::newRow("8 pages, first")
            << qint64(1) << qint64(8) << qint64(80) << QStringList{u"[1]"_s, u"2"_s, u"…"_s, u"8"_s}
            << u"1–10 sur 80 résultats"_s << false << true;
        // Page 3 has neighbours 2 and 4. Nothing is missing between 1 and 2, so the only gap is 5
        // to 9. The range starts at (3 - 1) * 10 + 1 = 21.
        QTest::newRow("95 results, page 3") << qint64(3) << qint64(10) << qint64(95)
                                            << QStringList{u"1"_s, u"2"_s, u"[3]"_s, u"4"_s, u"…"_s, u"10"_s}
                                            << u"21–30 sur 95 résultats"_s << true << true;
        // The range stops at the total: a full page 10 would end at 100, but there are 95 results.
        QTest::newRow("95 results, last page")
            << qint64(10) << qint64(10) << qint64(95) << QStringList{u"1"_s, u"…"_s, u"9"_s, u"[10]"_s}
            << u"91–95 sur 95 résultats"_s << true << false;
        // A page past the end is shown as the last one, with its range and its disabled next
        // arrow. Page 9 is not listed here, unlike in the row above.
        QTest::newRow("page 15 of 10")
            << qint64(15) << qint64(10) << qint64(95) << QStringList{u"1"_s, u"…"_s, u"[10]"_s}
            << u"91–95 sur 95 résultats"_s << true << false;
    }

    void wideLayout()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, totalPages);
        QFETCH(qint64, totalItems);
        QFETCH(QStringList, entries);
        QFETCH(QString, range);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);

        // The page size is 10 in each row, which the expected ranges depend on.
        Pager pager(current, totalPages, 10, totalItems, 1000);
        QVERIFY(pager.widget->isWide());
        QCOMPARE(pager.entries(), entries);
        QVERIFY(pager.visibleTexts().contains(range));
        QCOMPARE(pager.arrow(u"Page précédente"_s)->isEnabled(), previousEnabled);
        QCOMPARE(pager.arrow(u"Page suivante"_s)->isEnabled(), nextEnabled);
        QCOMPARE(pager.widget->heightForWidth(1000), 44);
    }

    void arrowsLeadFromTheShownPage()
    {
        // Page 15 of 10 is shown as page 10, so the previous arrow leads to 9, not 14.
        Pager pager(15, 10, 10, 95, 1000);
        QTest::mouseClick(pager.arrow(u"Page précédente"_s), Qt::LeftButton);
        QTest::mouseClick(pager.arrow(u"Page suivante"_s), Qt::LeftButton); // disabled
        QCOMPARE(pager.pages, QList<qint64>{9});

        Pager middle(3, 10, 10, 95, 1000);
        QTest::mouseClick(middle.arrow(u"Page suivante"_s), Qt::LeftButton);
        QTest::mouseClick(middle.arrow(u"Page précédente"_s), Qt::LeftButton);
        // The second press gives 2, not 3: the pager is still on page 3 after reporting 4.
        QCOMPARE(middle.pages, (QList<qint64>{4, 2}));
    }

    void pageButtons()
    {
        Pager pager(3, 10, 10, 95, 1000);
        PaginationPage *selected = pager.pageButton(3);
        PaginationPage *other = pager.pageButton(4);
        QCOMPARE(selected->accessibleName(), u"Page 3, sélectionnée"_s);
        QCOMPARE(other->accessibleName(), u"Aller à la page 4"_s);
        QVERIFY(selected->isChecked());
        QVERIFY(!other->isChecked());

        // The selected page reports nothing, whether pressed with the mouse or through click(), so
        // 4 is the only entry below.
        QTest::mouseClick(selected, Qt::LeftButton);
        selected->click();
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(pager.pages, QList<qint64>{4});
        QVERIFY(!other->isChecked()); // a press does not select: the shell reloads
    }

    void narrowLayout()
    {
        // 118 results at 10 a page make 12 pages, the last with 8. At 700 wide, a "Page 3 sur 12"
        // label replaces the page buttons and the range.
        Pager pager(3, 12, 10, 118, 700);
        QVERIFY(!pager.widget->isWide());
        QVERIFY(pager.entries().isEmpty());
        const QStringList texts = pager.visibleTexts();
        QVERIFY(texts.contains(u"Page 3 sur 12"_s));
        QVERIFY(!texts.contains(u"21–30 sur 118 résultats"_s));
        QCOMPARE(pager.widget->heightForWidth(700), 44); // arrows and size choice side by side

        // Too narrow for both: the size choice moves under the arrows.
        const int narrow = 320;
        QVERIFY(pager.widget->heightForWidth(narrow) > 44);
        pager.widget->resize(narrow, pager.widget->heightForWidth(narrow));
        auto *selector = pager.widget->findChild<PageSizeSelector *>();
        // The first row is 44 high, so the selector starts at or below its end, against the left
        // edge.
        QVERIFY(selector->y() >= 44);
        QCOMPARE(selector->x(), 0);

        // Back to wide: the numbers and the range return.
        pager.widget->resize(900, 44);
        // The layout follows the current width in both directions, not just the one it was built
        // with.
        QVERIFY(pager.widget->isWide());
        QVERIFY(!pager.entries().isEmpty());
        QVERIFY(pager.visibleTexts().contains(u"21–30 sur 118 résultats"_s));
    }

    void threshold()
    {
        // The limit belongs to the wide layout: kWideFrom itself is wide, one pixel less is
        // narrow.
        Pager pager(3, 12, 10, 118, SmartPagination::kWideFrom);
        QVERIFY(pager.widget->isWide());
        pager.widget->resize(SmartPagination::kWideFrom - 1, 44);
        QVERIFY(!pager.widget->isWide());
    }

    void pageSizeSelector_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("20") << 20 << 20;
        QTest::newRow("50") << 50 << 50;
        // 25 is not on offer, so the selector falls back to 10.
        QTest::newRow("not a choice") << 25 << 10;
    }

    void pageSizeSelector()
    {
        QFETCH(int, given);
        QFETCH(int, shown);
        QList<int> chosen;
        PageSizeSelector selector(given);
        connect(&selector, &PageSizeSelector::pageSizeChanged, this,
                [&chosen](int size) { chosen.append(size); });
        QCOMPARE(selector.shownSize(), shown);
        QStringList items;
        for (int i = 0; i < selector.comboBox()->count(); ++i)
            items << selector.comboBox()->itemText(i);
        QCOMPARE(items, (QStringList{u"10"_s, u"20"_s, u"50"_s}));

        // Emits the combo box's own signal, as a user's choice would; index 1 is 20. The row that
        // starts at 20 expects a report as well, so choosing the size already shown is not
        // filtered out.
        selector.comboBox()->activated(1);
        QCOMPARE(chosen, QList<int>{20});
    }

    void sizeChoiceReachesTheShell()
    {
        Pager pager(3, 12, 10, 118, 1000);
        auto *combo = pager.widget->findChild<PageSizeSelector *>()->comboBox();
        // Index 2 is 50. The choice has to pass from the selector through the pager's own
        // pageSizeChanged to be recorded.
        combo->activated(2);
        QCOMPARE(pager.sizes, QList<int>{50});
    }
};

QTEST_MAIN(TestPaginationControls)
#include "tst_pagination_controls.moc"
