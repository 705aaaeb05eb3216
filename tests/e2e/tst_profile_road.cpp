#include "support/sandbox_portal.h"

#include "harness/widget_lookup.h"
#include "main/selvane_app.h"
#include "pages/profile/profile_form.h"
#include "pages/profile/profile_page.h"
#include "pages/profile/startup_setting_card.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/profile_menu_button.h"
#include "pages/shell/profile_menu_entry.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/top_bar.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/async_page.h"
#include "widgets/elided_label.h"
#include "widgets/loading_state.h"
#include "widgets/snackbar_host.h"
#include "widgets/text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kUpdate = u"user_update_profile"_s;
const QString kDashboard = u"selvane_portal_dashboard"_s;

} // namespace

// The profile edited through the whole program: the real root, shell and backend client against the
// sandbox backend; only the desktop host and the audio output are scripted.
class TestProfileRoad : public QObject, private SandboxPortal
{
    Q_OBJECT

private:
    // The profile page when it is on screen with its content (not loading).
    ProfilePage *profilePage() const
    {
        auto *async = shell() ? qobject_cast<AsyncPage *>(shell()->currentPage()) : nullptr;
        return async ? qobject_cast<ProfilePage *>(async->currentView()) : nullptr;
    }

    // The name the top bar shows.
    QString topBarName() const
    {
        const QList<ElidedLabel *> labels = shell()->topBar()->profileButton()->findChildren<ElidedLabel *>();
        return labels.isEmpty() ? QString() : labels.first()->fullText();
    }

    bool signIn() { return startSignedIn(); }

