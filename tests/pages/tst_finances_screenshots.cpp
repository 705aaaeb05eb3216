#include "support/page_fixtures.h"
#include "support/portal_frame.h"

#include "pages/finances/finance_details_dialog.h"
#include "pages/finances/finance_list_panel.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/finances_page.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// PNG images of the finances page and its dialogs with believable data, for a person to look at (under
// the build folder).
class TestFinancesScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void page_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
        // Wide enough for the lists side by side.
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

    void page()
    {
        QFETCH(QSize, size);
        const QString suffix = pictureSuffix(size);
        auto window = framedPage(buildFinances(fixtures::finances(13, 7)), PortalState::Page::Finances, size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        saveFramed(window.get(), u"finances"_s + suffix);

        // Further down: both lists, the movements on their second page.
        auto *page = window->findChild<FinancesPage *>();
        page->movementsPanel()->setCurrentPage(2);
        auto *scroll = window->findChild<QScrollArea *>();
        scroll->ensureWidgetVisible(page->movementsPanel(), 0, 40);
        saveFramed(window.get(), u"finances_lists"_s + suffix);
    }

    void dialogs_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
    }

    void dialogs()
    {
        QFETCH(QSize, size);
        const QString suffix = pictureSuffix(size);
        const SelvaneFinances finances = fixtures::finances(13, 7);
        auto window = framedPage(buildFinances(finances), PortalState::Page::Finances, size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // A cash-out debit still reserved: both balances change.
        OverlayDialog *movement = FinanceDetailsDialog::present(
            window.get(), new FinanceDetailsDialog(movementDetails(finances.movements.at(2))));
        saveFramed(window.get(), u"finances_movement_dialog"_s + suffix, {movement->frame()});
        movement->done();

        // Paid to another number than the requester's, updated since.
        SelvaneCashout cashout = finances.cashouts.at(2);
        cashout.phone = u"+225 05 66 30 18 42"_s;
        OverlayDialog *dialog =
            FinanceDetailsDialog::present(window.get(), new FinanceDetailsDialog(cashoutDetails(cashout)));
        saveFramed(window.get(), u"finances_cashout_dialog"_s + suffix, {dialog->frame()});
        dialog->done();
    }
};

QTEST_MAIN(TestFinancesScreenshots)
#include "tst_finances_screenshots.moc"
