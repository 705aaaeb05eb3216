/*
 * Opens real top-level windows on two virtual screens and checks where they appear, when they
 * appear and what happens when the application gives no root. The usual path is the same: a
 * HostWindow receives a root factory, start() calls it and returns whether a root came back, and
 * firstFrameShown follows later from the event loop. So each spy is attached before start(), and
 * geometry or visibility is read only after the signal. The last test takes the same factories
 * through runHostProgram() as well, to check the exit code. No state is shared between tests;
 * places are remembered in temporary files.
 */
#include "host_program.h"
#include "host_window.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

// Lets a factory be a column of a data table. The macro has to stand at global scope, before the
// first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(HostWindow::RootFactory)

namespace {

// A root that notes what the window looked like when it was painted for the first time.
class FirstFrameProbe : public QWidget
{
public:
    using QWidget::QWidget;

    int paints = 0;
    // False is also the value the test hopes for, so it proves something only together with paints
    // > 0.
    bool windowVisibleAtFirstPaint = false;
    QSize sizeAtFirstPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The count is raised after the comparison, so only the paint that finds 0 records
        // anything; later repaints, when the window is already visible, cannot overwrite it.
        if (paints++ == 0) {
            windowVisibleAtFirstPaint = window()->isVisible();
            sizeAtFirstPaint = size();
        }
        QPainter(this).fillRect(rect(), Qt::darkBlue);
    }
};

