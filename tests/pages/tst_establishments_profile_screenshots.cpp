/*
 * Builds each page inside a portal frame at two window sizes, waits until it is on screen and
 * saves a picture of it. The pages are filled from fixtures, and the profile also needs a scripted
 * desktop host and a temporary preferences file. Nothing here compares the pictures: the checks
 * only ask whether each window was exposed, so a changed look does not fail the run.
 */
#include "support/account_fixtures.h"
#include "support/portal_frame.h"
#include "support/scripted_desktop_host.h"

#include "data/selvane_api.h"
#include "data/user_preferences.h"
#include "pages/establishments/establishments_page.h"
#include "pages/profile/profile_page.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_theme.h"
#include "widgets/page_scroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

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
        const QString suffix = pictureSuffix(size);

        auto establishments = framedPage(new EstablishmentsPage(fixtures::establishments()),
                                         PortalState::Page::Establishments, size);
        QVERIFY(QTest::qWaitForWindowExposed(establishments.get()));
        saveFramed(establishments.get(), u"establishments"_s + suffix);

        auto empty = framedPage(new EstablishmentsPage({}), PortalState::Page::Establishments, size);
        QVERIFY(QTest::qWaitForWindowExposed(empty.get()));
        saveFramed(empty.get(), u"establishments_empty"_s + suffix);

        // These locals come before the page that uses them: destruction runs in reverse order, so
        // the page goes first, then the preferences, their folder, the controller and the host.
        ScriptedDesktopHost host;
        host.setEnabled(true);
        const SelvaneWindowController controller(&host);
        QTemporaryDir preferencesFolder;
        UserPreferences preferences(preferencesFolder.filePath(u"preferences.ini"_s), 3109);
        auto profile = framedPage(new ProfilePage(fixtures::profile(), {}, controller, preferences, {}),
                                  PortalState::Page::Profile, size);
        QVERIFY(QTest::qWaitForWindowExposed(profile.get()));
        saveFramed(profile.get(), u"profile"_s + suffix);
        QScrollBar *scroll = profile->findChild<PageScroll *>()->verticalScrollBar();
        // The page is already on screen, so the scroll range matches its laid-out content and the
        // maximum is its real end.
        scroll->setValue(scroll->maximum());
        saveFramed(profile.get(), u"profile_bottom"_s + suffix);
    }
};

QTEST_MAIN(TestEstablishmentsProfileScreenshots)
#include "tst_establishments_profile_screenshots.moc"
