#pragma once

#include "platform/selvane_method_call.h"
#include "platform/selvane_method_reply.h"

#include <QPointer>

class HostWindow;

// The host's answers on the window channel. Each call gets exactly one reply, given before handle()
// returns.
class WindowChannelHandler
{
public:
    explicit WindowChannelHandler(HostWindow &window);

    SelvaneMethodReply handle(const SelvaneMethodCall &call) const;

private:
    QPointer<HostWindow> m_window;
};
