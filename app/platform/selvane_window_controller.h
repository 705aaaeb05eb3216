#pragma once

#include "platform/selvane_startup_state.h"

#include <QCoroTask>

class QVariant;
class SelvaneMethodChannel;

// The application's requests to the host program over the window channel. It holds no state.
class SelvaneWindowController
{
public:
    SelvaneWindowController() = delete;

    // Brings the main window to the front. Completes normally when no handler answers or the host replies
    // with an error; any other failure of the channel propagates.
    static QCoro::Task<void> show();

    // unsupportedStartupState when no handler answers; an error reply propagates as
    // SelvaneChannelErrorException.
    static QCoro::Task<SelvaneStartupState> launchAtStartupState();

    // The state the host read back after the change. Every failure propagates, SelvaneNoHandlerException
    // included.
    static QCoro::Task<SelvaneStartupState> setLaunchAtStartup(bool enabled);

private:
    static const SelvaneMethodChannel &channel();
    static SelvaneStartupState startupStateFromMap(const QVariant &map);
};
