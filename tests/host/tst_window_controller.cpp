#include "platform/selvane_window_controller.h"
#include "platform/window_channel_contract.h"
#include "support/channel_call_outcome.h"
#include "support/scripted_window_channel.h"

#include <QPoint>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class Operation { Show, GetState, EnableStartup, DisableStartup };

ChannelCallOutcome run(Operation operation)
{
    switch (operation) {
    case Operation::Show:
        return waitForCall(SelvaneWindowController::show());
    case Operation::GetState:
        return waitForCall(SelvaneWindowController::launchAtStartupState());
    case Operation::EnableStartup:
        return waitForCall(SelvaneWindowController::setLaunchAtStartup(true));
    case Operation::DisableStartup:
        return waitForCall(SelvaneWindowController::setLaunchAtStartup(false));
    }
    return {};
}

QString methodOf(Operation operation)
{
    switch (operation) {
    case Operation::Show:
        return WindowChannel::kShowWindow;
    case Operation::GetState:
        return WindowChannel::kGetLaunchAtStartup;
    case Operation::EnableStartup:
    case Operation::DisableStartup:
        return WindowChannel::kSetLaunchAtStartup;
    }
    return {};
}

// How the scripted host answers: no handler at all, "not implemented", or the given reply.
struct HostAnswer
{
    bool installed = true;
    std::optional<SelvaneMethodReply> reply;
};

const HostAnswer kNoHandler{false, std::nullopt};
const HostAnswer kNotImplemented{true, std::nullopt};
HostAnswer replying(const SelvaneMethodReply &reply)
{
    return {true, reply};
}

