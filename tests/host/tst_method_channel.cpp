/*
 * Runs both ends of a method channel over one in-process messenger: a host that sets a handler and
 * a caller that invokes it under the same channel name. A table of handlers and expected outcomes
 * covers single calls, and separate tests cover timing, overlapping calls, handler lifetime, name
 * matching and a caller destroyed early. Results come back through the event loop, so a test
 * either waits for the call or watches a shared outcome while the loop spins. Each test builds its
 * own messenger.
 */
#include "platform/selvane_method_channel.h"
#include "support/channel_call_outcome.h"

#include <QPoint>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

using Handler = SelvaneMethodCallHandler;
// Lets a handler travel inside a QVariant, which the test table's columns and QFETCH need.
Q_DECLARE_METATYPE(Handler)

namespace {

const QString kChannel = u"test.selvane/channel"_s;

// The reply is captured by copy because the handler outlives the temporary passed in. It answers
// before returning, whatever the call holds.
Handler replyWith(const SelvaneMethodReply &reply)
{
    return [reply](const SelvaneMethodCall &, const SelvaneMethodResponder &responder) {
        responder.reply(reply);
    };
}

} // namespace

class TestMethodChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<ChannelCallOutcome>("expected");

        // The nested list mixes a number, a string and a null, so the comparison also covers
        // values inside containers.
        const QVariantMap map{{u"supported"_s, true}, {u"nested"_s, QVariantList{1, u"x"_s, QVariant()}}};
        QTest::newRow("success with a map") << QVariant() << replyWith(SelvaneMethodReply::success(map))
                                            << ChannelCallOutcome::completed(map);
        QTest::newRow("success with null")
            << QVariant() << replyWith(SelvaneMethodReply::success()) << ChannelCallOutcome::completed();
        // Echoes what the handler received: the name "method" sent by replies() and the argument
        // true must come back as the list {"method", true}.
        QTest::newRow("argument reaches the handler")
            << QVariant(true)
            << Handler([](const SelvaneMethodCall &call, const SelvaneMethodResponder &responder) {
                   responder.reply(SelvaneMethodReply::success(QVariantList{call.method, call.argument}));
               })
            << ChannelCallOutcome::completed(QVariantList{u"method"_s, true});
        QTest::newRow("error reply") << QVariant()
                                     << replyWith(SelvaneMethodReply::error(u"CODE"_s, u"Message é’"_s))
                                     << ChannelCallOutcome::errorReply(u"CODE"_s, u"Message é’"_s);
        // To the caller this looks the same as a channel with no handler set.
        QTest::newRow("not implemented") << QVariant() << replyWith(SelvaneMethodReply::notImplemented())
                                         << ChannelCallOutcome::noHandler();
        QTest::newRow("reply value that cannot cross")
            << QVariant() << replyWith(SelvaneMethodReply::success(QPoint(1, 2)))
            << ChannelCallOutcome::failure();
        // The unsupported value sits one level down, inside the details map. The call must fail as
        // a whole, not arrive as an error with its details missing.
        QTest::newRow("error details that cannot cross")
            << QVariant()
            << replyWith(SelvaneMethodReply::error(u"CODE"_s, u"M"_s, QVariantMap{{u"p"_s, QPoint()}}))
            << ChannelCallOutcome::failure();
        // The handler would answer with success, so a completed outcome here would mean the bad
        // argument had been let through or dropped.
        QTest::newRow("argument that cannot cross")
            << QVariant(QPoint(1, 2)) << replyWith(SelvaneMethodReply::success())
            << ChannelCallOutcome::failure();
        QTest::newRow("handler throws")
            << QVariant() << Handler([](const SelvaneMethodCall &, const SelvaneMethodResponder &) {
                   throw std::runtime_error("broken");
               })
            << ChannelCallOutcome::failure();
        // No copy of the responder is kept, so nothing can answer once the handler returns. The
        // call must then end as a failure, not stay pending.
        QTest::newRow("handler never replies")
            << QVariant() << Handler([](const SelvaneMethodCall &, const SelvaneMethodResponder &) {})
            << ChannelCallOutcome::failure();
        QTest::newRow("second reply ignored")
            << QVariant() << Handler([](const SelvaneMethodCall &, const SelvaneMethodResponder &responder) {
                   responder.reply(SelvaneMethodReply::success(u"first"_s));
                   responder.reply(SelvaneMethodReply::error(u"CODE"_s, u"second"_s));
               })
            << ChannelCallOutcome::completed(u"first"_s);
    }
    void replies()
    {
        QFETCH(QVariant, argument);
        QFETCH(Handler, handler);
        QFETCH(ChannelCallOutcome, expected);

        // Declared before both channels so that it is destroyed after them.
        SelvaneMessenger messenger;
        SelvaneMethodChannel host(kChannel, messenger);
        const SelvaneMethodChannel caller(kChannel, messenger);
        host.setMethodCallHandler(handler);
        QCOMPARE(waitForCall(caller.invokeMethod(u"method"_s, argument)), expected);
    }

    void deliveryIsAsynchronousBothWays()
    {
        SelvaneMessenger messenger;
        SelvaneMethodChannel host(kChannel, messenger);
        const SelvaneMethodChannel caller(kChannel, messenger);
        // The handler reads this through a reference, so it must be assigned before the event loop
        // first runs. It is still null while invokeMethod runs.
        std::shared_ptr<const ChannelCallOutcome> outcome;
        int handled = 0;
        // Starts as Completed so that the final check for Pending passes only if the handler
        // really stored a value.
        auto outcomeWhenHandlerReturned = ChannelCallOutcome::Kind::Completed;
        host.setMethodCallHandler([&](const SelvaneMethodCall &, const SelvaneMethodResponder &responder) {
            ++handled;
            responder.reply(SelvaneMethodReply::success(u"done"_s));
            // Read after reply() but still inside the handler: Pending shows that the reply is
            // queued and not delivered within reply() itself.
            outcomeWhenHandlerReturned = outcome->kind;
        });

        outcome = watchCall(caller.invokeMethod(u"method"_s));
        // No event loop has run since the call, so neither the handler nor the outcome may have
        // moved yet.
        QCOMPARE(handled, 0);
        QCOMPARE(outcome->kind, ChannelCallOutcome::Kind::Pending);
        QTRY_COMPARE(*outcome, ChannelCallOutcome::completed(u"done"_s));
        QCOMPARE(handled, 1);
        QCOMPARE(outcomeWhenHandlerReturned, ChannelCallOutcome::Kind::Pending);
    }

    void overlappingCallsGetTheirOwnReplies()
    {
        SelvaneMessenger messenger;
        SelvaneMethodChannel host(kChannel, messenger);
        const SelvaneMethodChannel caller(kChannel, messenger);
        QList<std::pair<SelvaneMethodCall, SelvaneMethodResponder>> waiting;
        host.setMethodCallHandler(
            [&waiting](const SelvaneMethodCall &call, const SelvaneMethodResponder &responder) {
                // The stored copy of the responder keeps the call open after the handler returns.
                waiting.append({call, responder});
            });

        const auto first = watchCall(caller.invokeMethod(u"method"_s, u"first"_s));
        const auto second = watchCall(caller.invokeMethod(u"method"_s, u"second"_s));
        QTRY_COMPARE(waiting.size(), 2);
        // Answered later, from the event loop, and in the opposite order.
        QTimer::singleShot(10, &messenger, [&waiting] {
            // Walks backwards, so "second" is answered before "first". Matching replies to calls
            // by order of arrival would hand "second reply" to the first caller.
            for (auto call = waiting.crbegin(); call != waiting.crend(); ++call)
                call->second.reply(
                    SelvaneMethodReply::success(QString(call->first.argument.toString() + u" reply"_s)));
        });
        QTRY_COMPARE(*first, ChannelCallOutcome::completed(u"first reply"_s));
        QTRY_COMPARE(*second, ChannelCallOutcome::completed(u"second reply"_s));
    }

    void handlerLivesAsLongAsItsChannel()
    {
        SelvaneMessenger messenger;
        const SelvaneMethodChannel caller(kChannel, messenger);
        QCOMPARE(waitForCall(caller.invokeMethod(u"method"_s)), ChannelCallOutcome::noHandler());

        auto older = std::make_unique<SelvaneMethodChannel>(kChannel, messenger);
        older->setMethodCallHandler(replyWith(SelvaneMethodReply::success(u"older"_s)));
        QCOMPARE(waitForCall(caller.invokeMethod(u"method"_s)), ChannelCallOutcome::completed(u"older"_s));

        // Two channels now share one name and the later handler takes over. Destroying a channel
        // may remove only the handler that channel set.
        auto newer = std::make_unique<SelvaneMethodChannel>(kChannel, messenger);
        newer->setMethodCallHandler(replyWith(SelvaneMethodReply::success(u"newer"_s)));
        older.reset(); // must not take the newer handler with it
        QCOMPARE(waitForCall(caller.invokeMethod(u"method"_s)), ChannelCallOutcome::completed(u"newer"_s));

        // The handler in force goes with its channel, so the name is back to the state it had
        // before any handler was set.
        newer.reset();
        QCOMPARE(waitForCall(caller.invokeMethod(u"method"_s)), ChannelCallOutcome::noHandler());
    }

    void otherChannelsAreNotReached()
    {
        SelvaneMessenger messenger;
        SelvaneMethodChannel host(kChannel, messenger);
        host.setMethodCallHandler(replyWith(SelvaneMethodReply::success()));
        // This name begins with the host's full name, so matching by prefix would wrongly reach
        // the host's handler.
        const SelvaneMethodChannel other(kChannel + u"/other"_s, messenger);
        QCOMPARE(waitForCall(other.invokeMethod(u"method"_s)), ChannelCallOutcome::noHandler());
    }

    void callerMayGoBeforeTheReply()
    {
        SelvaneMessenger messenger;
        SelvaneMethodChannel host(kChannel, messenger);
        host.setMethodCallHandler(replyWith(SelvaneMethodReply::success(u"done"_s)));
        auto caller = std::make_unique<SelvaneMethodChannel>(kChannel, messenger);
        const auto outcome = watchCall(caller->invokeMethod(u"method"_s));
        // Destroyed before the event loop runs, so the request is still undelivered. The outcome
        // must complete without the channel that made the call.
        caller.reset();
        QTRY_COMPARE(*outcome, ChannelCallOutcome::completed(u"done"_s));
    }
};

// A core application without a GUI is enough here: it supplies the event loop that delivery needs,
// and no display is required.
QTEST_GUILESS_MAIN(TestMethodChannel)
#include "tst_method_channel.moc"
