/*
 * Runs SelvaneWindowController against a table of operations and host conditions, checking both
 * what the call ends with and which calls reached the host. A row's Host value becomes settings on
 * a fresh ScriptedDesktopHost, and the controller is built on that object or on null. outcomeOf
 * then turns the returned state or the exception into one string, so successes and failures share
 * one expected column. The recorded calls are compared last, once the operation has finished. A
 * second test keeps one controller across a failed write and a read.
 */
#include "harness/await_task.h"
#include "platform/selvane_host_exception.h"
#include "platform/selvane_window_controller.h"
#include "support/scripted_desktop_host.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

enum class Operation { Show, GetState, EnableStartup, DisableStartup };

// How the host is set up before the call.
enum class Host {
    // The controller gets a null pointer. The scripted object still exists, so its call list must
    // stay empty.
    None,
    Unsupported,
    Disabled,
    Enabled,
    WriteFails,
    ReadsBackOff, // writes succeed, but the entry is gone again when read back
    ThrowsHostError,
    ThrowsOther,
};

// The table builds its expected states with this same function, so the wording can change without
// touching the rows.
QString describe(const SelvaneStartupState &state)
{
    return u"state(supported=%1, enabled=%2)"_s.arg(state.supported()).arg(state.enabled());
}

// What the call ended with, as one comparable line.
QString outcomeOf(const SelvaneWindowController &controller, Operation operation)
{
    // Handlers are tried in order, so the two specific types stand before std::exception, which
    // would take them first if they derive from it.
    try {
        switch (operation) {
        case Operation::Show:
            awaitTask(controller.show());
            return u"done"_s;
        case Operation::GetState:
            return describe(awaitTask(controller.launchAtStartupState()));
        case Operation::EnableStartup:
            return describe(awaitTask(controller.setLaunchAtStartup(true)));
        case Operation::DisableStartup:
            return describe(awaitTask(controller.setLaunchAtStartup(false)));
        }
    } catch (const SelvaneHostException &error) {
        return u"host error %1: %2"_s.arg(error.code(), error.message());
    } catch (const SelvaneNoHostException &) {
        return u"no host"_s;
    } catch (const std::exception &error) {
        return u"failure: "_s + QString::fromUtf8(error.what());
    }
    // Reached only when the operation is none of the four cases. No row expects an empty string,
    // so such a value fails the comparison.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Host)

class TestWindowController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureTable_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Host>("host");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("hostCalls");

        // These names must match, character for character, what the scripted host records,
        // argument included.
        const QString restore = u"restoreAndActivate"_s;
        const QString supports = u"supportsLaunchAtStartup"_s;
        const QString reads = u"isLaunchAtStartupEnabled"_s;
        const QString writesOn = u"setLaunchAtStartup(true)"_s;
        const QString writesOff = u"setLaunchAtStartup(false)"_s;
        const QString unsupported = describe(unsupportedStartupState);
        const QString updateFailed =
            u"host error STARTUP_UPDATE_FAILED: Le réglage de démarrage n’a pas pu être modifié."_s;
        // Must stay equal to the code and message thrown under Host::ThrowsHostError in
        // failureTable.
        const QString hostError = u"host error INVALID_ARGUMENT: État de démarrage invalide."_s;

        QTest::newRow("show, no host") << Operation::Show << Host::None << u"done"_s << QStringList();
        QTest::newRow("show") << Operation::Show << Host::Disabled << u"done"_s << QStringList{restore};
        QTest::newRow("show, startup unsupported")
            << Operation::Show << Host::Unsupported << u"done"_s << QStringList{restore};
        QTest::newRow("show, startup calls would throw")
            << Operation::Show << Host::ThrowsOther << u"done"_s << QStringList{restore};

        // Without a host, reading answers with the unsupported state, while the writing rows
        // further down expect an exception.
        QTest::newRow("get, no host") << Operation::GetState << Host::None << unsupported << QStringList();
        // The enabled flag is not read once the host says it has no support, hence the single
        // call.
        QTest::newRow("get, unsupported")
            << Operation::GetState << Host::Unsupported << unsupported << QStringList{supports};
        QTest::newRow("get, off") << Operation::GetState << Host::Disabled << describe({true, false})
                                  << QStringList{supports, reads};
        QTest::newRow("get, on") << Operation::GetState << Host::Enabled << describe({true, true})
                                 << QStringList{supports, reads};
        // The throw comes from the support question, the first call made, so the read that would
        // follow is missing from the list.
        QTest::newRow("get, host error passes through")
            << Operation::GetState << Host::ThrowsHostError << hostError << QStringList{supports};
        QTest::newRow("get, other failure passes through")
            << Operation::GetState << Host::ThrowsOther << u"failure: registry gone"_s << QStringList{supports};

        QTest::newRow("set on, no host") << Operation::EnableStartup << Host::None << u"no host"_s << QStringList();
        QTest::newRow("set off, no host")
            << Operation::DisableStartup << Host::None << u"no host"_s << QStringList();
        // A write does not ask for support first. It writes, then reads back, and the answer
        // carries the value read.
        QTest::newRow("set on") << Operation::EnableStartup << Host::Disabled << describe({true, true})
                                << QStringList{writesOn, reads};
        QTest::newRow("set off") << Operation::DisableStartup << Host::Enabled << describe({true, false})
                                 << QStringList{writesOff, reads};
        // No shortcut for an unchanged value: the write still goes to the host.
        QTest::newRow("set off when already off")
            << Operation::DisableStartup << Host::Disabled << describe({true, false})
            << QStringList{writesOff, reads};
        // The write asks for true and succeeds, the read gives false, so the expected state is
        // supported but not enabled.
        QTest::newRow("set on, the host's read-back wins")
            << Operation::EnableStartup << Host::ReadsBackOff << describe({true, false})
            << QStringList{writesOn, reads};
        // After a failed write there is no read-back, so the list ends with the write.
        QTest::newRow("set on, write fails")
            << Operation::EnableStartup << Host::WriteFails << updateFailed << QStringList{writesOn};
        QTest::newRow("set off, write fails")
            << Operation::DisableStartup << Host::WriteFails << updateFailed << QStringList{writesOff};
        QTest::newRow("set on, unsupported host cannot write")
            << Operation::EnableStartup << Host::Unsupported << updateFailed << QStringList{writesOn};
        QTest::newRow("set on, host error passes through")
            << Operation::EnableStartup << Host::ThrowsHostError << hostError << QStringList{writesOn};
        QTest::newRow("set on, other failure passes through")
            << Operation::EnableStartup << Host::ThrowsOther << u"failure: registry gone"_s
            << QStringList{writesOn};
    }
    void failureTable()
    {
        QFETCH(Operation, operation);
        QFETCH(Host, host);
        QFETCH(QString, expected);
        QFETCH(QStringList, hostCalls);

        // A new host for each row, so its call list starts empty and no setting leaks from the row
        // before.
        ScriptedDesktopHost scripted;
        switch (host) {
        case Host::None:
        case Host::Disabled:
            break;
        // Both settings are needed: reads stop at the missing support, but writes never ask for it
        // and have to fail by themselves.
        case Host::Unsupported:
            scripted.setSupported(false);
            scripted.setWriteFails(true);
            break;
        case Host::Enabled:
            scripted.setEnabled(true);
            break;
        // Starts enabled, so that switching off would be a real change if the write went through.
        case Host::WriteFails:
            scripted.setEnabled(true);
            scripted.setWriteFails(true);
            break;
        case Host::ReadsBackOff:
            scripted.setReadBackAfterWrite(false);
            break;
        case Host::ThrowsHostError:
            scripted.setThrowing([] {
                throw SelvaneHostException(u"INVALID_ARGUMENT"_s, u"État de démarrage invalide."_s);
            });
            break;
        case Host::ThrowsOther:
            scripted.setThrowing([] { throw std::runtime_error("registry gone"); });
            break;
        }
        // The same condition picks the pointer here and in the check below, which confirms that
        // the controller holds exactly what it was given.
        const SelvaneWindowController controller(host == Host::None ? nullptr : &scripted);
        QCOMPARE(controller.host(), host == Host::None ? nullptr : &scripted);

        QCOMPARE(outcomeOf(controller, operation), expected);
        // Has to follow outcomeOf, which waits for the task to end; before that the list could be
        // incomplete.
        QCOMPARE(scripted.calls(), hostCalls);
    }

    // A failed write changes nothing the next read sees.
    void aFailedWriteLeavesTheStateAsItWas()
    {
        ScriptedDesktopHost scripted;
        scripted.setEnabled(true);
        scripted.setWriteFails(true);
        const SelvaneWindowController controller(&scripted);
        // The refused write asks for off while the host is on. Had it taken effect despite the
        // error, the read below would give enabled as false.
        QVERIFY(outcomeOf(controller, Operation::DisableStartup).startsWith(u"host error STARTUP_UPDATE_FAILED"));
        QCOMPARE(outcomeOf(controller, Operation::GetState), describe({true, true}));
    }
};

QTEST_GUILESS_MAIN(TestWindowController)
#include "tst_window_controller.moc"
