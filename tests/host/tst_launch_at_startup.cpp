/*
 * Switches launch at startup on and off in a temporary home folder and reads the autostart file
 * back. The table test points the environment at a configuration folder, puts a chosen earlier
 * state on disk, performs one action through LaunchAtStartup, then compares the result, the state
 * read back and the Exec line. Two further tests go through HostWindow, one of them by way of the
 * window controller, to cover the user's error message and the default program path. The
 * environment belongs to the whole process: HOME is replaced once for all tests, while each test
 * sets or clears XDG_CONFIG_HOME before it touches the switch.
 */
#include "desktop_entry.h"
#include "harness/await_task.h"
#include "host_window.h"
#include "launch_at_startup.h"
#include "platform/selvane_host_exception.h"
#include "platform/selvane_window_controller.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How XDG_CONFIG_HOME stands during a row: an absolute path, absent, or a relative path. The last
// two must both lead to ~/.config.
enum class ConfigHome { set, unset, relative };
// What is on disk before the action. The last two values put the wrong kind of object in the way,
// which makes the change fail whatever rights the user running the tests has.
enum class Before {
    nothing,
    handWritten, // another program's entry
    ownUnquoted, // this program, written by hand without quotes
    stalePath,   // this program's entry from an installation that has moved
    hidden,      // this program, Hidden=true
    switchedOff, // this program, X-GNOME-Autostart-enabled=false
    emptyFile,
    autostartIsAFile,
    entryIsAFolder
};
// A read makes no change, so its rows also show that asking for the state leaves the file as it
// was.
enum class Action { read, turnOn, turnOff };

// Starts with a slash because it is appended directly to a configuration folder.
QString entryFileName()
{
    return u"/autostart/com.quenordis.Selvane.desktop"_s;
}

// A file that cannot be opened gives the same empty result as an empty file; the callers then find
// no Exec line in it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the missing parent folders first. The file is closed on return, so its content is on
// disk before the code under test looks. A failed QVERIFY here marks the test as failed but
// returns only from this helper.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns the first Exec value exactly as written, quotes and escapes included: "Exec=/bin/true"
// gives "/bin/true", as 5 is the length of the key with its equals sign. The first one counts
// because a later group may have an Exec of its own. Empty when there is none.
QString execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

} // namespace

// Needed for the enums to be columns of the data table; the macro must stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(ConfigHome)
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Action)

