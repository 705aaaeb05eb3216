#include "page_fixtures.h"
#include "support/test_paths.h"

#include "pages/finances/cashout_details_dialog.h"
#include "pages/finances/finance_cashouts_panel.h"
#include "pages/finances/finance_movements_panel.h"
#include "pages/finances/finance_row.h"
#include "pages/finances/finances_page.h"
#include "pages/finances/movement_details_dialog.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/top_bar.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/overlay_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The portal's frame around the finances page: the sidebar (expanded from 1080 wide), the top bar
// (compact below 820) and the page.
std::unique_ptr<QWidget> framed(QWidget *page, QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppColors::kPageBackground);
    window->setPalette(palette);

    SelvaneProfile profile;
    profile.name = u"Awa Koné"_s;
    profile.phone = u"+225 07 48 21 93 10"_s;
    auto *row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new Sidebar(size.width() >= SelvaneShell::kExpandedSidebarFrom, portalNavItems(),
                               SelvaneShell::financesPage));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new TopBar(size.width() < SelvaneShell::kFullTopBarFrom, profile));
    column->addWidget(page, 1);
    row->addLayout(column, 1);

    window->resize(size);
    window->show();
    return window;
}

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400); // the sidebar's and the dialog's own animations settle
    const QString path = testOutputPath(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}

} // namespace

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
        const QString suffix = u"_%1x%2.png"_s.arg(size.width()).arg(size.height());
        auto window = framed(buildFinances(fixtures::finances(13, 7)), size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        save(window.get(), u"finances"_s + suffix);

        // Further down: both lists, the movements on their second page.
        auto *page = window->findChild<FinancesPage *>();
        page->movementsPanel()->setCurrentPage(2);
        auto *scroll = window->findChild<QScrollArea *>();
        scroll->ensureWidgetVisible(page->movementsPanel(), 0, 40);
        save(window.get(), u"finances_lists"_s + suffix);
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
        const QString suffix = u"_%1x%2.png"_s.arg(size.width()).arg(size.height());
        auto window = framed(buildFinances(fixtures::finances(13, 7)), size);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *page = window->findChild<FinancesPage *>();

        // A cash-out debit still reserved: both balances change.
        OverlayDialog *movement = FinanceDetailsDialog::present(
            window.get(), new MovementDetailsDialog(page->movementsPanel()->movements().at(2)));
        save(window.get(), u"finances_movement_dialog"_s + suffix);
        movement->done();

        // Paid to another number than the requester's, updated since.
        SelvaneCashout cashout = page->cashoutsPanel()->cashouts().at(2);
        cashout.phone = u"+225 05 66 30 18 42"_s;
        OverlayDialog *dialog =
            FinanceDetailsDialog::present(window.get(), new CashoutDetailsDialog(cashout));
        save(window.get(), u"finances_cashout_dialog"_s + suffix);
        dialog->done();
    }
};

QTEST_MAIN(TestFinancesScreenshots)
#include "tst_finances_screenshots.moc"
