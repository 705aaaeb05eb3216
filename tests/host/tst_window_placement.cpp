/*
 * Checks the rectangle, maximised flag and minimum size computed for a window from a remembered
 * place, a list of screens and the frame margins. Geometries are those of the window's content, so
 * the frame is added around them when testing whether they fit. After comparing the values, the
 * test looks for a screen whose free area holds the framed window and asks for the minimum size on
 * that screen.
 */
#include "window_placement.h"

#include <QTest>

using namespace WindowPlacement;

Q_DECLARE_METATYPE(std::optional<WindowPlacement::Place>)
Q_DECLARE_METATYPE(QList<WindowPlacement::Screen>)

namespace {

// A title bar and borders as Windows draws them at 100 %.
constexpr QMargins kFrame{8, 31, 8, 8};
// 1920 × 1080 with a 40 high taskbar below.
const Screen kLarge{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
// The same with the taskbar on the left.
const Screen kLargeTaskbarLeft{{0, 0, 1920, 1080}, {60, 0, 1860, 1080}};
// A second monitor on the right of kLarge.
const Screen kRightMonitor{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
// 1400 × 900 at 150 %, a 48-pixel taskbar.
const Screen kLaptopAt150{{0, 0, 933, 600}, {0, 0, 933, 568}};
// 1366 × 768 at 144 DPI, a 48-pixel taskbar.
const Screen kSmallAt144{{0, 0, 910, 512}, {0, 0, 910, 480}};
// Xvfb's 1280 × 800, no window manager (no frame).
const Screen kXvfb{{0, 0, 1280, 800}, {0, 0, 1280, 800}};

} // namespace

// Where the main window opens: the first start on small and large screens, a remembered place on a screen
// that is there or gone, a maximised window.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data()
    {
        QTest::addColumn<std::optional<Place>>("remembered");
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QSize>("minimum");

        const std::optional<Place> none;
        // The outer frame starts 10 pixels in from the free area's corner, so the content is at 10
        // + 8 = 18 and 10 + 31 = 41.
        QTest::newRow("first start, large screen")
            << none << QList{kLarge} << kFrame << QRect(18, 41, 1280, 720) << false << QSize(800, 560);
        // The offset counts from the free area, not from the screen: 60 + 10 + 8 = 78.
        QTest::newRow("first start, taskbar on the left")
            << none << QList{kLargeTaskbarLeft} << kFrame << QRect(78, 41, 1280, 720) << false << QSize(800, 560);
        // The default 1280 x 720 does not fit, so the content takes what the frame leaves: 933 -
        // 16 = 917 by 568 - 39 = 529. The minimum height drops from 560 to 529 with it.
        QTest::newRow("first start, 1400 x 900 at 150 %")
            << none << QList{kLaptopAt150} << kFrame << QRect(8, 31, 917, 529) << false << QSize(800, 529);
        QTest::newRow("first start, 1366 x 768 at 144 DPI")
            << none << QList{kSmallAt144} << kFrame << QRect(8, 31, 894, 441) << false << QSize(800, 441);
        // The width fits exactly, but the offset would push it to 1290 of 1280. The window is
        // centred on both axes instead: x is 0 and y is (800 - 720) / 2 = 40.
        QTest::newRow("first start, just too narrow for the offset")
            << none << QList{kXvfb} << QMargins() << QRect(0, 40, 1280, 720) << false << QSize(800, 560);
        QTest::newRow("first start on the primary of two")
            << none << QList{kLarge, kRightMonitor} << kFrame << QRect(18, 41, 1280, 720) << false
            << QSize(800, 560);
        // With no free area to measure, the frame is not added to the offset. The minimum in this
        // row is not compared, because place() skips that part for an empty list.
        QTest::newRow("no screen known")
            << none << QList<Screen>() << kFrame << QRect(10, 10, 1280, 720) << false << QSize(800, 560);

        QTest::newRow("remembered on its screen")
            << std::optional(Place{{100, 100, 1000, 700}}) << QList{kLarge} << kFrame << QRect(100, 100, 1000, 700)
            << false << QSize(800, 560);
        QTest::newRow("remembered on the second monitor")
            << std::optional(Place{{2000, 50, 1200, 800}}) << QList{kLarge, kRightMonitor} << kFrame
            << QRect(2000, 50, 1200, 800) << false << QSize(800, 560);
        // The size is kept and the framed window centred: (1920 - 1216) / 2 + 8 = 360, and (1040 -
        // 839) / 2, rounded down to 100, + 31 = 131.
        QTest::newRow("remembered on a monitor that is gone")
            << std::optional(Place{{2000, 50, 1200, 800}}) << QList{kLarge} << kFrame
            << QRect(360, 131, 1200, 800) << false << QSize(800, 560);
        // Moved back just far enough rather than centred: 1920 - 8 - 1000 = 912 and 1040 - 8 - 700
        // = 332.
        QTest::newRow("remembered partly off its screen")
            << std::optional(Place{{1500, 600, 1000, 700}}) << QList{kLarge} << kFrame
            << QRect(912, 332, 1000, 700) << false << QSize(800, 560);
        QTest::newRow("remembered larger than the screen is now")
            << std::optional(Place{{0, 0, 1280, 720}}) << QList{kLaptopAt150} << kFrame
            << QRect(8, 31, 917, 529) << false << QSize(800, 529);
        // Grows to the minimum from the same top left corner.
        QTest::newRow("remembered smaller than the minimum")
            << std::optional(Place{{100, 100, 300, 200}}) << QList{kLarge} << kFrame
            << QRect(100, 100, 800, 560) << false << QSize(800, 560);
        // The geometry stays the normal one beside the flag, so the size to return to is not lost.
        QTest::newRow("maximised")
            << std::optional(Place{{100, 100, 1000, 700}, true}) << QList{kLarge} << kFrame
            << QRect(100, 100, 1000, 700) << true << QSize(800, 560);
        // The flag survives even though the geometry had to be fitted to another screen.
        QTest::newRow("maximised on a monitor that is gone")
            << std::optional(Place{{2000, 50, 1200, 800}, true}) << QList{kLaptopAt150} << kFrame
            << QRect(8, 31, 917, 529) << true << QSize(800, 529);
    }

    void place()
    {
        QFETCH(std::optional<Place>, remembered);
        QFETCH(QList<Screen>, screens);
        QFETCH(QMargins, frame);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        QFETCH(QSize, minimum);

        const Place placed = WindowPlacement::place(remembered, screens, frame);
        QCOMPARE(placed.geometry, geometry);
        QCOMPARE(placed.maximized, maximized);
        if (!screens.isEmpty()) {
            // Never larger than the free area of the screen it opens on, frame included.
            const auto home = std::find_if(screens.begin(), screens.end(), [&](const Screen &screen) {
                // The containment test accepts touching edges, which the windows filling a whole
                // free area depend on.
                return screen.available.contains(placed.geometry.marginsAdded(frame));
            });
            // Must come before the iterator is dereferenced; a failed QVERIFY leaves the function.
            QVERIFY(home != screens.end());
            QCOMPARE(minimumSize(*home, frame), minimum);
        }
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