// Launch at startup on freedesktop.org desktops, against a private configuration folder: the
// autostart entry is the whole state.
class TestLaunchAtStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // The values from before the run, put back in cleanupTestCase().
    QByteArray m_savedHome;
    QByteArray m_savedConfigHome;

    // Different from the default folder below, so that an entry written to the wrong one of the
    // two is noticed.
    QString configFolder() const { return m_home.path() + u"/config"_s; }
    QString defaultConfigFolder() const { return m_home.path() + u"/.config"_s; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // Moves ~/.config into the temporary folder too; without it the rows that fall back to it
        // would change the real autostart entry of whoever runs the tests.
        qputenv("HOME", m_home.path().toUtf8());
    }

    void cleanupTestCase()
    {
        qputenv("HOME", m_savedHome);
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    }

    // Runs after each row, so no row finds an entry left by the one before. Both folders go,
    // because a row may have used either; removing one that does not exist does no harm.
    void cleanup()
    {
        QDir(configFolder()).removeRecursively();
        QDir(defaultConfigFolder()).removeRecursively();
    }

    void entry_data()
    {
        QTest::addColumn<ConfigHome>("configHome");
        QTest::addColumn<Before>("before");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("program");
        // What setEnabled() returns. Rows that only read never call it and must say true here.
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("enabledAfter");
        // The Exec line of the entry afterwards; empty: no entry.
        QTest::addColumn<QString>("exec");

        const QString program = u"/opt/selvane/bin/selvane"_s;
        const QString quoted = u"\"/opt/selvane/bin/selvane\""_s;
        QTest::newRow("nothing reads as off")
            << ConfigHome::set << Before::nothing << Action::read << program << true << false << QString();
        QTest::newRow("on writes the quoted path")
            << ConfigHome::set << Before::nothing << Action::turnOn << program << true << true << quoted;
        QTest::newRow("a path with spaces survives")
            << ConfigHome::set << Before::nothing << Action::turnOn << u"/home/awa/Mes programmes/sel vane"_s
            << true << true << u"\"/home/awa/Mes programmes/sel vane\""_s;
        // Inside quotes " ` $ \ take a backslash, then the file's own escaping doubles every backslash;
        // a % would start a field code.
        QTest::newRow("characters special to Exec are escaped")
            << ConfigHome::set << Before::nothing << Action::turnOn << u"/opt/a\"b`c$d\\e%f/selvane"_s << true
            << true << u"\"/opt/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/selvane\""_s;
        QTest::newRow("on again rewrites a hand-written entry")
            << ConfigHome::set << Before::handWritten << Action::turnOn << program << true << true << quoted;
        // On means the session will start this program: an entry that would not reads as off.
        QTest::newRow("another program's entry reads as off")
            << ConfigHome::set << Before::handWritten << Action::read << program << true << false
            << u"/usr/bin/another-program --flag"_s;
        // The entry is well formed and would start something, but not the path of the program that
        // asks.
        QTest::newRow("an entry of a moved installation reads as off")
            << ConfigHome::set << Before::stalePath << Action::read << program << true << false
            << u"\"/home/awa/Téléchargements/selvane/selvane\""_s;
        // The Exec line is right, so the state cannot be decided from it alone; the row also
        // expects it to be still there after reading.
        QTest::newRow("a hidden entry reads as off")
            << ConfigHome::set << Before::hidden << Action::read << program << true << false << quoted;
        QTest::newRow("a switched-off entry reads as off")
            << ConfigHome::set << Before::switchedOff << Action::read << program << true << false << quoted;
        // Quoted or not, a path without special characters names the same program, so the
        // comparison cannot be one of raw text.
        QTest::newRow("this program written by hand without quotes reads as on")
            << ConfigHome::set << Before::ownUnquoted << Action::read << program << true << true
            << u"/opt/selvane/bin/selvane"_s;
        QTest::newRow("on rewrites an entry of a moved installation")
            << ConfigHome::set << Before::stalePath << Action::turnOn << program << true << true << quoted;
        QTest::newRow("on rewrites a hidden entry")
            << ConfigHome::set << Before::hidden << Action::turnOn << program << true << true << quoted;
        QTest::newRow("on rewrites a switched-off entry")
            << ConfigHome::set << Before::switchedOff << Action::turnOn << program << true << true << quoted;
        // No Exec line is expected, yet the file itself stays, as reading deletes nothing.
        QTest::newRow("an empty entry reads as off")
            << ConfigHome::set << Before::emptyFile << Action::read << program << true << false << QString();
        // Off removes whatever stands under this file name, even an entry that starts another
        // program.
        QTest::newRow("off deletes the entry")
            << ConfigHome::set << Before::handWritten << Action::turnOff << program << true << false << QString();
        // Off asks for a final state, not for a deletion: with no entry there is nothing to do,
        // and that is a success.
        QTest::newRow("off when absent succeeds")
            << ConfigHome::set << Before::nothing << Action::turnOff << program << true << false << QString();
        QTest::newRow("unwritable folder: on fails")
            << ConfigHome::set << Before::autostartIsAFile << Action::turnOn << program << false << false
            << QString();
        // A folder in the entry's place cannot be removed, and starts nothing either.
        QTest::newRow("an entry that cannot be removed: off fails")
            << ConfigHome::set << Before::entryIsAFolder << Action::turnOff << program << false << false
            << QString();
        // A session does not start programs from the folder this one was started in, so a relative
        // path would be of no use in the entry. Nothing may be written.
        QTest::newRow("a relative program path is refused")
            << ConfigHome::set << Before::nothing << Action::turnOn << u"bin/selvane"_s << false << false
            << QString();
        QTest::newRow("XDG_CONFIG_HOME unset: ~/.config")
            << ConfigHome::unset << Before::nothing << Action::turnOn << program << true << true << quoted;
        QTest::newRow("XDG_CONFIG_HOME relative: ignored, ~/.config")
            << ConfigHome::relative << Before::nothing << Action::turnOn << program << true << true << quoted;
    }
    void entry()
    {
        QFETCH(ConfigHome, configHome);
        QFETCH(Before, before);
        QFETCH(Action, action);
        QFETCH(QString, program);
        QFETCH(bool, succeeds);
        QFETCH(bool, enabledAfter);
        QFETCH(QString, exec);

        // Follows the case below, so that the entry is looked for where the program ought to have
        // put it.
        QString folder = configFolder();
        switch (configHome) {
        case ConfigHome::set:
            qputenv("XDG_CONFIG_HOME", folder.toUtf8());
            break;
        case ConfigHome::unset:
            qunsetenv("XDG_CONFIG_HOME");
            folder = defaultConfigFolder();
            break;
        case ConfigHome::relative:
            // If it were used, this would mean a folder below the current directory; the entry is
            // expected in ~/.config instead.
            qputenv("XDG_CONFIG_HOME", "config");
            folder = defaultConfigFolder();
            break;
        }
        const QString path = folder + entryFileName();
        switch (before) {
        case Before::nothing:
            break;
        case Before::handWritten:
            writeFile(path, "[Desktop Entry]\nType=Application\nName=Autre\nExec=/usr/bin/another-program --flag\n");
            break;
        case Before::ownUnquoted:
            writeFile(path,
                      "[Desktop Entry]\nType=Application\nName=Selvane\nExec=/opt/selvane/bin/selvane\n");
            break;
        case Before::stalePath:
            // The accents are UTF-8 bytes. The literal is split before "chargements" because c is
            // a hexadecimal digit and would be read as part of the escape in front of it.
            writeFile(path, "[Desktop Entry]\nType=Application\nName=Selvane\n"
                            "Exec=\"/home/awa/T\xc3\xa9l\xc3\xa9"
                            "chargements/selvane/selvane\"\n");
            break;
        case Before::hidden:
            // Built from the text the program itself writes, so the added key alone can make the
            // entry read as off.
            writeFile(path, DesktopEntry::entryText(program).toUtf8() + "Hidden=true\n");
            break;
        // The second group has an Exec of its own, which must not be taken for that of the entry.
        case Before::switchedOff:
            // As GNOME's settings leave it: the key in the main group, before another group.
            writeFile(path,
                      DesktopEntry::entryText(program).toUtf8() +
                          "X-GNOME-Autostart-enabled=false\n\n[Desktop Action Other]\nExec=/bin/true\n");
            break;
        case Before::emptyFile:
            writeFile(path, {});
            break;
        case Before::autostartIsAFile:
            // The autostart folder cannot be made while a plain file has its name.
            writeFile(folder + u"/autostart"_s, "not a folder");
            break;
        case Before::entryIsAFolder:
            // The folder is given a child, so that it cannot be removed as an empty folder either.
            QVERIFY(QDir().mkpath(path + u"/inside"_s));
            break;
        }

        // Made only now, once the environment and the disk are as the row wants them.
        LaunchAtStartup launch(program);
        QVERIFY(launch.isSupported());
        // Stays true for a read, which has no result to report.
        bool result = true;
        if (action == Action::turnOn) {
            // Announced before the call, since the warning comes during it. A failure has to be
            // logged: the test fails if no such warning arrives. The pattern covers both reasons
            // for a refused "on", the folder and the relative path.
            if (!succeeds)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"autostart|absolute program path"_s));
            result = launch.setEnabled(true);
        } else if (action == Action::turnOff) {
            if (!succeeds)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be removed"_s));
            result = launch.setEnabled(false);
        }
        QCOMPARE(result, succeeds);
        // Read back after the change, also after a failed one: a refused "on" must not be reported
        // as on.
        QCOMPARE(launch.isEnabled(), enabledAfter);
        // An empty value means no Exec line to compare. Usually that is because there is no file,
        // but the empty file is still in its place, so it is left out of this check.
        if (exec.isEmpty()) {
            if (before != Before::emptyFile && before != Before::entryIsAFolder)
                QVERIFY(!QFileInfo(path).isFile());
            return;
        }
        const QByteArray written = readAll(path);
        // Compared with its escapes as they stand in the file. For the path
        // /opt/a"b`c$d\e%f/selvane, the quote becomes \\", the single backslash becomes four, and
        // the percent sign is doubled.
        QCOMPARE(execLine(written), exec);
        if (action == Action::turnOn) {
            // Written afresh: nothing of a switched-off or hidden entry survives.
            QVERIFY(!written.contains("Hidden") && !written.contains("X-GNOME-Autostart-enabled"));
            // The group header has to come before its keys. The keys below are searched with a
            // line break on both sides, so that a longer key or value does not match.
            QVERIFY(written.startsWith("[Desktop Entry]\n"));
            QVERIFY(written.contains("\nType=Application\n"));
            QVERIFY(written.contains("\nName=Selvane\n"));
            QVERIFY(written.contains("\nIcon=com.quenordis.Selvane\n"));
            // What the desktop itself would say of it.
            const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
            // A missing tool fails the test instead of skipping the check unnoticed.
            QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
            QProcess validate;
            validate.start(validator, {path});
            QVERIFY(validate.waitForFinished(10000));
            // The tool's own output becomes the failure message, so the reason is seen in the test
            // log.
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }
    }

    // The host answers the application's switch, and a write that fails reaches it as the user's message.
    void throughTheControllerAndTheHostWindow()
    {
        qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
        // The window is never started, so an empty factory is enough. The program path has a
        // space, which shows that it reaches the entry quoted.
        HostWindow window({}, HostWindow::RootFactory(), u"/opt/Selvane Quenordis/selvane"_s);
        const SelvaneWindowController controller(&window);

        // The second value is the switch: off, on, and off again in the three calls here.
        QCOMPARE(awaitTask(controller.launchAtStartupState()), SelvaneStartupState(true, false));
        QCOMPARE(awaitTask(controller.setLaunchAtStartup(true)), SelvaneStartupState(true, true));
        QCOMPARE(execLine(readAll(configFolder() + entryFileName())), u"\"/opt/Selvane Quenordis/selvane\""_s);
        QCOMPARE(awaitTask(controller.setLaunchAtStartup(false)), SelvaneStartupState(true, false));

        // The folder made by the earlier "on" has to go first, to leave its name free for a plain
        // file.
        QVERIFY(QDir(configFolder() + u"/autostart"_s).removeRecursively());
        writeFile(configFolder() + u"/autostart"_s, "not a folder");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"autostart folder could not be made"_s));
        try {
            // The failure arrives as an exception out of the wait; getting past this line means
            // the change was wrongly reported as done.
            awaitTask(controller.setLaunchAtStartup(true));
            QFAIL("the change should have failed");
        } catch (const SelvaneHostException &error) {
            QCOMPARE(error.code(), u"STARTUP_UPDATE_FAILED"_s);
            QCOMPARE(error.message(), u"Le réglage de démarrage n’a pas pu être modifié."_s);
        }
        // The failed change leaves the switch readable, and off.
        QCOMPARE(awaitTask(controller.launchAtStartupState()), SelvaneStartupState(true, false));
    }

    // By default the entry starts the running program.
    void theRunningProgramByDefault()
    {
        qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
        // No program path is given this time, unlike in the test above.
        HostWindow window({}, HostWindow::RootFactory());
        QVERIFY(window.setLaunchAtStartup(true));
        // The test program's own path depends on the build folder, so the expected value is
        // computed; the fixed texts of the table check the escaping itself.
        QCOMPARE(execLine(readAll(configFolder() + entryFileName())),
                 DesktopEntry::execValue(QCoreApplication::applicationFilePath()));
        // An absolute path is required here, because a relative one is refused when switching on.
        QVERIFY(QCoreApplication::applicationFilePath().startsWith(u'/'));
    }
};

QTEST_MAIN(TestLaunchAtStartup)
#include "tst_launch_at_startup.moc"
