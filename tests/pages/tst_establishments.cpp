/*
 * Checks what the establishments page shows by building it from in-memory fixture records and
 * reading its widgets back. Every test but the pill one goes through showPage(), which sets the
 * content width and waits until the page is on screen, because positions, wrapping and visibility
 * are only settled then. A function ending in _data fills a table, and Qt Test runs the function
 * of the same name once for each entry, so column names and types must match the QFETCH calls.
 * Each test builds its own widgets; what they share is the theme, applied before the first one.
 */
#include "support/account_fixtures.h"

#include "pages/establishments/business_card.h"
#include "pages/establishments/establishments_page.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/inline_empty.h"
#include "widgets/page_scroll.h"
#include "widgets/pagers.h"
#include "widgets/pagination_buttons.h"
#include "widgets/status_pill.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An establishments page whose content is `contentWidth` wide: the page adds the scroll's side spacing
// and is tall enough that no scroll bar takes width.
std::unique_ptr<EstablishmentsPage> showPage(const QList<SelvaneEstablishment> &establishments,
                                             int contentWidth)
{
    // The caller owns the page. When the window is not exposed in time the page is destroyed here
    // and the result is null, so each caller checks it before reading anything from it.
    auto page = std::make_unique<EstablishmentsPage>(establishments);
    page->resize(contentWidth + 2 * PageScroll::kSideSpacing, 4000);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// Texts come in the order findChildren() walks the tree, and emptyList() compares that order too.
// Nothing under an unshown page is visible, so before show() the result would be empty.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

// The establishments page: its cards, how they line up by width, and what each card says.
class TestEstablishments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        // The widths stand on both sides of a limit: 950 fits three cards and 949 only two, 600
        // still fits two and 599 only one.
        QTest::newRow("950: three") << 950 << 3;
        QTest::newRow("949: two") << 949 << 2;
        QTest::newRow("600: two") << 600 << 2;
        QTest::newRow("599: one") << 599 << 1;
    }

    // Six cards, in the order of the list, left to right then wrapping, 16 apart both ways.
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        // Adding the first two again gives six cards, which fill lines of three, two or one
        // without a remainder. Names repeat, so cards are matched to records by index.
        QList<SelvaneEstablishment> list = fixtures::establishments();
        list += fixtures::establishments().mid(0, 2);
        auto page = showPage(list, width);
        QVERIFY(page);

        const QList<BusinessCard *> &cards = page->cards();
        QCOMPARE(cards.size(), 6);
        // The width left after the gaps, shared equally: (950 - 32) / 3 = 306 for three cards,
        // (949 - 16) / 2 = 466.5 for two. Widgets have whole widths, so a difference below one
        // pixel is accepted.
        const double expected = (width - 16.0 * (perLine - 1)) / perLine;
        QSet<int> lines;
        for (qsizetype index = 0; index < cards.size(); ++index) {
            const BusinessCard *card = cards.at(index);
            QCOMPARE(card->nameLabel()->text(), list.at(index).name);
            QVERIFY2(std::abs(card->width() - expected) < 1, qPrintable(QString::number(card->width())));
            lines.insert(card->y());
            if (index % perLine != 0) {
                const BusinessCard *left = cards.at(index - 1);
                QCOMPARE(card->y(), left->y());
                // QRect::right() is the last pixel inside the card, x + width - 1, so one more is
                // taken off to get the gap itself.
                QCOMPARE(card->x() - left->geometry().right() - 1, EstablishmentsPage::kCardSpacing);
            } else if (index > 0) {
                const BusinessCard *above = cards.at(index - perLine);
                // At least the spacing, not exactly: the card above may be shorter than the
                // tallest one of its line.
                QVERIFY(card->y() - above->geometry().bottom() - 1 >= EstablishmentsPage::kCardSpacing);
                QCOMPARE(card->x(), cards.first()->x());
            }
        }
        // Distinct tops count the lines, which must be six divided by the cards per line, rounded
        // up: 8 / 3 = 2, 7 / 2 = 3 and 6 / 1 = 6.
        QCOMPARE(lines.size(), (6 + perLine - 1) / perLine);
        // One card to a line takes the whole width.
        if (perLine == 1)
            QCOMPARE(cards.first()->width(), width);
    }

    void cardTexts_data()
    {
        QTest::addColumn<SelvaneEstablishment>("establishment");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("role");

        // The complete record. The other cases copy it and change only the fields they are about.
        const SelvaneEstablishment base =
            fixtures::establishment(u"Maquis Le Baobab"_s, u"maquis"_s, u"Grillades"_s,
                                    u"Rue des Jardins, Cocody"_s, true, u"owner"_s, 1250);
        QTest::newRow("cuisine, address, 1250 orders, owner")
            << base << u"Grillades"_s << u"Rue des Jardins, Cocody"_s << u"1 250 commande(s)"_s
            << u"Propriétaire"_s;
        SelvaneEstablishment kindOnly = base;
        kindOnly.cuisine.clear();
        kindOnly.orderCount = 0;
        kindOnly.role.clear();
        QTest::newRow("no cuisine: the kind; 0 orders; empty role")
            << kindOnly << u"maquis"_s << base.address << u"0 commande(s)"_s << u"Équipe"_s;
        SelvaneEstablishment bare = base;
        // With cuisine and kind both gone the detail is empty, while a missing address gets a
        // sentence of its own. The role is matched exactly: OWNER in capitals does not count as
        // the owner.
        bare.cuisine.clear();
        bare.kind.clear();
        bare.address.clear();
        bare.role = u"OWNER"_s;
        QTest::newRow("neither, no address, OWNER")
            << bare << QString() << u"Adresse non renseignée"_s << u"1 250 commande(s)"_s << u"Équipe"_s;
        SelvaneEstablishment manager = base;
        manager.role = u"manager"_s;
        manager.orderCount = 1234567;
        QTest::newRow("manager, millions of orders")
            << manager << u"Grillades"_s << base.address << u"1 234 567 commande(s)"_s << u"Équipe"_s;
        SelvaneEstablishment markup = base;
        markup.name = u"<b>Chez</b> Fatou"_s;
        markup.cuisine = u"<i>Thiéboudienne</i>"_s;
        markup.address = u"<a href='x'>Médina</a>"_s;
        QTest::newRow("backend text that looks like markup stays text")
            << markup << markup.cuisine << markup.address << u"1 250 commande(s)"_s << u"Propriétaire"_s;
    }

    void cardTexts()
    {
        QFETCH(SelvaneEstablishment, establishment);
        QFETCH(QString, detail);
        QFETCH(QString, address);
        QFETCH(QString, orders);
        QFETCH(QString, role);
        auto page = showPage({establishment}, 700);
        QVERIFY(page);
        // value(0) gives null for an empty list where first() would assert, so a page without
        // cards fails the next check cleanly.
        const BusinessCard *card = page->cards().value(0);
        QVERIFY(card);

        QCOMPARE(card->nameLabel()->text(), establishment.name);
        QCOMPARE(card->detailLabel()->text(), detail);
        QCOMPARE(card->addressLabel()->text(), address);
        QCOMPARE(card->ordersLabel()->text(), orders);
        QCOMPARE(card->roleLabel()->text(), role);
        // Comparing text() is not enough: under Qt's default AutoText the label would still return
        // the tags but draw them as formatting. Only the labels that carry record text are held to
        // this.
        for (const QLabel *label : {card->nameLabel(), card->detailLabel(), card->addressLabel()})
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void statePill_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        // fromRgba() reads 0xAARRGGBB, so the leading FF makes the tint opaque.
        QTest::newRow("active") << true << u"Actif"_s << AppColors::kGreen << QColor::fromRgba(0xFFEAF8F1);
        QTest::newRow("paused") << false << u"En pause"_s << AppColors::kOrange
                                << QColor::fromRgba(0xFFFFF2E8);
    }

    void statePill()
    {
        QFETCH(bool, active);
        QFETCH(QString, label);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        SelvaneEstablishment establishment = fixtures::establishments().first();
        establishment.isActive = active;
        BusinessCard card(establishment);
        QCOMPARE(card.statePill()->label(), label);
        QCOMPARE(card.statePill()->foreground(), foreground);
        QCOMPARE(card.statePill()->background(), background);
        QVERIFY(!card.statePill()->isCompact());
    }

    // A long address wraps inside the card instead of widening it or being cut.
    void longAddressWraps()
    {
        SelvaneEstablishment establishment = fixtures::establishments().first();
        establishment.address = u"Boulevard Valéry Giscard d’Estaing, zone 4C, en face de la pharmacie du "
                                u"Bel-Air, deuxième immeuble après le carrefour, Marcory, Abidjan"_s;
        // 599 leaves one card to a line, so the card has the full width and its size is known in
        // advance.
        auto page = showPage({establishment}, 599);
        QVERIFY(page);
        const BusinessCard *card = page->cards().first();
        QCOMPARE(card->width(), 599);
        const QLabel *address = card->addressLabel();
        QVERIFY(address->wordWrap());
        // Word wrap being on does not prove that it happened; a height of two line spacings does.
        QVERIFY(address->height() >= 2 * address->fontMetrics().lineSpacing());
        QVERIFY(address->geometry().right() < card->child()->width());
    }

    // A long list is paged on screen: only the cards of the page shown exist, and the pager moves on.
    void longListIsPaged_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("onLastPage");
        // A page holds 12 cards: 13 records need a second page for one card, and 20000 need 1667,
        // since 1666 full pages cover 19992 and leave 8.
        QTest::newRow("one page exactly") << 12 << 1 << 12;
        QTest::newRow("one more") << 13 << 2 << 1;
        QTest::newRow("twenty thousand") << 20000 << 1667 << 8;
    }
    void longListIsPaged()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, onLastPage);
        QList<SelvaneEstablishment> establishments;
        for (int index = 1; index <= count; ++index) {
            SelvaneEstablishment establishment = fixtures::establishments().first();
            establishment.name = u"Établissement %1"_s.arg(index);
            establishments << establishment;
        }
        auto page = showPage(establishments, 950);
        QVERIFY(page);
        QCOMPARE(page->cards().size(), qMin(count, EstablishmentsPage::kCardsPerPage));
        QCOMPARE(page->findChildren<BusinessCard *>().size(), page->cards().size());
        QCOMPARE(page->cards().first()->accessibleName(), u"Établissement 1"_s);
        if (pages == 1) {
            // A single page has no pager at all, so the steps below, which read it, must not run.
            QVERIFY(!page->pager());
            return;
        }
        QVERIFY(page->pager());
        QCOMPARE(page->pager()->text(), u"Page 1 sur %1"_s.arg(pages));

        page->setCurrentPage(pages);
        QCOMPARE(page->cards().size(), onLastPage);
        // The last page starts after all the full ones: for 20000 records at 1666 * 12 + 1 =
        // 19993.
        QCOMPARE(page->cards().first()->accessibleName(),
                 u"Établissement %1"_s.arg((pages - 1) * EstablishmentsPage::kCardsPerPage + 1));
        // arg() replaces every %1, so one call fills both the page and the count, as in Page 2 sur
        // 2.
        QCOMPARE(page->pager()->text(), u"Page %1 sur %1"_s.arg(pages));
        QVERIFY(!page->pager()->nextArrow()->isEnabled());
        // Retried because replaced cards may stay children of the page until the event loop has
        // run their deletion, while cards() changes at once.
        QTRY_COMPARE(page->findChildren<BusinessCard *>().size(), onLastPage);
    }

    void emptyList()
    {
        auto page = showPage({}, 900);
        QVERIFY(page);
        QVERIFY(page->cards().isEmpty());
        QVERIFY(page->emptyNotice());
        QVERIFY(page->emptyNotice()->isVisible());
        // The whole list is compared, so an unexpected label fails as well as a missing one.
        QCOMPARE(labelTexts(page.get()),
                 QStringList({u"BUSINESS"_s, u"Vos établissements"_s,
                              u"Établissements réellement affectés à votre compte Quenordis."_s,
                              u"Aucun établissement affecté"_s,
                              u"Contactez Quenordis pour rattacher un établissement à votre compte."_s}));
    }
};

QTEST_MAIN(TestEstablishments)
#include "tst_establishments.moc"
