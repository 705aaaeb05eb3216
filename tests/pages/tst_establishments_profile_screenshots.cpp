#include "account_fixtures.h"
#include "support/scripted_desktop_host.h"
#include "support/test_paths.h"

#include "data/selvane_api.h"
#include "data/user_preferences.h"
#include "pages/establishments/establishments_page.h"
#include "pages/profile/profile_page.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/top_bar.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/page_scroll.h"
#include "widgets/snackbar_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The portal's frame around one page, as the signed-in merchant sees it: the sidebar (expanded from
// 1080 wide), the top bar (compact below 820) and the page below it.
std::unique_ptr<QWidget> framed(QWidget *page, int pageIndex, QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppColors::kPageBackground);
    window->setPalette(palette);

    auto *row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new Sidebar(size.width() >= 1080, portalNavItems(), pageIndex));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new TopBar(size.width() < 820, fixtures::profile()));
    column->addWidget(page, 1);
    row->addLayout(column, 1);
    new SnackbarHost(window.get());

    window->resize(size);
    window->show();
    return window;
}

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400); // the sidebar's own animation settles
    const QString path = testOutputPath(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}

} // namespace

// PNG images of the establishments and profile pages with believable data, for a person to look at
// (under the build folder).
class TestEstablishmentsProfileScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void pages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("900x700") << QSize(900, 700);
    }

    void pages()
    {
        QFETCH(QSize, size);
        const QString suffix = u"_%1x%2.png"_s.arg(size.width()).arg(size.height());

        auto establishments = framed(new EstablishmentsPage(fixtures::establishments()), 3, size);
        QVERIFY(QTest::qWaitForWindowExposed(establishments.get()));
        save(establishments.get(), u"establishments"_s + suffix);

        auto empty = framed(new EstablishmentsPage({}), 3, size);
        QVERIFY(QTest::qWaitForWindowExposed(empty.get()));
        save(empty.get(), u"establishments_empty"_s + suffix);

        ScriptedDesktopHost host;
        host.setEnabled(true);
        const SelvaneWindowController controller(&host);
        QTemporaryDir preferencesFolder;
        UserPreferences preferences(preferencesFolder.filePath(u"preferences.ini"_s), 3109);
        auto profile = framed(new ProfilePage(fixtures::profile(), {}, controller, preferences, {}), 4, size);
        QVERIFY(QTest::qWaitForWindowExposed(profile.get()));
        save(profile.get(), u"profile"_s + suffix);
        QScrollBar *scroll = profile->findChild<PageScroll *>()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        save(profile.get(), u"profile_bottom"_s + suffix);
    }
};

QTEST_MAIN(TestEstablishmentsProfileScreenshots)
#include "tst_establishments_profile_screenshots.moc"
