/*
 * Drives the handler behind the window channel against real HostWindow objects whose content is a
 * bare widget. Replies are first checked by calling handle() directly, which needs no started
 * window. The other tests start the window, because start() is what opens the channel, and then
 * send calls through SelvaneWindowController or a raw SelvaneMethodChannel. What counts in the end
 * is the window's own state: visible, active, minimised or maximised. The last test follows the
 * channel from before start() until after the window is destroyed.
 */
#include "host_window.h"
#include "platform/selvane_method_channel.h"
#include "platform/selvane_window_controller.h"
#include "platform/window_channel_contract.h"
#include "support/channel_call_outcome.h"
#include "window_channel_handler.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Ignores the string list; the parent passed in owns the widget and deletes it.
QWidget *plainRoot(const QStringList &, QWidget *parent)
{
    return new QWidget(parent);
}

// How the window stands just before it is asked to show.
enum class Placement { InFront, Behind, Hidden, Minimised, HiddenWhileMinimised, MinimisedFromMaximised };

} // namespace

// These stay at global scope, after the enum and ahead of the test class, since the data columns
// and QFETCH need both types known to the meta-type system.
Q_DECLARE_METATYPE(Placement)
Q_DECLARE_METATYPE(SelvaneMethodReply::Kind)

class TestWindowChannelHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<SelvaneMethodReply::Kind>("kind");

        const auto success = SelvaneMethodReply::Kind::Success;
        const auto notImplemented = SelvaneMethodReply::Kind::NotImplemented;
        QTest::newRow("showWindow") << u"showWindow"_s << QVariant() << success;
        QTest::newRow("showWindow with an argument") << u"showWindow"_s << QVariant(true) << success;
        QTest::newRow("other letter case") << u"ShowWindow"_s << QVariant() << notImplemented;
        // The trailing space is the point: names must match exactly, with no trimming and no
        // prefix match.
        QTest::newRow("longer name") << u"showWindow "_s << QVariant() << notImplemented;
        QTest::newRow("unknown method") << u"hideWindow"_s << QVariant() << notImplemented;
        QTest::newRow("empty name") << QString() << QVariant() << notImplemented;
        // Launch at startup is not offered by this host yet.
        QTest::newRow("getLaunchAtStartup") << u"getLaunchAtStartup"_s << QVariant() << notImplemented;
        QTest::newRow("setLaunchAtStartup") << u"setLaunchAtStartup"_s << QVariant(true) << notImplemented;
    }
    void replies()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        QFETCH(SelvaneMethodReply::Kind, kind);

        HostWindow window({}, plainRoot);
        const SelvaneMethodReply reply = WindowChannelHandler(window).handle({method, argument});
        QCOMPARE(reply.kind(), kind);
        QVERIFY(reply.value().isNull());
        // The window was never started or shown, so it is visible here only if the handler showed
        // it; a refused method must leave it hidden.
        QCOMPARE(window.isVisible(), kind == SelvaneMethodReply::Kind::Success);
    }

    void showWindowBringsTheWindowToTheFront_data()
    {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<bool>("maximised");

        QTest::newRow("already in front") << Placement::InFront << false;
        QTest::newRow("behind another window") << Placement::Behind << false;
        QTest::newRow("hidden") << Placement::Hidden << false;
        QTest::newRow("minimised") << Placement::Minimised << false;
        QTest::newRow("hidden while minimised") << Placement::HiddenWhileMinimised << false;
        QTest::newRow("minimised from maximised") << Placement::MinimisedFromMaximised << true;
    }
    void showWindowBringsTheWindowToTheFront()
    {
        QFETCH(Placement, placement);
        QFETCH(bool, maximised);

        HostWindow window({}, plainRoot);
        QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
        QVERIFY(window.start());
        QVERIFY(firstFrame.wait());
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        if (placement == Placement::InFront)
            window.activateWindow();
        else
            other.activateWindow();
        switch (placement) {
        case Placement::InFront:
        case Placement::Behind:
            break;
        case Placement::Hidden:
            window.hide();
            break;
        // Hiding keeps the minimised state, so showing the window again is not enough: that state
        // must be cleared too.
        case Placement::HiddenWhileMinimised:
            window.showMinimized();
            window.hide();
            break;
        case Placement::Minimised:
            window.showMinimized();
            break;
        // showMinimized() adds to the maximised state instead of replacing it, so the restored
        // window is expected to be maximised again.
        case Placement::MinimisedFromMaximised:
            window.showMaximized();
            window.showMinimized();
            break;
        }
        // Waits until the placement has taken effect. Otherwise a window still active from before
        // could pass the check after the call without having been raised.
        QTRY_COMPARE(window.isActiveWindow(), placement == Placement::InFront);

        // Completion alone proves little, as show() also completes when no handler is listening;
        // the checks below carry the test.
        QCOMPARE(waitForCall(SelvaneWindowController::show()), ChannelCallOutcome::completed());
        // Activation comes back from the window system later, so it is polled, and the remaining
        // states are read once it has arrived.
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.isMaximized(), maximised);
    }

    void channelClosesWithTheWindow()
    {
        const auto callShowWindow = [] {
            const SelvaneMethodChannel channel(WindowChannel::kName);
            return waitForCall(channel.invokeMethod(WindowChannel::kShowWindow));
        };
        auto window = std::make_unique<HostWindow>(QStringList(), plainRoot);
        // Constructing a handler does not open the channel: the next call still finds none.
        const WindowChannelHandler handler(*window);
        QCOMPARE(callShowWindow(), ChannelCallOutcome::noHandler()); // not open before start
        QVERIFY(window->start());
        QCOMPARE(callShowWindow(), ChannelCallOutcome::completed());

        window.reset();
        QCOMPARE(callShowWindow(), ChannelCallOutcome::noHandler());
        QCOMPARE(waitForCall(SelvaneWindowController::show()), ChannelCallOutcome::completed());
        // A handler that outlived its window still answers, and touches nothing.
        QCOMPARE(handler.handle({WindowChannel::kShowWindow, {}}).kind(), SelvaneMethodReply::Kind::Success);
    }
};

QTEST_MAIN(TestWindowChannelHandler)
#include "tst_window_channel_handler.moc"