    // Through the top bar's menu, as a merchant does.
    bool openProfilePage()
    {
        TopBar *bar = shell()->topBar();
        QTest::mouseClick(bar->profileButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([bar] { return bar->profileMenu() && bar->profileMenu()->isVisible(); }, 5000))
            return false;
        QTest::mouseClick(bar->profileMenu()->profileEntry(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return profilePage() != nullptr; }, 20000);
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void init() { host = std::make_unique<ScriptedDesktopHost>(); }

    void cleanup() { QVERIFY(stop()); }

    void aSavedProfileComesBackThroughTheDashboard()
    {
        QVERIFY(signIn());
        const QString sessionName = shell()->session().profile.name;
        QVERIFY(!sessionName.isEmpty());
        QCOMPARE(topBarName(), sessionName);
        QVERIFY(openProfilePage());
        QPointer<ProfilePage> before = profilePage();
        QTRY_COMPARE(host->callCount(u"isLaunchAtStartupEnabled"_s), 1);
        QVERIFY(sandbox->clearRequests().is_object());

        ProfileForm *form = before->form();
        form->nameField()->lineEdit()->setText(u"  Ndèye Fatou Sarr  "_s);
        form->emailField()->lineEdit()->setText(u" ndeye.sarr@keur-serigne.sn "_s);
        QLineEdit *zone = form->zoneField()->lineEdit();
        zone->setText(u"\tDakar · Médina "_s);
        zone->setFocus();
        QTest::keyClick(zone, Qt::Key_Return);

        QTRY_COMPARE_WITH_TIMEOUT(bottomMessage(), u"Profil enregistré."_s, 20000);
        QCOMPARE(
            recordedFields(sandbox->requests(kUpdate), "body"),
            QStringList(
                {u"{\"name\":\"Ndèye Fatou Sarr\",\"email\":\"ndeye.sarr@keur-serigne.sn\",\"zone\":\"Dakar · Médina\"}"_s}));

        // The page waits for the new dashboard, then is built again from the saved profile.
        QTRY_VERIFY_WITH_TIMEOUT(!before, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(profilePage() != nullptr, 20000);
        ProfileForm *after = profilePage()->form();
        QCOMPARE(after->nameField()->lineEdit()->text(), u"Ndèye Fatou Sarr"_s);
        QCOMPARE(after->emailField()->lineEdit()->text(), u"ndeye.sarr@keur-serigne.sn"_s);
        QCOMPARE(after->zoneField()->lineEdit()->text(), u"Dakar · Médina"_s);
        QCOMPARE(sandbox->requests(kDashboard).size(), 1u);
        // The new card has read the host's state again.
        QTRY_COMPARE(host->callCount(u"isLaunchAtStartupEnabled"_s), 2);
        QCOMPARE(profilePage()->startupCard()->statusText(),
                 u"Désactivé — Selvane devra être ouvert manuellement."_s);

        // The session, and the name the top bar shows, are not changed by a save.
        QCOMPARE(shell()->session().profile.name, sessionName);
        QCOMPARE(topBarName(), sessionName);
    }

    // Unsaved edits last across a reload of the profile page, not after leaving it.
    void unsavedEditsLastWhileThePageIsOnScreen()
    {
        QVERIFY(signIn());
        QVERIFY(openProfilePage());
        const QString savedName = profilePage()->form()->nameField()->lineEdit()->text();
        QTest::keyClicks(profilePage()->form()->nameField()->lineEdit(), u" Sarr"_s);

        QPointer<ProfilePage> typedIn = profilePage();
        shell()->refreshCurrentPage();
        QTRY_VERIFY_WITH_TIMEOUT(!typedIn && profilePage(), 20000);
        QCOMPARE(profilePage()->form()->nameField()->lineEdit()->text(), savedName + u" Sarr"_s);

        shell()->selectPage(PortalState::Page::Dashboard);
        shell()->selectPage(PortalState::Page::Profile);
        QTRY_VERIFY(profilePage());
        QCOMPARE(profilePage()->form()->nameField()->lineEdit()->text(), savedName);
    }

    // The profile's message does not push away the frame's new-order message: it comes after it.
    void aProfileMessageWaitsForTheNewOrderMessage()
    {
        QVERIFY(signIn());
        QVERIFY(openProfilePage());
        const QString newOrder = u"Nouvelle commande #QNT-512 reçue"_s;
        Q_EMIT shell()->state()->messageDue(newOrder, PortalState::kNewOrderMessageDuration);
        QCOMPARE(bottomMessage(), newOrder);
        QVERIFY(sandbox->clearRequests().is_object());
        QTest::mouseClick(profilePage()->form()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sandbox->requests(kDashboard).size(), 1u, 20000);
        QCOMPARE(bottomMessage(), newOrder);
        QTRY_COMPARE_WITH_TIMEOUT(bottomMessage(), u"Profil enregistré."_s, 10000);
    }

    void aRefusedSaveKeepsWhatWasTyped()
    {
        QVERIFY(signIn());
        QVERIFY(openProfilePage());
        QPointer<ProfilePage> page = profilePage();
        const QString savedName = page->form()->nameField()->lineEdit()->text();
        QVERIFY(sandbox->clearRequests().is_object());

        ProfileForm *form = page->form();
        form->nameField()->lineEdit()->setText(u"Ndèye Sarr"_s);
        // Has an "@", so the form lets it through; the backend does not.
        form->emailField()->lineEdit()->setText(u"ndeye@sarr"_s);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(bottomMessage(), u"Saisissez une adresse e-mail valide."_s, 20000);
        QTRY_VERIFY(!form->isSaving());
        QCOMPARE(sandbox->requests(kUpdate).size(), 1u);
        QCOMPARE(profilePage(), page.data());
        QCOMPARE(form->nameField()->lineEdit()->text(), u"Ndèye Sarr"_s);
        QCOMPARE(form->emailField()->lineEdit()->text(), u"ndeye@sarr"_s);
        QVERIFY(sandbox->requests(kDashboard).empty());
        QVERIFY(savedName != u"Ndèye Sarr"_s);
    }
};

QTEST_MAIN(TestProfileRoad)
#include "tst_profile_road.moc"
