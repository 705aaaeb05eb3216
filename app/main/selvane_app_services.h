#pragma once

#include "data/audio_player.h"
#include "data/secure_key_value_store.h"
#include "data/selvane_api.h"
#include "data/selvane_config.h"
#include "data/selvane_realtime.h"
#include "data/selvane_session_store.h"
#include "pages/shell/shell_settings.h"
#include "platform/keep_awake_setting.h"

#include <memory>
#include <vector>

class DesktopHost;

// What the root builds its services from. The defaults are the real ones: the configured URLs (already
// without their trailing "/"), the system's secure store and the system's audio player. Tests put local
// peers or scripted parts in their place.
struct SelvaneAppServices
{
    QString apiBaseUrl = selvaneApiBaseUrl();
    // How long a backend call may take.
    SelvaneApiLimits apiLimits;
    QString realtimeUrl = selvaneRealtimeUrl();
    SelvaneRealtimeTimings realtimeTimings;
    // None: the operating system's secure store.
    std::shared_ptr<SecureKeyValueStore> secureStore;
    // The file that says a remembered session is to be forgotten (see SecureSelvaneSessionStore).
    QString forgetMarkerPath = SecureSelvaneSessionStore::defaultForgetMarkerPath();
    // How long a secure-store operation may take before it counts as failed.
    std::chrono::milliseconds secureStoreDeadline = SecureSelvaneSessionStore::kDeadline;
    // The waits before the remembered session is read again at start while the store cannot read it for
    // now (SecureStoreUnavailable): about 30 s in all.
    std::vector<std::chrono::milliseconds> sessionReadRetries = {std::chrono::seconds(2), std::chrono::seconds(4),
                                                                 std::chrono::seconds(8), std::chrono::seconds(16)};
    // Where the merchant's settings are remembered (keeping the computer awake).
    QString settingsPath = KeepAwakeSetting::defaultSettingsPath();
    // None: a player on the system's default audio output; the ringtone's, and the warning's that orders
    // no longer arrive.
    std::unique_ptr<AudioPlayer> audioPlayer;
    std::unique_ptr<AudioPlayer> warningPlayer;
    // None: no host (the window cannot be brought forward, launch at startup is unsupported). Not owned:
    // the host outlives the application.
    DesktopHost *desktopHost = nullptr;
    // The merchant's preferences file, the printers and the reminder's minute of every signed-in portal.
    ShellSettings shell;
    // Shown as a bottom message once the root is built; empty: none.
    QString startupNotice;
};
