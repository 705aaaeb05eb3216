#include "platform/selvane_window_controller.h"

#include "platform/selvane_channel_exception.h"
#include "platform/selvane_method_channel.h"
#include "platform/window_channel_contract.h"

#include <QVariantMap>

QCoro::Task<void> SelvaneWindowController::show()
{
    try {
        co_await channel().invokeMethod(WindowChannel::kShowWindow);
    } catch (const SelvaneNoHandlerException &) {
        // Nothing to bring forward without a host that can do it.
    } catch (const SelvaneChannelErrorException &) {
        // The window stays where it is; the caller goes on either way.
    }
}

QCoro::Task<SelvaneStartupState> SelvaneWindowController::launchAtStartupState()
{
    QVariant reply;
    try {
        reply = co_await channel().invokeMethod(WindowChannel::kGetLaunchAtStartup);
    } catch (const SelvaneNoHandlerException &) {
        co_return unsupportedStartupState;
    }
    co_return startupStateFromMap(reply);
}

QCoro::Task<SelvaneStartupState> SelvaneWindowController::setLaunchAtStartup(bool enabled)
{
    const QVariant reply = co_await channel().invokeMethod(WindowChannel::kSetLaunchAtStartup, enabled);
    co_return startupStateFromMap(reply);
}

const SelvaneMethodChannel &SelvaneWindowController::channel()
{
    static const SelvaneMethodChannel windowChannel(WindowChannel::kName);
    return windowChannel;
}

SelvaneStartupState SelvaneWindowController::startupStateFromMap(const QVariant &map)
{
    if (map.isNull())
        return unsupportedStartupState;
    if (map.typeId() != QMetaType::QVariantMap)
        throw SelvaneChannelException(QStringLiteral("The startup state is not a map"));
    const QVariantMap state = map.toMap();
    // Only a real boolean true counts: "true", 1 or a missing key read as false.
    const auto isTrue = [&state](const QString &key) {
        const QVariant value = state.value(key);
        return value.typeId() == QMetaType::Bool && value.toBool();
    };
    return SelvaneStartupState(isTrue(WindowChannel::kSupportedKey), isTrue(WindowChannel::kEnabledKey));
}
