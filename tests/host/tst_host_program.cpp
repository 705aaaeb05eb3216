// The real program under a private X server: closing hides it, a second start shows the running copy,
// a killed copy does not block the next start, and the tray menu's "Quitter" or a start with "--quit" ends it
// with exit code 0 (a start with "--quit" says whether the copy it ended was hidden).

#include "host_program.h"
#include "support/x_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"Selvane"_s;
const QString kInstance = u"selvane"_s;

QString programPath()
{
    const QString given = qEnvironmentVariable("SELVANE_PROGRAM");
    return given.isEmpty() ? QCoreApplication::applicationDirPath() + u"/../host/selvane"_s : given;
}

} // namespace

class TestHostProgram : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    std::unique_ptr<XSession::TrayHost> m_tray;

    QProcess *startProgram(const QStringList &arguments = {})
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its own runtime folder: the lock and socket of this test only.
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
        // Nothing to reach: the program shows its sign-in page or its waiting page, which is enough here.
        environment.insert(u"SELVANE_API_BASE_URL"_s, u"http://127.0.0.1:9"_s);
        environment.insert(u"SELVANE_REALTIME_URL"_s, u"http://127.0.0.1:9"_s);
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(programPath(), arguments);
        m_programs.push_back(std::move(program));
        return m_programs.back().get();
    }

    // The running program's main window once it is on screen.
    std::optional<XSession::Window> shownWindow()
    {
        std::optional<XSession::Window> shown;
        (void)QTest::qWaitFor(
            [&shown] {
                const QList<XSession::Window> found = XSession::windowsNamed(kTitle, kInstance);
                if (found.size() == 1 && XSession::isViewable(found.first().id))
                    shown = found.first();
                return shown.has_value();
            },
            20000);
        return shown;
    }

    static bool hidden(qulonglong window)
    {
        return QTest::qWaitFor([window] { return !XSession::isViewable(window); }, 5000);
    }

    // Right click on the icon, then "Quitter" from the keyboard (the menu has the focus).
    bool chooseQuit()
    {
        const QList<XSession::Window> icons = m_tray->icons(kInstance);
        return icons.size() == 1 && XSession::click(icons.first().geometry.center(), 3) &&
               QTest::qWaitFor([] { return XSession::windowsNamed(kInstance, kInstance).size() > 0; }, 5000) &&
               // From the bottom: "Quitter" is the menu's last entry.
               XSession::keys({u"Up"_s, u"Return"_s});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(programPath()), qPrintable(programPath() + u" is not built"_s));
    }

    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
    }

    void cleanup()
    {
        for (const auto &program : m_programs) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(5000);
            }
        }
        m_programs.clear();
        m_tray.reset();
        m_runtime.reset();
    }

    void closeHidesAndASecondStartShowsTheWindow_data()
    {
        QTest::addColumn<bool>("withTray");
        QTest::newRow("with a notification area") << true;
        QTest::newRow("without a notification area") << false;
    }
    void closeHidesAndASecondStartShowsTheWindow()
    {
        QFETCH(bool, withTray);
        if (withTray) {
            m_tray = std::make_unique<XSession::TrayHost>();
            QVERIFY(m_tray->start());
        }
        QProcess *first = startProgram();
        const std::optional<XSession::Window> window = shownWindow();
        QVERIFY(window);
        QCOMPARE(window->name, kTitle);
        // No window manager here: the frame is the window itself. 1280 × 720 at (10, 10) would run past
        // the 1280 wide screen: centred instead.
        QCOMPARE(window->geometry, QRect(0, 40, 1280, 720));
        if (withTray)
            QTRY_COMPARE(m_tray->icons(kInstance).size(), 1);

        QVERIFY(XSession::sendClose(window->id));
        if (withTray) {
            QVERIFY(hidden(window->id));
        } else {
            // Nothing would bring a hidden window back: it is minimised instead, which without a window
            // manager leaves it on screen.
            QTest::qWait(500);
            QVERIFY(XSession::isViewable(window->id));
        }
        QTest::qWait(500);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(XSession::windowsNamed(kTitle, kInstance).size(), 1);
        if (withTray)
            QCOMPARE(m_tray->icons(kInstance).size(), 1);

        QProcess *second = startProgram();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        const std::optional<XSession::Window> again = shownWindow();
        QVERIFY(again);
        QCOMPARE(again->id, window->id);
        QCOMPARE(first->state(), QProcess::Running);
    }

    void aKilledCopyDoesNotBlockTheNextStart()
    {
        // With a notification area, so that closing hides the window.
        m_tray = std::make_unique<XSession::TrayHost>();
        QVERIFY(m_tray->start());
        QProcess *first = startProgram();
        QVERIFY(shownWindow());
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        // What it left behind: its lock and its socket.
        QVERIFY(QFile::exists(m_runtime->path() + u"/com.quenordis.Selvane.lock"_s));
        QTRY_VERIFY(XSession::windowsNamed(kTitle, kInstance).isEmpty());

        QProcess *next = startProgram();
        const std::optional<XSession::Window> window = shownWindow();
        QVERIFY(window);
        QTest::qWait(500);
        QCOMPARE(next->state(), QProcess::Running);

        // It holds the lock now: a further start hands over to it.
        QVERIFY(XSession::sendClose(window->id));
        QVERIFY(hidden(window->id));
        QProcess *further = startProgram();
        QVERIFY(further->waitForFinished(20000));
        QCOMPARE(further->exitCode(), 0);
        QVERIFY(shownWindow());
    }

    void quitFromTheTrayMenuEndsWithZero_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("window shown") << false;
        QTest::newRow("window hidden") << true;
    }
    void quitFromTheTrayMenuEndsWithZero()
    {
        QFETCH(bool, hideFirst);
        m_tray = std::make_unique<XSession::TrayHost>();
        QVERIFY(m_tray->start());
        QProcess *program = startProgram();
        const std::optional<XSession::Window> window = shownWindow();
        QVERIFY(window);
        QTRY_COMPARE(m_tray->icons(kInstance).size(), 1);
        if (hideFirst) {
            QVERIFY(XSession::sendClose(window->id));
            QVERIFY(hidden(window->id));
        }

        QVERIFY(chooseQuit());
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(m_tray->icons(kInstance).isEmpty());
        QVERIFY(XSession::windowsNamed(kTitle, kInstance).isEmpty());
    }

    void quitArgumentEndsTheRunningCopy_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("shown") << false << kEndedShownCopy;
        QTest::newRow("hidden in the tray") << true << kEndedHiddenCopy;
    }

    // What an installer does before it replaces the program's files: the running copy ends as with
    // "Quitter", and the asking copy returns only once it has, saying whether the window was hidden (the
    // installer starts the new version again so); with nothing running it returns at once.
    void quitArgumentEndsTheRunningCopy()
    {
        QFETCH(bool, hideFirst);
        QFETCH(int, exitCode);
        m_tray = std::make_unique<XSession::TrayHost>();
        QVERIFY(m_tray->start());
        QProcess *running = startProgram();
        const std::optional<XSession::Window> window = shownWindow();
        QVERIFY(window);
        QTRY_COMPARE(m_tray->icons(kInstance).size(), 1);
        if (hideFirst) {
            QVERIFY(XSession::sendClose(window->id));
            QVERIFY(hidden(window->id));
        }

        QProcess *quitting = startProgram({u"--quit"_s});
        QVERIFY(quitting->waitForFinished(30000));
        QCOMPARE(quitting->exitCode(), exitCode);
        // Its lock goes as it exits: only the exit itself may still be under way.
        QVERIFY(running->waitForFinished(5000));
        QCOMPARE(running->exitStatus(), QProcess::NormalExit);
        QCOMPARE(running->exitCode(), 0);
        QVERIFY(m_tray->icons(kInstance).isEmpty());

        QProcess *alone = startProgram({u"--quit"_s});
        QVERIFY(alone->waitForFinished(10000));
        QCOMPARE(alone->exitCode(), kNoCopyRan);
        QVERIFY(XSession::windowsNamed(kTitle, kInstance).isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (!XSession::inside())
        return XSession::runInside(argc, argv);
    QCoreApplication application(argc, argv);
    TestHostProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_program.moc"