ChannelCallOutcome state(bool supported, bool enabled)
{
    return ChannelCallOutcome::completed(startupStateValue(SelvaneStartupState(supported, enabled)));
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(HostAnswer)

class TestWindowController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<HostAnswer>("host");
        QTest::addColumn<ChannelCallOutcome>("expected");

        const auto unsupported = ChannelCallOutcome::completed(startupStateValue(unsupportedStartupState));
        const auto updateFailed = SelvaneMethodReply::error(WindowChannel::kStartupUpdateFailedCode,
                                                            WindowChannel::kStartupUpdateFailedMessage);
        const auto updateFailedOutcome = ChannelCallOutcome::errorReply(
            WindowChannel::kStartupUpdateFailedCode, WindowChannel::kStartupUpdateFailedMessage);
        // A value with no encoding: the messaging fails, which is neither "no handler" nor an error reply.
        const auto brokenReply = SelvaneMethodReply::success(QPoint(1, 2));

        QTest::newRow("show, no handler") << Operation::Show << kNoHandler << ChannelCallOutcome::completed();
        QTest::newRow("show, not implemented")
            << Operation::Show << kNotImplemented << ChannelCallOutcome::completed();
        QTest::newRow("show, error reply")
            << Operation::Show << replying(updateFailed) << ChannelCallOutcome::completed();
        QTest::newRow("show, success")
            << Operation::Show << replying(SelvaneMethodReply::success()) << ChannelCallOutcome::completed();
        QTest::newRow("show, messaging failure")
            << Operation::Show << replying(brokenReply) << ChannelCallOutcome::failure();

        QTest::newRow("get, no handler") << Operation::GetState << kNoHandler << unsupported;
        QTest::newRow("get, not implemented") << Operation::GetState << kNotImplemented << unsupported;
        QTest::newRow("get, error reply")
            << Operation::GetState << replying(updateFailed) << updateFailedOutcome;
        QTest::newRow("get, success null")
            << Operation::GetState << replying(SelvaneMethodReply::success()) << unsupported;
        QTest::newRow("get, success not a map")
            << Operation::GetState << replying(SelvaneMethodReply::success(u"on"_s))
            << ChannelCallOutcome::failure();
        QTest::newRow("get, messaging failure")
            << Operation::GetState << replying(brokenReply) << ChannelCallOutcome::failure();

        QTest::newRow("set, no handler")
            << Operation::EnableStartup << kNoHandler << ChannelCallOutcome::noHandler();
        QTest::newRow("set, not implemented")
            << Operation::EnableStartup << kNotImplemented << ChannelCallOutcome::noHandler();
        QTest::newRow("set, error reply")
            << Operation::EnableStartup << replying(updateFailed) << updateFailedOutcome;
        QTest::newRow("set, invalid argument reply")
            << Operation::DisableStartup
            << replying(SelvaneMethodReply::error(WindowChannel::kInvalidArgumentCode,
                                                  WindowChannel::kInvalidArgumentMessage))
            << ChannelCallOutcome::errorReply(WindowChannel::kInvalidArgumentCode,
                                              WindowChannel::kInvalidArgumentMessage);
        QTest::newRow("set, success null")
            << Operation::EnableStartup << replying(SelvaneMethodReply::success()) << unsupported;
        QTest::newRow("set, messaging failure")
            << Operation::EnableStartup << replying(brokenReply) << ChannelCallOutcome::failure();
    }
    void answers()
    {
        QFETCH(Operation, operation);
        QFETCH(HostAnswer, host);
        QFETCH(ChannelCallOutcome, expected);

        std::optional<ScriptedWindowChannel> channel;
        if (host.installed) {
            channel.emplace();
            if (host.reply)
                channel->answer(methodOf(operation), *host.reply);
        }
        QCOMPARE(run(operation), expected);
    }

    void startupStateFromReply_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<ChannelCallOutcome>("expected");

        for (const Operation operation : {Operation::GetState, Operation::EnableStartup}) {
            const QByteArray prefix = operation == Operation::GetState ? "get, " : "set, ";
            const auto row = [&prefix](const char *name) -> QTestData & {
                return QTest::newRow(QByteArray(prefix + name).constData());
            };
            row("supported and enabled")
                << operation << QVariantMap{{u"supported"_s, true}, {u"enabled"_s, true}}
                << state(true, true);
            row("supported, not enabled")
                << operation << QVariantMap{{u"supported"_s, true}, {u"enabled"_s, false}}
                << state(true, false);
            row("enabled missing") << operation << QVariantMap{{u"supported"_s, true}} << state(true, false);
            row("enabled as a string")
                << operation << QVariantMap{{u"supported"_s, true}, {u"enabled"_s, u"true"_s}}
                << state(true, false);
            row("supported as a number")
                << operation << QVariantMap{{u"supported"_s, 1}, {u"enabled"_s, true}} << state(false, true);
            row("null values") << operation
                               << QVariantMap{{u"supported"_s, QVariant()}, {u"enabled"_s, QVariant()}}
                               << state(false, false);
            row("keys in another case")
                << operation << QVariantMap{{u"Supported"_s, true}, {u"ENABLED"_s, true}}
                << state(false, false);
            row("empty map") << operation << QVariantMap() << state(false, false);
        }
    }
    void startupStateFromReply()
    {
        QFETCH(Operation, operation);
        QFETCH(QVariantMap, reply);
        QFETCH(ChannelCallOutcome, expected);

        ScriptedWindowChannel channel;
        channel.answer(methodOf(operation), SelvaneMethodReply::success(reply));
        QCOMPARE(run(operation), expected);
    }

    void sendsTheMethodAndItsArgument_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QVariant>("argument");

        QTest::newRow("show") << Operation::Show << QVariant();
        QTest::newRow("get") << Operation::GetState << QVariant();
        QTest::newRow("set on") << Operation::EnableStartup << QVariant(true);
        QTest::newRow("set off") << Operation::DisableStartup << QVariant(false);
    }
    void sendsTheMethodAndItsArgument()
    {
        QFETCH(Operation, operation);
        QFETCH(QVariant, argument);

        ScriptedWindowChannel channel;
        run(operation);
        QCOMPARE(channel.methods(), QStringList{methodOf(operation)});
        const QVariant sent = channel.calls().constFirst().argument;
        // The bare value itself: a boolean for the setting, nothing at all otherwise.
        QCOMPARE(sent.typeId(), argument.typeId());
        QCOMPARE(sent, argument);
    }

    void repliesHeldByTheHostKeepTheCallWaiting()
    {
        ScriptedWindowChannel channel;
        channel.holdReplies();
        const auto outcome = watchCall(SelvaneWindowController::setLaunchAtStartup(true));
        QTRY_COMPARE(channel.heldReplyCount(), 1);
        QTest::qWait(20);
        QCOMPARE(outcome->kind, ChannelCallOutcome::Kind::Pending);

        channel.answer(WindowChannel::kSetLaunchAtStartup, [](const QVariant &argument) {
            return SelvaneMethodReply::success(
                QVariantMap{{WindowChannel::kSupportedKey, true}, {WindowChannel::kEnabledKey, argument}});
        });
        channel.releaseReplies();
        QTRY_COMPARE(*outcome, state(true, true));
    }
};

QTEST_GUILESS_MAIN(TestWindowController)
#include "tst_window_controller.moc"
