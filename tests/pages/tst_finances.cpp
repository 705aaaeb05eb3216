/*
 * Checks the finances area from its text formatting up to whole user gestures. The lower tests
 * call the formatting and detail functions directly or read unshown panels; the others show a
 * panel, page or dialog in a real window and send it keys and clicks. Records come from fixtures
 * numbered downwards, movements from 5230 and cash-outs from 812, so an id tells which record a
 * list row or dialog stands for. Tests that read geometry wait for the window to be exposed, and
 * those that follow the keyboard focus wait for it to be active. Each test builds its own widgets.
 */
#include "support/page_fixtures.h"

#include "pages/finances/finance_details_dialog.h"
#include "pages/finances/finance_list_panel.h"
#include "pages/finances/finance_overview.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/finance_section_header.h"
#include "pages/finances/finances_csv.h"
#include "pages/finances/finances_page.h"
#include "pages/finances/money_card.h"
#include "pages/formatting.h"
#include "pages/shell/csv_exports.h"
#include "pages/statuses.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/inline_empty.h"
#include "widgets/overlay_dialog.h"
#include "widgets/page_scroll.h"
#include "widgets/pagers.h"
#include "widgets/pagination_buttons.h"
#include "widgets/snackbar_host.h"
#include "widgets/state_message_panel.h"
#include "widgets/status_pill.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The ids in the order of the panel's rows. The row class decides which record is read, and a row
// of neither class is left out, so it would show up as a missing id in the comparison.
QList<qint64> shownIds(const FinanceListPanel &panel)
{
    QList<qint64> ids;
    for (FinanceRow *row : panel.rows()) {
        if (auto *movement = qobject_cast<MovementRow *>(row))
            ids << movement->movement().id;
        else if (auto *cashout = qobject_cast<CashoutRow *>(row))
            ids << cashout->cashout().id;
    }
    return ids;
}

// The ids of `count` records numbered down from `first`, as the fixtures number them.
QList<qint64> idsFrom(qint64 first, qsizetype count)
{
    // For example 806 and 6 give 806 down to 801; a count of 0 gives an empty list.
    QList<qint64> ids;
    for (qsizetype index = 0; index < count; ++index)
        ids << first - index;
    return ids;
}

// Shows `count` fixture movements or cash-outs in `panel`.
void showFixtures(FinanceListPanel &panel, const QString &kind, int count)
{
    // Anything other than "movements" is taken as cash-outs. Calling this again on the same panel
    // replaces its records, which is how a reload with a longer or shorter list is played.
    if (kind == u"movements")
        panel.showRecords<MovementRow>(fixtures::movements(count));
    else
        panel.showRecords<CashoutRow>(fixtures::cashouts(count));
}

// The list panel of `kind` ("movements" or "cash-outs") showing `count` fixture records.
FinanceListPanel *listPanel(const QString &kind, int count, QWidget *parent = nullptr)
{
    // The panel's own settings must match the records put into it, so both are chosen from the
    // same `kind`. Without a parent the caller owns the panel and holds it in a unique_ptr.
    auto *panel = new FinanceListPanel(
        kind == u"movements" ? FinanceListPanel::kMovements : FinanceListPanel::kCashouts, parent);
    showFixtures(*panel, kind, count);
    return panel;
}

// How many of `widgets` stand on the first line (the same top as the first one).
template <typename Widget> int firstLineCount(const QList<Widget *> &widgets)
{
    // Tops are meaningful only after the layout has run, so callers show the window first. An
    // empty list gives 0, because first() is read only inside the loop.
    int count = 0;
    for (Widget *widget : widgets)
        count += widget->y() == widgets.first()->y() ? 1 : 0;
    return count;
}

// The interface belongs to Qt's accessibility cache, so callers read it and never delete it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Sends `key` where the keyboard focus is, as typing would.
void press(QWidget *window, Qt::Key key)
{
    // The focus moves between presses, into a dialog and back, so the target is looked up each
    // time. The window itself stands in when nothing has the focus, as before the first Tab.
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key);
}

// Closed, or already gone: a closed dialog deletes itself.
bool closed(const QPointer<OverlayDialog> &dialog)
{
    return !dialog || dialog->isClosed();
}

// Looks through all widgets of the application, so the caller need not know where the dialog was
// attached. A dialog that is closed but not yet deleted is passed over. The order of allWidgets()
// is not defined, so this expects at most one open dialog at a time.
OverlayDialog *openDialog()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<OverlayDialog *>(widget);
        if (dialog && !dialog->isClosed() && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Keeps the order of the items, so one comparison checks which lines are present and how they
// follow each other.
QStringList labelsOf(const FinanceDetails &details)
{
    QStringList labels;
    for (const FinanceDetailItem &item : details.items)
        labels << item.label;
    return labels;
}

} // namespace