// The smallest root that lets the window start. Being a child of the given parent, it is deleted
// with the window.
QWidget *plainRoot(const QStringList &, const SelvaneEntryServices &, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace

class TestHostWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleAndGeometry()
    {
        HostWindow window({}, plainRoot);
        QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        // wait() counts only signals sent while it waits, so this also fails if the signal is sent
        // inside start().
        QVERIFY(firstFrame.wait());
        QCOMPARE(window.windowTitle(), u"Selvane"_s);
        // 1280 × 720 at (10, 10) on the large screen. This platform, like X11, tells the frame only once the
        // window shows: the content takes the origin.
        QCOMPARE(window.geometry(), QRect(10, 10, 1280, 720));
        QCOMPARE(window.minimumSize(), QSize(800, 560));
        // The root fills the whole content area; no bar or margin takes a part of it.
        QCOMPARE(window.centralWidget()->size(), QSize(1280, 720));
    }

    // Moved and sized, maximised, or on the second screen: the next start opens it there again.
    void remembersWhereTheMerchantLeftIt_data()
    {
        // The geometry is always the normal one, even for the maximised row. The small screen
        // begins at x = 1920, so 1940 lies 20 pixels into it.
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("moved and sized") << QRect(200, 150, 1000, 650) << false;
        QTest::newRow("maximised") << QRect(200, 150, 1000, 650) << true;
        QTest::newRow("on the small screen") << QRect(1940, 20, 900, 560) << false;
    }
    void remembersWhereTheMerchantLeftIt()
    {
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"window.ini"_s);
        {
            // The block destroys the first window before the second one reads the file.
            HostWindow window({}, plainRoot);
            window.rememberPlaceIn(path);
            QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
            QVERIFY(window.start());
            QVERIFY(firstFrame.wait());
            // Set before maximising, so that the file can be checked to hold this rectangle and
            // not the one that fills the screen.
            window.setGeometry(geometry);
            if (maximized)
                window.showMaximized();
            // Polled, because the file may be written some time after the window moved. It must
            // hold the place while the window is still open, not only once it is closed.
            QTRY_COMPARE(QSettings(path, QSettings::IniFormat).value(u"window/geometry"_s).toRect(), geometry);
            QTRY_COMPARE(QSettings(path, QSettings::IniFormat).value(u"window/maximized"_s).toBool(), maximized);
        }
        HostWindow again({}, plainRoot);
        again.rememberPlaceIn(path);
        QSignalSpy firstFrame(&again, &HostWindow::firstFrameShown);
        QVERIFY(again.start());
        QVERIFY(firstFrame.wait());
        QCOMPARE(again.isMaximized(), maximized);
        // For a maximised window this is the place it returns to when it is restored; otherwise it
        // is the place it has now.
        QCOMPARE(again.normalGeometry(), geometry);
        QCOMPARE(again.screen()->name(), geometry.x() < 1920 ? u"large"_s : u"small"_s);
    }

    // A place on a screen that has gone: the remembered size, centred on the screen that is there.
    void aPlaceOnAScreenThatIsGone()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"window.ini"_s);
        // The temporary QSettings writes the file when it is destroyed at the end of this
        // statement, before the window reads it.
        QSettings(path, QSettings::IniFormat).setValue(u"window/geometry"_s, QRect(5000, 100, 1000, 700));
        HostWindow window({}, plainRoot);
        window.rememberPlaceIn(path);
        QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        QVERIFY(firstFrame.wait());
        // Centred on the 1920 × 1080 screen: (1920 − 1000) / 2 = 460 and (1080 − 700) / 2 = 190.
        QCOMPARE(window.geometry(), QRect(460, 190, 1000, 700));
        QCOMPARE(window.minimumSize(), QSize(800, 560));
    }

    // Hidden to the tray and shown again: where it was, maximised or not.
    void comesBackWhereItWas_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void comesBackWhereItWas()
    {
        QFETCH(bool, maximized);
        HostWindow window({}, plainRoot);
        QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        QVERIFY(firstFrame.wait());
        window.setGeometry(300, 200, 900, 600);
        if (maximized)
            window.showMaximized();
        QTRY_COMPARE(window.isMaximized(), maximized);
        // Taken once the state has settled: the full-screen rectangle when maximised, the one set
        // above otherwise.
        const QRect shown = window.geometry();
        window.hide();
        window.restoreAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.isMaximized(), maximized);
        QCOMPARE(window.geometry(), shown);
        // Hiding a maximised window must not replace its normal rectangle with the maximised one,
        // or restoring it later would leave it at full size.
        QCOMPARE(window.normalGeometry(), QRect(300, 200, 900, 600));
    }

    void shownOnlyAfterTheFirstFrame()
    {
        // Filled in by the factory during start() and owned by the window, so it may be used only
        // between start() and the end of the test.
        FirstFrameProbe *probe = nullptr;
        HostWindow window({}, [&probe](const QStringList &, const SelvaneEntryServices &, QWidget *parent) {
            return probe = new FirstFrameProbe(parent);
        });
        QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        // No event has been processed since start(), so neither showing nor painting may have
        // happened yet.
        QVERIFY(!window.isVisible());
        QCOMPARE(probe->paints, 0);

        QVERIFY(firstFrame.wait());
        QVERIFY(window.isVisible());
        QVERIFY(probe->paints > 0);
        QVERIFY(!probe->windowVisibleAtFirstPaint);
        // The frame drawn before showing was already laid out at the window's size.
        QCOMPARE(probe->sizeAtFirstPaint, QSize(1280, 720));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Counted after the window is exposed, so that the paints caused by showing it are
        // included: they must not send the signal again.
        QCOMPARE(firstFrame.count(), 1);
    }

    void argumentsReachTheApplication()
    {
        // An option, a text with an accent and a space, and an empty string: none may be split,
        // changed or dropped.
        const QStringList arguments{u"--minimized"_s, u"é t"_s, QString()};
        QStringList received;
        QWidget *parentGiven = nullptr;
        HostWindow window(arguments, [&](const QStringList &given, const SelvaneEntryServices &, QWidget *parent) {
            received = given;
            parentGiven = parent;
            return new QWidget(parent);
        });
        // No frame is awaited, since the factory runs inside start().
        QVERIFY(window.start());
        QCOMPARE(received, arguments);
        QCOMPARE(parentGiven, &window);
    }

    void startAndExitCode_data()
    {
        QTest::addColumn<HostWindow::RootFactory>("factory");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("warning");

        using Factory = HostWindow::RootFactory;
        QTest::newRow("application starts") << Factory(plainRoot) << true << 0 << QString();
        // The return type is written out because a lambda that only returns nullptr, or only
        // throws, would otherwise not be deduced as returning a QWidget pointer.
        QTest::newRow("no root") << Factory([](const QStringList &, const SelvaneEntryServices &, QWidget *) -> QWidget * {
            return nullptr;
        }) << false << 1 << u"The application gave no root widget"_s;
        QTest::newRow("root throws") << Factory([](const QStringList &, const SelvaneEntryServices &, QWidget *) -> QWidget * {
            throw std::runtime_error("no services");
        }) << false << 1 << u"The application could not start: no services"_s;
        // An int carries no message, so the warning ends without a reason.
        QTest::newRow("root throws a non-exception")
            << Factory([](const QStringList &, const SelvaneEntryServices &, QWidget *) -> QWidget * { throw 42; }) << false << 1
            << u"The application could not start"_s;
    }
    void startAndExitCode()
    {
        QFETCH(HostWindow::RootFactory, factory);
        QFETCH(bool, starts);
        QFETCH(int, exitCode);
        QFETCH(QString, warning);
        // Each call accounts for one message, and the test fails if an expected one never comes;
        // hence the same line twice for the two starts below.
        if (!warning.isEmpty()) {
            // Once for the window alone, once for the program.
            QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
            QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        }

        {
            HostWindow window({}, factory);
            QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
            QCOMPARE(window.start(), starts);
            // A refused start must stay silent for the whole 200 ms; a good one must show its
            // frame within them.
            QCOMPARE(firstFrame.wait(200), starts);
            QCOMPARE(window.isVisible(), starts);
        }

        // The program: the event loop runs only when the application started; it is left once shown.
        bool shown = false;
        // Wraps the row's factory to leave the event loop at the first frame. A factory that
        // throws never reaches the connect, and one that returns null never gets a frame, so shown
        // stays false for both.
        const auto quitOnceShown = [&](const QStringList &arguments, const SelvaneEntryServices &services, QWidget *parent) {
            QWidget *root = factory(arguments, services, parent);
            connect(qobject_cast<HostWindow *>(parent), &HostWindow::firstFrameShown, qApp, [&shown] {
                shown = true;
                QCoreApplication::exit(0);
            });
            return root;
        };
        // Ends a loop that would otherwise run for ever. No row expects 99, so a program that
        // never shows its window, or that enters the loop after a failed start, is told apart from
        // the expected 0 and 1.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        QTemporaryDir runtime;
        // Kept in a folder of its own, so a copy of the program already running on this machine
        // cannot take part.
        SingleInstance instance(u"tst_host_window"_s, {runtime.path()});
        QCOMPARE(runHostProgram({}, quitOnceShown, &instance), exitCode);
        QCOMPARE(shown, starts);
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
