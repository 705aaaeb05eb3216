#pragma once

// Header only: it needs the screens, which the support library does not link.

#include "support/scripted_audio_player.h"

#include "main/selvane_app.h"

#include <QPointer>
#include <QTest>

#include <memory>

// The application root on `services` with a scripted audio output, shown at 1280 × 720. `player`
// follows the ringtone's output until the root's alert lets it go; the warning's is scripted too, unless
// the test gave its own.
inline std::unique_ptr<SelvaneApp> showRoot(SelvaneAppServices services,
                                            QPointer<ScriptedAudioPlayer> &player)
{
    auto scripted = std::make_unique<ScriptedAudioPlayer>();
    player = scripted.get();
    services.audioPlayer = std::move(scripted);
    if (!services.warningPlayer)
        services.warningPlayer = std::make_unique<ScriptedAudioPlayer>();
    auto app = std::make_unique<SelvaneApp>(std::move(services));
    app->resize(1280, 720);
    app->show();
    return app;
}

// Ends `app`; false when its player was not let go (the alert finishes its disposal after the root and
// then lets it go).
inline bool endRoot(std::unique_ptr<SelvaneApp> &app, const QPointer<ScriptedAudioPlayer> &player)
{
    app.reset();
    return QTest::qWaitFor([&player] { return !player; }, 5000);
}
