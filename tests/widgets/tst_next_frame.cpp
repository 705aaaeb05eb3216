/*
 * Tests when afterNextFrame() runs its callback: after a new paint if the window draws, on a later
 * turn of the event loop if it does not, and not at all once the widget is gone. The order is
 * proved with paint counts, one taken before the call and one read inside the callback.
 */
#include "widgets/next_frame.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

// Counts the frames it has drawn.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestNextFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsAfterTheNextFrameOfAShownWindow()
    {
        PaintCounter window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);

        const int paintsBefore = window.paints;
        // No paint count can be -1, so it means "not run yet"; the check right after the call
        // proves that the callback is deferred.
        int paintsSeen = -1;
        afterNextFrame(&window, [&] { paintsSeen = window.paints; });
        QCOMPARE(paintsSeen, -1);
        QTRY_VERIFY(paintsSeen >= 0);
        // A callback run ahead of the frame would see the same count as before, hence strictly
        // greater.
        QVERIFY(paintsSeen > paintsBefore);
    }

    void waitsForTheFrameOfAChildWidget()
    {
        QWidget window;
        auto *child = new PaintCounter;
        // PaintCounter has no constructor that takes a parent. The parent must be set before
        // show(), as a child added to a window already shown stays hidden; it also makes the
        // window the owner.
        child->setParent(&window);
        child->resize(50, 50);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(child->paints > 0);

        const int paintsBefore = child->paints;
        int paintsSeen = -1;
        afterNextFrame(child, [&] { paintsSeen = child->paints; });
        QTRY_VERIFY(paintsSeen >= 0);
        QVERIFY(paintsSeen > paintsBefore);
    }

    // A hidden widget has nothing to draw, but its window still does: the frame it waits for comes.
    void aHiddenWidgetOfAShownWindowRunsAfterTheWindowsFrame()
    {
        PaintCounter window;
        auto *hidden = new QWidget(&window);
        hidden->hide();
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        // Lets the paints caused by showing the window settle, so that they are counted in
        // paintsBefore and not mistaken for the awaited frame.
        QTest::qWait(50);

        const int paintsBefore = window.paints;
        int paintsSeen = -1;
        afterNextFrame(hidden, [&] { paintsSeen = window.paints; });
        QTRY_VERIFY(paintsSeen >= 0);
        QVERIFY(paintsSeen > paintsBefore);
    }

    void aWindowThatDrawsNothingRunsOnTheNextTurn()
    {
        // Never shown, so no frame will come: the callback must still run, though not inside the
        // call, and the count of 0 proves that no paint triggered it.
        PaintCounter window;
        bool ran = false;
        afterNextFrame(&window, [&] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
        QCOMPARE(window.paints, 0);
    }

    void hidingTheWindowWhileWaitingStillRuns()
    {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool ran = false;
        afterNextFrame(&window, [&] { ran = true; });
        // The awaited frame may never come once the window is hidden; the callback must not be
        // lost with it.
        window.hide();
        QTRY_VERIFY(ran);
    }

    void isDroppedWithItsWidget()
    {
        QWidget window;
        QPointer<QWidget> child = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool ran = false;
        afterNextFrame(child, [&] { ran = true; });
        delete child;
        // Nothing signals that a callback was dropped, so the test gives it 100 ms in which to run
        // by mistake.
        QTest::qWait(100);
        QVERIFY(!ran);
    }

    void runsOncePerCall()
    {
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int runs = 0;
        afterNextFrame(&window, [&] { ++runs; });
        // A second call on the same window adds to the first instead of replacing it, so both run.
        afterNextFrame(&window, [&] { ++runs; });
        QTRY_COMPARE(runs, 2);
        // One more frame, to show that a callback does not stay registered after it has run.
        window.update();
        QTest::qWait(100);
        QCOMPARE(runs, 2);
    }
};

QTEST_MAIN(TestNextFrame)
#include "tst_next_frame.moc"
