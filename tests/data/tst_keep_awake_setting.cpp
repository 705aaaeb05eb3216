// When the computer is kept awake: signed in and wished, on mains always, on battery only when the merchant
// chose "Toujours"; the power source changing mid-session holds or lets go at once; the choice is remembered.
// The power source is the seam (MachineEvents::setOnBattery, which the host feeds from the system).

#include "support/scripted_desktop_host.h"

#include "platform/keep_awake_setting.h"
#include "platform/selvane_window_controller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Mode = KeepAwakeSetting::Mode;
using Status = SelvaneKeepAwakeState::Status;

class TestKeepAwakeSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldOrReleasedByPowerSourceAndChoice_data()
    {
        QTest::addColumn<bool>("onBattery");
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("held");
        QTest::newRow("mains, on mains only") << false << false << true;
        QTest::newRow("mains, always") << false << true << true;
        QTest::newRow("battery, on mains only") << true << false << false;
        QTest::newRow("battery, always") << true << true << true;
    }
    void heldOrReleasedByPowerSourceAndChoice()
    {
        QFETCH(bool, onBattery);
        QFETCH(bool, always);
        const Mode mode = always ? Mode::Always : Mode::OnMains;
        QFETCH(bool, held);
        ScriptedDesktopHost host;
        host.machineEvents().setOnBattery(onBattery);
        const SelvaneWindowController controller(&host);
        QTemporaryDir folder;
        KeepAwakeSetting setting(controller, folder.filePath(u"settings.ini"_s));
        setting.setMode(mode);
        setting.setSignedIn(true);
        QCOMPARE(setting.state().status, held ? Status::Held : Status::Released);
        QCOMPARE(setting.isReleasedOnBattery(), !held);

        // The other power source: what the table says for it, at once.
        QSignalSpy told(&setting, &KeepAwakeSetting::stateChanged);
        host.machineEvents().setOnBattery(!onBattery);
        const bool heldAfter = !onBattery ? mode == Mode::Always : true;
        QCOMPARE(setting.state().status, heldAfter ? Status::Held : Status::Released);
        QVERIFY(!told.isEmpty());

        // Signed out, nothing is held whatever the power source.
        setting.setSignedIn(false);
        QCOMPARE(setting.state().status, Status::Released);
        host.machineEvents().setOnBattery(onBattery);
        QCOMPARE(setting.state().status, Status::Released);
    }

    void theChoiceIsRememberedAndDefaultsToMainsOnly()
    {
        ScriptedDesktopHost host;
        const SelvaneWindowController controller(&host);
        QTemporaryDir folder;
        const QString settings = folder.filePath(u"settings.ini"_s);
        QCOMPARE(KeepAwakeSetting(controller, settings).mode(), Mode::OnMains);
        KeepAwakeSetting(controller, settings).setMode(Mode::Always);
        QCOMPARE(KeepAwakeSetting(controller, settings).mode(), Mode::Always);
    }

    // Turned off, neither choice nor power source holds anything.
    void turnedOffHoldsNothing()
    {
        ScriptedDesktopHost host;
        const SelvaneWindowController controller(&host);
        QTemporaryDir folder;
        KeepAwakeSetting setting(controller, folder.filePath(u"settings.ini"_s));
        setting.setWanted(false);
        setting.setMode(Mode::Always);
        setting.setSignedIn(true);
        host.machineEvents().setOnBattery(true);
        host.machineEvents().setOnBattery(false);
        QVERIFY(!host.keepAwakeRequests().contains(true));
        QVERIFY(!setting.isReleasedOnBattery());
    }
};

QTEST_GUILESS_MAIN(TestKeepAwakeSetting)

#include "tst_keep_awake_setting.moc"