// Qt Test creates one object of this class and calls its private slots; cleanup() runs after each
// test, and after each data entry of those that have a table.
class TestFinances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, when QTEST_MAIN has already created the application that
    // qApp points to.
    void initTestCase() { AppTheme::apply(*qApp); }

    void cleanup()
    {
        // Dialogs left open by a failed check go with their window; let their deletion run.
        QTest::qWait(0);
    }

    // Local paging: the page count, the records of the page shown, the pager only from two pages, and
    // the header counting the whole list.
    void listPages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<qint64>>("ids");

        // Movements come 8 to a page. With 9 of them the second page starts at 5230 - 8 = 5222 and
        // holds that one record.
        QTest::newRow("8 movements: one page") << u"movements"_s << 8 << 1 << 1 << idsFrom(5230, 8);
        QTest::newRow("9 movements: page 1") << u"movements"_s << 9 << 1 << 2 << idsFrom(5230, 8);
        QTest::newRow("9 movements: page 2 holds one") << u"movements"_s << 9 << 2 << 2 << idsFrom(5222, 1);
        // Cash-outs come 6 to a page: 13 make pages of 6, 6 and 1, starting at 812, 806 and 800.
        QTest::newRow("6 cash-outs: one page") << u"cashouts"_s << 6 << 1 << 1 << idsFrom(812, 6);
        QTest::newRow("13 cash-outs: page 2") << u"cashouts"_s << 13 << 2 << 3 << idsFrom(806, 6);
        QTest::newRow("13 cash-outs: page 3 holds one") << u"cashouts"_s << 13 << 3 << 3 << idsFrom(800, 1);
        // An empty list has 0 pages, yet the current page stays 1, so code that compares the two
        // must allow for a current page above the count.
        QTest::newRow("no movement") << u"movements"_s << 0 << 1 << 0 << QList<qint64>();
        QTest::newRow("no cash-out") << u"cashouts"_s << 0 << 1 << 0 << QList<qint64>();
    }

    void listPages()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(QList<qint64>, ids);

        const std::unique_ptr<FinanceListPanel> panel(listPanel(kind, count));
        panel->setCurrentPage(page);
        QCOMPARE(panel->pageCount(), pages);
        QCOMPARE(panel->currentPage(), page);
        QCOMPARE(shownIds(*panel), ids);
        // Both directions are checked: a pager must exist from two pages on, and must be absent
        // for one page or none.
        QCOMPARE(panel->pager() != nullptr, pages > 1);
        if (panel->pager()) {
            QCOMPARE(panel->pager()->text(), u"Page %1 sur %2"_s.arg(page).arg(pages));
        }
        QCOMPARE(panel->header()->countPill()->label(), QString::number(count));
        // The notice takes the place of the rows only when the list is empty, and its wording
        // depends on the kind of the panel.
        const auto *empty = panel->findChild<InlineEmpty *>();
        QCOMPARE(empty != nullptr, count == 0);
        if (empty)
            QCOMPARE(empty->accessibleName(),
                     kind == u"movements" ? u"Aucun mouvement"_s : u"Aucun retrait"_s);
    }

    // The arrows of the small pager: enabled only where a page lies beyond, and pressing one shows that
    // page with a new pager.
    void pagerArrows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");

        QTest::newRow("first of two") << 9 << 1 << false << true;
        QTest::newRow("last of two") << 9 << 2 << true << false;
        // 17 movements make pages of 8, 8 and 1, so page 2 has a neighbour on each side.
        QTest::newRow("middle of three") << 17 << 2 << true << true;
    }

    void pagerArrows()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(bool, previous);
        QFETCH(bool, next);

        const std::unique_ptr<FinanceListPanel> owned(listPanel(u"movements"_s, count));
        FinanceListPanel &panel = *owned;
        panel.setCurrentPage(page);
        CompactListPager *pager = panel.pager();
        QVERIFY(pager);
        QCOMPARE(pager->previousArrow()->isEnabled(), previous);
        QCOMPARE(pager->nextArrow()->isEnabled(), next);
        QCOMPARE(pager->previousArrow()->accessibleName(), u"Page précédente"_s);
        QCOMPARE(pager->nextArrow()->accessibleName(), u"Page suivante"_s);

        // click() does nothing on a disabled button, so the same line covers both cases: from page
        // 2 of 2 it goes to page 1, and from page 1 it stays there.
        pager->previousArrow()->click();
        QCOMPARE(panel.currentPage(), previous ? page - 1 : page);
        // Back to the starting page, so the second click is judged from the same place as the
        // first.
        panel.setCurrentPage(page);
        // The pager is asked for again, because a page change puts a new one in place and `pager`
        // may point to a deleted widget by now.
        panel.pager()->nextArrow()->click();
        QCOMPARE(panel.currentPage(), next ? page + 1 : page);
        QCOMPARE(panel.pager()->currentPage(), panel.currentPage());
    }

    // A shorter list for the same panel keeps the page when it still exists, else shows the last one.
    void pageIsClampedWhenTheListShrinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("expected");

        // 7 cash-outs fill only 2 pages, so page 3 falls back to 2; 12 also fill 2, so page 2
        // stays.
        QTest::newRow("page 3 of 13 cash-outs, 7 left") << u"cashouts"_s << 13 << 3 << 7 << 2;
        QTest::newRow("page 2 of 13 cash-outs, 12 left") << u"cashouts"_s << 13 << 2 << 12 << 2;
        QTest::newRow("page 2 of 9 movements, 8 left") << u"movements"_s << 9 << 2 << 8 << 1;
        // With nothing left there are no pages, but the current page goes to 1, not 0.
        QTest::newRow("page 2 of 9 movements, none left") << u"movements"_s << 9 << 2 << 0 << 1;
        // A longer list never moves the reader: 30 movements make 4 pages and page 2 is kept.
        QTest::newRow("page 2 of 9 movements, 30 now") << u"movements"_s << 9 << 2 << 30 << 2;
    }

    void pageIsClampedWhenTheListShrinks()
    {
        QFETCH(QString, kind);
        QFETCH(int, before);
        QFETCH(int, page);
        QFETCH(int, after);
        QFETCH(int, expected);

        const std::unique_ptr<FinanceListPanel> panel(listPanel(kind, before));
        panel->setCurrentPage(page);
        QCOMPARE(panel->currentPage(), page);
        // The same panel is filled again. A new panel would start afresh and have no page to keep.
        showFixtures(*panel, kind, after);
        QCOMPARE(panel->currentPage(), expected);
        QCOMPARE(panel->header()->countPill()->label(), QString::number(after));
        QCOMPARE(panel->rows().isEmpty(), after == 0);
    }

    void signedAmounts_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("reserved");
        QTest::addColumn<QString>("impact");
        QTest::addColumn<QString>("signedAvailable");

        // The impact names the available part first and the reserved part second, each with its
        // own sign, joined by a dot.
        QTest::newRow("reserved to available")
            << 2500.0 << -2500.0 << u"Disponible +2 500 F CFA · Réservé -2 500 F CFA"_s << u"+2 500 F CFA"_s;
        QTest::newRow("no change") << 0.0 << 0.0 << u"Aucun changement"_s << u"0 F CFA"_s;
        // The sign is chosen after rounding: 0.4 and -0.4 both become 0, which counts as no change
        // and carries no plus or minus. 0.5 is the first value to reach a full franc.
        QTest::newRow("0.4 rounds to no change, without sign")
            << 0.4 << 0.0 << u"Aucun changement"_s << u"0 F CFA"_s;
        QTest::newRow("-0.4 rounds to no change, without sign")
            << -0.4 << 0.0 << u"Aucun changement"_s << u"0 F CFA"_s;
        QTest::newRow("0.5 rounds to a franc") << 0.5 << 0.0 << u"Disponible +1 F CFA"_s << u"+1 F CFA"_s;
        // An amount too large to be written gives a fixed text instead of digits, and it still
        // counts as a change, so the part is named and not dropped.
        QTest::newRow("unreadable change")
            << 1e300 << 0.0 << u"Disponible Montant illisible"_s << u"Montant illisible"_s;
        // A part that is zero is left out of the impact, while the available amount formatted
        // alone still reads 0 F CFA.
        QTest::newRow("reserved only") << 0.0 << 15000.0 << u"Réservé +15 000 F CFA"_s << u"0 F CFA"_s;
    }

    void signedAmounts()
    {
        QFETCH(double, available);
        QFETCH(double, reserved);
        QFETCH(QString, impact);
        QFETCH(QString, signedAvailable);

        QCOMPARE(formatSignedCfa(available), signedAvailable);
        QCOMPARE(balanceImpactLabel(available, reserved), impact);
        // The fixture's amount plays no part here; the two deltas set below are what the impact
        // line is made from. Going through movementDetails() proves that the dialog uses the same
        // wording as the direct call above.
        SelvaneMovement movement =
            fixtures::movement(1, u"Ajustement"_s, 0, u"confirmed"_s, fixtures::at(7, 9, 5));
        movement.availableDelta = available;
        movement.reservedDelta = reserved;
        const FinanceDetails details = movementDetails(movement);
        QCOMPARE(details.items.last().label, u"Impact sur le solde"_s);
        QCOMPARE(details.items.last().value, impact);
    }

    // Who caused a movement or asked for a cash-out.
    void authorLine_data()
    {
        QTest::addColumn<bool>("isCashout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");

        QTest::newRow("movement, nobody") << false << QString() << QString() << u"Système Quenordis"_s;
        // Blanks count as missing: both texts are trimmed before the test for emptiness, so no
        // stray separator appears.
        QTest::newRow("movement, blanks") << false << u"   "_s << u"  "_s << u"Système Quenordis"_s;
        QTest::newRow("movement, phone only")
            << false << QString() << u" +221 77 100 00 01 "_s << u"Système Quenordis · +221 77 100 00 01"_s;
        QTest::newRow("movement, name and phone")
            << false << u" Fatou Diop "_s << u"+221 77 100 00 01"_s << u"Fatou Diop · +221 77 100 00 01"_s;
        QTest::newRow("movement, name only") << false << u"Quenordis"_s << QString() << u"Quenordis"_s;
        QTest::newRow("cash-out, nobody") << true << QString() << QString() << u"Compte partenaire"_s;
        QTest::newRow("cash-out, phone only")
            << true << u" "_s << u"+221 78 200 00 02"_s << u"Compte partenaire · +221 78 200 00 02"_s;
        QTest::newRow("cash-out, name and phone")
            << true << u"Moussa Ndiaye"_s << u"+221 78 200 00 02"_s << u"Moussa Ndiaye · +221 78 200 00 02"_s;
    }

    void authorLine()
    {
        QFETCH(bool, isCashout);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, expected);

        FinanceDetails details;
        if (isCashout) {
            SelvaneCashout cashout = fixtures::cashout(7, 50000, u"wave"_s, u"paid"_s, fixtures::at(7, 9, 5));
            cashout.authorName = name;
            cashout.authorPhone = phone;
            details = cashoutDetails(cashout);
        } else {
            SelvaneMovement movement = fixtures::movement(7, u"Retrait Wave"_s, -50000, u"confirmed"_s,
                                                          fixtures::at(7, 9, 5), u"Maquis"_s, name, phone);
            details = movementDetails(movement);
        }
        // The author is always the second item, after the establishment; only its label differs
        // between the two kinds of record.
        QCOMPARE(details.items.at(1).label, isCashout ? u"Demandé par"_s : u"Auteur"_s);
        QCOMPARE(details.items.at(1).value, expected);
    }

    // The optional lines of a cash-out: the number paid to when it is not the requester's, and the
    // last update, always last.
    void cashoutLines_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("authorPhone");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<QStringList>("labels");

        const QString place = u"Établissement"_s;
        const QString author = u"Demandé par"_s;
        const QString recipient = u"Numéro destinataire"_s;
        const QString update = u"Mis à jour"_s;
        QTest::newRow("own number, no update")
            << u"+221 77 100 00 01"_s << u"+221 77 100 00 01"_s << false << QStringList{place, author};
        // Both numbers are trimmed before they are compared, so spaces alone do not make the
        // recipient a different person.
        QTest::newRow("own number with spaces around")
            << u"  +221 77 100 00 01 "_s << u"+221 77 100 00 01  "_s << false << QStringList{place, author};
        // A blank number differs from the requester's but gives no recipient line, since there is
        // nothing to show.
        QTest::newRow("no number") << u"  "_s << u"+221 77 100 00 01"_s << true
                                   << QStringList{place, author, update};
        QTest::newRow("another number") << u"+221 70 555 12 34"_s << u"+221 77 100 00 01"_s << false
                                        << QStringList{place, author, recipient};
        // A requester without a number cannot match, so the recipient is shown. With the update
        // present this is the longest list, four lines.
        QTest::newRow("another number, updated")
            << u"+221 70 555 12 34"_s << QString() << true << QStringList{place, author, recipient, update};
    }

    void cashoutLines()
    {
        QFETCH(QString, phone);
        QFETCH(QString, authorPhone);
        QFETCH(bool, updated);
        QFETCH(QStringList, labels);

        const QDateTime created = fixtures::at(7, 9, 5);
        // The method text has a leading space, mixed case and a hyphen, to show below that the
        // heading is found in spite of them.
        SelvaneCashout cashout = fixtures::cashout(
            812, 75000, u" ORANGE-money"_s, u"paid"_s, created,
            updated ? std::optional(QDateTime(QDate(2025, 3, 8), QTime(17, 30), Qt::UTC)) : std::nullopt,
            phone, u"Fatou Diop"_s, authorPhone);
        const FinanceDetails details = cashoutDetails(cashout);
        QCOMPARE(labelsOf(details), labels);
        // The recipient comes third, after the establishment and the requester, and the update
        // line if present comes after it.
        if (labels.contains(u"Numéro destinataire"_s))
            QCOMPARE(details.items.at(2).value, phone);
        if (updated)
            QCOMPARE(details.items.last().value, u"8 mars 2025, 18:30"_s); // Paris, UTC+1

        QCOMPARE(details.title, u"Détail du retrait 812"_s);
        QCOMPARE(details.heading, u"Retrait Orange Money"_s);
        // The fixture's 9:05 reads 10:05, the same one-hour shift to local time as for the last
        // update.
        QCOMPARE(details.subheading, u"#RET-812 · 7 mars 2025, 10:05"_s);
        QCOMPARE(details.amount, u"75 000 F CFA"_s);
        QCOMPARE(details.tone.accent, AppColors::kOrange);
    }

    // A movement of 0 is a credit; a negative one a debit. The row and the dialog agree.
    void creditAndDebit_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("amountColor");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("tint");

        // Zero takes the credit side in all respects: a plus sign, green for the amount and the
        // icon of incoming money.
        QTest::newRow("zero") << 0.0 << u"+0 F CFA"_s << AppColors::kGreen << u"south_west"_s
                              << AppColors::kGreen << AppColors::kGreenTint;
        QTest::newRow("debit") << -1500.0 << u"-1 500 F CFA"_s << AppColors::kInk << u"north_east"_s
                               << AppColors::kOrange << AppColors::kOrangeTint;
        QTest::newRow("credit") << 12340.4 << u"+12 340 F CFA"_s << AppColors::kGreen << u"south_west"_s
                                << AppColors::kGreen << AppColors::kGreenTint;
        // Side and colours follow the rounded amount, not the raw one: -0.4 becomes 0 and turns
        // into a credit, while -0.5 rounds away from zero to -1 and stays a debit.
        QTest::newRow("debit that rounds to zero is shown as zero")
            << -0.4 << u"+0 F CFA"_s << AppColors::kGreen << u"south_west"_s << AppColors::kGreen
            << AppColors::kGreenTint;
        QTest::newRow("debit that rounds to a franc")
            << -0.5 << u"-1 F CFA"_s << AppColors::kInk << u"north_east"_s << AppColors::kOrange
            << AppColors::kOrangeTint;
        // The amount cannot be written out, but its sign is still known, so the icon and colours
        // are those of a debit.
        QTest::newRow("unreadable") << -1e300 << u"Montant illisible"_s << AppColors::kInk << u"north_east"_s
                                    << AppColors::kOrange << AppColors::kOrangeTint;
    }

    void creditAndDebit()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QColor, amountColor);
        QFETCH(QString, icon);
        QFETCH(QColor, accent);
        QFETCH(QColor, tint);

        // The status is given in capitals with spaces around it; the pill below must still read
        // Confirmé, so it is matched after trimming and without regard to case.
        const SelvaneMovement movement = fixtures::movement(5230, u"Commande #QN-10482 livrée"_s, amount,
                                                            u" CONFIRMED "_s, fixtures::at(7, 13, 31));
        MovementRow row(movement);
        QCOMPARE(row.face().amount, shown);
        QCOMPARE(row.face().amountColor, amountColor);
        QCOMPARE(row.face().icon, icon);
        QCOMPARE(row.face().accent, accent);
        QCOMPARE(row.face().tint, tint);
        QCOMPARE(row.face().detail, u"Chez Tantie Awa · Plateau · 7 mars 2025, 14:31"_s);
        QCOMPARE(row.statusPill()->label(), u"Confirmé"_s);
        QVERIFY(row.statusPill()->isCompact());

        const FinanceDetails details = movementDetails(movement);
        QCOMPARE(details.amount, shown);
        // Compares icon, accent and tint together with what the list row was just held to, so the
        // two places cannot drift apart.
        QCOMPARE(details.tone, (FinanceTone{icon, accent, tint}));
        QCOMPARE(details.title, u"Détail du mouvement 5230"_s);
        QCOMPARE(details.heading, u"Commande #QN-10482 livrée"_s);
        QCOMPARE(details.subheading, u"#MVT-5230 · 7 mars 2025, 14:31"_s);
        QCOMPARE(labelsOf(details), (QStringList{u"Établissement"_s, u"Auteur"_s, u"Impact sur le solde"_s}));
    }

    // Balance cards 3/2/1 to a line at 1050/620, the lists side by side (3 : 2) from 1050.
    void pageColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardsPerLine");
        QTest::addColumn<bool>("listsSideBySide");

        // Each limit is tried at its exact value and one pixel below. At 1050 two things change at
        // once, the third card on the line and the lists standing side by side.
        QTest::newRow("1050") << 1050 << 3 << true;
        QTest::newRow("1049") << 1049 << 2 << false;
        QTest::newRow("620") << 620 << 2 << false;
        QTest::newRow("619") << 619 << 1 << false;
    }

    void pageColumns()
    {
        QFETCH(int, width);
        QFETCH(int, cardsPerLine);
        QFETCH(bool, listsSideBySide);

        FinancesPage page(fixtures::finances());
        // The height is the one the layout asks for at this width, so nothing is squeezed and the
        // positions below depend on the width alone.
        page.resize(width, page.layout()->totalHeightForWidth(width));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A minimum size or the window system could have changed the width, and the column limits
        // would then be tested at another value than the one in the table.
        QCOMPARE(page.width(), width);

        const QList<MoneyCard *> cards = page.balanceCards();
        QCOMPARE(firstLineCount(cards), cardsPerLine);
        // The gaps are taken off before sharing: two gaps for three cards, none for one.
        // Whole-number division can leave a pixel or two over, which the layout hands to some
        // cards, hence the tolerance of 1.
        const int expectedWidth = (width - (cardsPerLine - 1) * FinancesPage::kCardGap) / cardsPerLine;
        QVERIFY2(std::abs(cards.first()->width() - expectedWidth) <= 1,
                 qPrintable(QString::number(cards.first()->width())));

        const QRect movements = page.movementsPanel()->geometry();
        const QRect cashouts = page.cashoutsPanel()->geometry();
        if (listsSideBySide) {
            QCOMPARE(cashouts.top(), movements.top());
            // Three fifths of the width left after the gap. Multiplying before dividing keeps the
            // rounding below one pixel.
            QCOMPARE(movements.width(), (width - FinancesPage::kListsGap) * 3 / 5);
            // QRect::right() and bottom() are the last pixel inside, one less than the outer edge,
            // which is why 1 is added before the gap here and in the stacked case.
            QCOMPARE(cashouts.left(), movements.right() + 1 + FinancesPage::kListsGap);
            // The second list must end at the page's last pixel, so it takes whatever rounding
            // left over from the first.
            QCOMPARE(cashouts.right(), width - 1);
        } else {
            QCOMPARE(movements.width(), width);
            QCOMPARE(cashouts.width(), width);
            QCOMPARE(cashouts.top(), movements.bottom() + 1 + FinancesPage::kListsGap);
        }
    }

    // The overview's indicators 3/2/1 to a line at 900/540 of the width inside its panel.
    void overviewColumns_data()
    {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<int>("itemsPerLine");

        QTest::newRow("900") << 900 << 3;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("540") << 540 << 2;
        QTest::newRow("539") << 539 << 1;
    }

    void overviewColumns()
    {
        QFETCH(int, innerWidth);
        QFETCH(int, itemsPerLine);

        FinanceOverview overview(fixtures::finances());
        // The limits apply inside the panel, so its spacing on both sides is added to get the
        // outer width.
        const int width = innerWidth + 2 * Panel::kDefaultSpacing;
        overview.resize(width, overview.layout()->totalHeightForWidth(width));
        overview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));
        // Confirms that the inside really has the width under test before the lines are counted.
        QCOMPARE(overview.child()->width(), innerWidth);
        QCOMPARE(firstLineCount(overview.items()), itemsPerLine);
    }

    void pageTexts()
    {
        FinancesPage page(fixtures::finances());
        QStringList values;
        // Name and value are joined in one text, so a value shown on the wrong card fails and the
        // message tells which one.
        for (MoneyCard *card : page.balanceCards())
            values << card->accessibleName() + u": "_s + card->value();
        QCOMPARE(values, (QStringList{u"Solde disponible: 1 284 500 F CFA"_s,
                                      u"Solde à venir: 236 750 F CFA"_s, u"En traitement: 95 000 F CFA"_s}));
        values.clear();
        for (FinanceOverviewItem *item : page.overview()->items())
            values << item->accessibleName() + u": "_s + item->value();
        QCOMPARE(values,
                 (QStringList{u"Revenus ce mois: 2 318 600 F CFA"_s, u"Ventes cumulées: 18 452 300 F CFA"_s,
                              u"Retraits versés: 14 870 000 F CFA"_s}));
        // The capital label of a card.
        const QList<QLabel *> labels = page.balanceCards().at(1)->findChildren<QLabel *>();
        // The card draws its label in capitals, while its accessible name, checked above, keeps
        // normal case so that a screen reader gets ordinary words.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->text() == u"SOLDE À VENIR"_s; }));
    }

    void refusedAccessShowsOnlyThePermissionState()
    {
        SelvaneFinances finances = fixtures::finances();
        finances.canViewFinances = false;
        // buildFinances() returns a widget without a parent, so the test takes ownership. What it
        // returns depends on the permission: this notice, or a scroll holding the page.
        std::unique_ptr<QWidget> page(buildFinances(finances));
        auto *state = qobject_cast<PermissionState *>(page.get());
        QVERIFY(state);
        // The records are still in `finances`; this makes sure that no page was built from them
        // and merely hidden.
        QVERIFY(!page->findChild<FinancesPage *>());
        QStringList texts;
        for (QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(u"Accès financier non autorisé"_s));
        QVERIFY(texts.contains(u"Demandez au propriétaire de vous accorder la permission view_finances."_s));

        finances.canViewFinances = true;
        // reset() deletes the notice before the scroll takes its place. The same data with the
        // permission granted must give the full page.
        page.reset(buildFinances(finances));
        QVERIFY(qobject_cast<PageScroll *>(page.get()));
        QVERIFY(page->findChild<FinancesPage *>());
    }

    // Backend texts are shown as they are, never as markup, and a dialog's values can be selected.
    void backendTextsArePlainAndSelectable()
    {
        // Method and status are values the portal has no wording for, so both are passed through
        // unchanged, and the tags in them show whether a label would read them as formatting.
        SelvaneCashout cashout = fixtures::cashout(9, 5000, u"<b>card</b>"_s, u"<i>paid</i>"_s,
                                                   fixtures::at(7, 9, 5), std::nullopt, u"+221 70 000"_s,
                                                   u"<u>Awa</u>"_s, u"+221 77"_s, u"Chez <b>Fatou</b>"_s);
        // The dialog's content is built directly, without the overlay that carries it in the
        // portal, since only its labels are read.
        FinanceDetailsDialog dialog(cashoutDetails(cashout));
        QLabel *heading = dialog.findChild<QLabel *>(u"heading"_s);
        QCOMPARE(heading->text(), u"Retrait <b>card</b>"_s);
        QCOMPARE(heading->textFormat(), Qt::PlainText);
        for (FinanceDetailLine *line : dialog.lines()) {
            QCOMPARE(line->valueLabel()->textFormat(), Qt::PlainText);
            QCOMPARE(line->valueLabel()->text(), line->item().value);
            // testFlags() is true only when both flags are set, so selecting must work with the
            // mouse and with the keyboard.
            QVERIFY(line->valueLabel()->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                                         Qt::TextSelectableByKeyboard));
        }
        QCOMPARE(dialog.lines().at(0)->valueLabel()->text(), u"Chez <b>Fatou</b>"_s);
        QCOMPARE(dialog.findChild<FinanceStatusPill *>()->label(), u"<i>paid</i>"_s);
        QVERIFY(!dialog.findChild<FinanceStatusPill *>()->isCompact());
    }

    // Tab reaches a row, Enter or Space opens its dialog, Escape closes it and gives the focus back.
    void keyboard()
    {
        QWidget window;
        // Nine movements, one more than a page holds, so the list has a pager for Tab to reach
        // after its rows.
        auto *page = buildFinances(fixtures::finances(9, 2));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.resize(1280, 720);
        window.show();
        // Active, not only exposed: focusWidget() stays null until the window has the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        FinanceRow *focused = nullptr;
        // The number of focus stops before the list is not fixed here. The limit of 20 turns a
        // broken tab order into a failed check instead of an endless loop.
        for (int tab = 0; tab < 20 && !focused; ++tab) {
            press(&window, Qt::Key_Tab);
            focused = qobject_cast<MovementRow *>(QApplication::focusWidget());
        }
        QVERIFY2(focused, "Tab never reached a movement row");
        QCOMPARE(focused->accessibleName(), u"Ouvrir le détail de Commande #QN-10480 livrée"_s);

        // Key_Return is the main Enter key and Key_Enter the one on the keypad. Each round needs
        // the focus on the row again, which the last check of the round before has proved.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            press(&window, key);
            QPointer<OverlayDialog> dialog = openDialog();
            QVERIFY2(dialog, qPrintable(QString::number(key)));
            QCOMPARE(accessible(dialog->frame())->text(QAccessible::Name), u"Détail du mouvement 5230"_s);
            // The focus must have moved into the dialog, on the frame or on something inside it;
            // otherwise the Escape below would go to the page behind.
            QVERIFY(dialog->frame()->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == dialog->frame());
            press(&window, Qt::Key_Escape);
            QVERIFY(closed(dialog));
            QTRY_VERIFY(!openDialog());
            QCOMPARE(QApplication::focusWidget(), focused);
        }

        // Tab goes on from row to row, then to the pager.
        press(&window, Qt::Key_Tab);
        auto *second = qobject_cast<MovementRow *>(QApplication::focusWidget());
        QVERIFY(second);
        // Ids count down, so 5229 is the row just below the first one.
        QCOMPARE(second->movement().id, 5229);
    }

    // Pressing the pager's arrow from the keyboard keeps the focus on the pager of the new page.
    void pagerKeepsTheKeyboardFocus()
    {
        // Three pages, so the arrow can be pressed twice: once to a page where it stays enabled
        // and once to the last, where it does not.
        const std::unique_ptr<FinanceListPanel> owned(listPanel(u"movements"_s, 17));
        FinanceListPanel &panel = *owned;
        panel.resize(700, panel.layout()->totalHeightForWidth(700));
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        panel.pager()->nextArrow()->setFocus(Qt::TabFocusReason);
        // The key goes to the arrow that has the focus. Turning the page replaces the pager, and
        // with it that very button, so the focus has to be handed to the new one.
        QTest::keyClick(panel.pager()->nextArrow(), Qt::Key_Space);
        QCOMPARE(panel.currentPage(), 2);
        // Retried because the focus may be handed over only after the page change has returned to
        // the event loop. Both sides are read again on each try.
        QTRY_COMPARE(QApplication::focusWidget(), panel.pager()->nextArrow());
        QTest::keyClick(panel.pager()->nextArrow(), Qt::Key_Space);
        QCOMPARE(panel.currentPage(), 3);
        // The next arrow is disabled on the last page: the previous one takes the focus.
        QTRY_COMPARE(QApplication::focusWidget(), panel.pager()->previousArrow());
    }

    void accessibleNames()
    {
        // Seven cash-outs are one more than a page holds, so that panel has a pager whose arrow
        // can be read.
        FinancesPage page(fixtures::finances(9, 7));
        QAccessibleInterface *row = accessible(page.movementsPanel()->rows().first());
        // A list row is a custom widget, so the role has to be set for assistive tools to announce
        // it as something that can be pressed.
        QCOMPARE(row->role(), QAccessible::Button);
        QCOMPARE(row->text(QAccessible::Name), u"Ouvrir le détail de Commande #QN-10480 livrée"_s);
        QAccessibleInterface *cashout = accessible(page.cashoutsPanel()->rows().first());
        QCOMPARE(cashout->role(), QAccessible::Button);
        QCOMPARE(cashout->text(QAccessible::Name), u"Ouvrir le détail du retrait 812"_s);
        QAccessibleInterface *next = accessible(page.cashoutsPanel()->pager()->nextArrow());
        QCOMPARE(next->role(), QAccessible::Button);
        QCOMPARE(next->text(QAccessible::Name), u"Page suivante"_s);

        FinanceDetailsDialog dialog(cashoutDetails(fixtures::cashouts(1).first()));
        QCOMPARE(accessible(dialog.closeButton())->text(QAccessible::Name), u"Fermer"_s);
        QCOMPARE(dialog.closeButton()->toolTip(), u"Fermer"_s);
        QAccessibleInterface *line = accessible(dialog.lines().first());
        // In a detail line the label is the name and the value the description, so both are read
        // out from a single element.
        QCOMPARE(line->text(QAccessible::Name), u"Établissement"_s);
        QCOMPARE(line->text(QAccessible::Description), u"Maquis Le Baobab"_s);
    }

    // The dialog opens from a click, is at most 520 × 640 and 20 from the window's edges, scrolls when
    // its content is taller, and closes with its button or a click outside it.
    void dialogSizeAndClosing_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("byCloseButton");

        // The first window leaves room for the whole content; the second, 300 high, leaves 300 -
        // 40 = 260 and forces it to scroll.
        QTest::newRow("large window, close button") << QSize(1280, 720) << true;
        QTest::newRow("short window, click outside") << QSize(900, 300) << false;
    }

    void dialogSizeAndClosing()
    {
        QFETCH(QSize, window);
        QFETCH(bool, byCloseButton);

        QWidget host;
        FinanceListPanel *panel = listPanel(u"cashouts"_s, 3, &host);
        // The panel gets its full height even when the window is shorter, so the rows keep their
        // normal size. `host` is its parent and deletes it.
        panel->setGeometry(0, 0, window.width(), panel->layout()->totalHeightForWidth(window.width()));
        host.resize(window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(host.size(), window);

        // The second cash-out, 812 - 1 = 811, so a dialog opened for the first row by mistake
        // would be noticed.
        FinanceRow *row = panel->rows().at(1);
        QTest::mouseClick(row, Qt::LeftButton);
        QPointer<OverlayDialog> dialog = openDialog();
        QVERIFY(dialog);
        auto *content = qobject_cast<FinanceDetailsDialog *>(dialog->content());
        QVERIFY(content);
        QCOMPARE(content->details().title, u"Détail du retrait 811"_s);

        const QRect box = dialog->frame()->geometry();
        // Both windows are wide enough for the largest box, so the width is the same in each and
        // only the height varies.
        QCOMPARE(box.width(), FinanceDetailsDialog::kMaxWidth);
        const int wanted = content->heightForWidth(box.width());
        // The content's wanted height for that width, cut to what remains after 20 at the top and
        // 20 at the bottom.
        QCOMPARE(box.height(), std::min(wanted, window.height() - 40));
        // bottom() is the last pixel inside the box, so the strict comparison leaves a full 20
        // below it.
        QVERIFY(box.top() >= 20 && box.bottom() < window.height() - 20);
        // Only the short window makes the content scroll.
        QCOMPARE(content->scrollArea()->verticalScrollBar()->maximum() > 0, window.height() < 400);

        if (byCloseButton) {
            QTest::mouseClick(content->closeButton(), Qt::LeftButton);
        } else {
            // Not at once: that would be the second click of a double click on the row.
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            // The box keeps 20 from every edge, so (5, 5) lies outside it.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QVERIFY(closed(dialog));
        QTRY_VERIFY(!openDialog());
    }

    // A row opened with a double click: the second click falls on the barrier of the new dialog and must
    // not close it; a later click outside does.
    void doubleClickLeavesTheDialogOpen()
    {
        QWidget host;
        FinanceListPanel *panel = listPanel(u"cashouts"_s, 3, &host);
        panel->setGeometry(0, 0, 1280, panel->layout()->totalHeightForWidth(1280));
        host.resize(1280, 720);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The clicks below go to the window and not to a widget, so the point is needed in the
        // window's coordinates.
        const QPoint onRow = panel->rows().at(0)->mapTo(&host, QPoint(20, 20));
        // Sent to the window, a click reaches whatever lies on top at that point: the row the
        // first time, the new dialog the second. Sent to the row, the second click would pass the
        // dialog by.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, onRow);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, onRow, 50);
        QPointer<OverlayDialog> dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->isClosed());

        // Once the double-click time is over, a click at the very same point counts as a new one
        // and closes the dialog.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, onRow);
        QVERIFY(closed(dialog));
    }

    // Rows show the pointer's hover and the keyboard's focus in their own colours.
    void rowHighlights()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *movement = new MovementRow(fixtures::movements(1).first());
        auto *cashout = new CashoutRow(fixtures::cashouts(1).first());
        layout->addWidget(movement);
        layout->addWidget(cashout);
        host.resize(600, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));

        // Samples one pixel at half the width, 4 below the top, and so counts on plain background
        // there, clear of the text and icon.
        auto colourAt = [](QWidget *row) { return row->grab().toImage().pixelColor(row->width() / 2, 4); };
        // `top` painted over `bottom`, as the screen shows it.
        auto over = [](const QColor &top, const QColor &bottom) {
            // Each channel is the top colour weighted by its alpha plus the bottom one weighted by
            // the rest. With an alpha of 158 out of 255, about 62 percent comes from the hover
            // colour and 38 from the row behind it.
            const double alpha = top.alphaF();
            return QColor::fromRgbF(top.redF() * alpha + bottom.redF() * (1 - alpha),
                                    top.greenF() * alpha + bottom.greenF() * (1 - alpha),
                                    top.blueF() * alpha + bottom.blueF() * (1 - alpha));
        };
        auto near = [](const QColor &a, const QColor &b) {
            // The painter rounds each channel to a whole number in its own way, so a difference of
            // up to 2 is accepted.
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2;
        };
        // The window gave the focus to its first row: none for now.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // The pointer may start out over a row. The corner lies in the layout's margin, outside
        // both, and the wait gives the leave event time to arrive.
        QTest::mouseMove(&host, QPoint(1, 1));
        QTRY_VERIFY(!movement->isHovered() && !cashout->isHovered());
        // The colour of a row with neither hover nor focus, used below as the background for both
        // blends; the next check makes sure that both rows share it.
        const QColor plain = colourAt(cashout);
        QCOMPARE(colourAt(movement), plain);
        QCOMPARE(movement->face().hoverColor, AppColors::withAlpha(AppColors::kNavyTint, 184));
        QCOMPARE(cashout->face().hoverColor, AppColors::withAlpha(AppColors::kOrangeTint, 158));

        QTest::mouseMove(cashout);
        QTRY_VERIFY(cashout->isHovered());
        QVERIFY(near(colourAt(cashout), over(cashout->face().hoverColor, plain)));

        // The pointer is still on the cash-out, so the movement shows the focus colour alone. The
        // Tab reason makes this count as focus from the keyboard.
        movement->setFocus(Qt::TabFocusReason);
        QVERIFY(near(colourAt(movement), over(FinanceRow::kFocusColor, plain)));
    }

    // The button asks the portal's exports where to write, with the record it shows; the file holds the
    // export and the bottom message says where it went, also when the page was replaced (a reload) while
    // the dialog was open. A folder that cannot be written says so and leaves nothing behind.
    void exportThroughTheButton()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QWidget frame;
        // The frame owns both the message host and the exports. The message is later found again
        // through the frame, so the host must be attached to it before anything is saved.
        new SnackbarHost(&frame);
        auto *exports = new CsvExports(&frame);
        const SelvaneFinances finances = fixtures::finances(4, 2);
        QPointer<FinancesPage> page = new FinancesPage(finances, &frame);
        // The page only announces the export with its data; the choice of file and the writing
        // belong to `exports`, which is why the page can go away in between.
        connect(page, &FinancesPage::exportRequested, exports, &CsvExports::saveFinances);
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        QCOMPARE(page->exportButton()->text(), u"Exporter (CSV)"_s);
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        // A guarded pointer, because the dialog deletes itself after use and the test later waits
        // for that.
        QPointer<QFileDialog> dialog = exports->dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // `exports` and its dialog are not children of the page, so both must survive this, with
        // the figures already handed over.
        delete page; // replaced by a reload
        const QString path = folder.filePath(u"finances.csv"_s);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name. Within one thread the
        // call is direct, so the file is written and the message set before the next line.
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte with the export of the same data, which also catches a file cut
        // short or re-encoded on the way.
        QCOMPARE(file.readAll(), financesCsv(finances));
        QCOMPARE(SnackbarHost::of(&frame)->message(), u"Finances exportées dans "_s + QDir::toNativeSeparators(path));
        // Deletion happens later in the event loop, hence the retries.
        QTRY_VERIFY(!dialog);

        // The folder "absent" is never created, so the file cannot be opened for writing there.
        const QString unwritable = folder.filePath(u"absent/finances.csv"_s);
        // The page and its button are gone, so the export is asked for directly; it opens a new
        // dialog, fetched again below.
        exports->saveFinances(finances);
        exports->dialog()->selectFile(unwritable);
        QVERIFY(QMetaObject::invokeMethod(exports->dialog(), "accept"));
        // Neither a partial nor an empty file may remain at the chosen path after the failure.
        QVERIFY(!QFile::exists(unwritable));
        QCOMPARE(SnackbarHost::of(&frame)->message(),
                 u"Impossible d’enregistrer "_s + QDir::toNativeSeparators(unwritable) + u'.');
    }
};

QTEST_MAIN(TestFinances)
#include "tst_finances.moc"
