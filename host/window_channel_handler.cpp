#include "window_channel_handler.h"

#include "host_window.h"
#include "platform/window_channel_contract.h"

WindowChannelHandler::WindowChannelHandler(HostWindow &window)
    : m_window(&window)
{}

SelvaneMethodReply WindowChannelHandler::handle(const SelvaneMethodCall &call) const
{
    if (call.method == WindowChannel::kShowWindow) {
        // A window already gone has nothing to show; the caller is still told all is well.
        if (m_window)
            m_window->restoreAndActivate();
        return SelvaneMethodReply::success();
    }
    // Launch at startup is not offered by this host yet: the application then reports it unsupported.
    return SelvaneMethodReply::notImplemented();
}
