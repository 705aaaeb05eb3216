#pragma once

// Header only: it needs the host program's window, which the support library does not link.

#include "support/memory_key_value_store.h"
#include "support/sandbox_portal.h"
#include "support/scripted_audio_player.h"

#include "host_window.h"
#include "main/selvane_app.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The program's main window around the real application root against `serverUrl` (the sandbox, or an
// address where nothing answers), with a store in memory and a scripted audio output: what the host
// program runs, without the system's keyring and sound.
struct PortalWindow
{
    std::unique_ptr<HostWindow> window;
    QPointer<SelvaneApp> app;
    QPointer<ScriptedAudioPlayer> player;

    // Builds and starts the window, and waits for its first frame. False when it did not come.
    bool start(const QString &serverUrl, const QString &programPath = {})
    {
        window = std::make_unique<HostWindow>(
            QStringList(),
            [this, serverUrl](const QStringList &, const SelvaneEntryServices &entry, QWidget *parent) {
                SelvaneAppServices services;
                services.apiBaseUrl = serverUrl;
                services.realtimeUrl = serverUrl;
                services.secureStore = std::make_shared<MemoryKeyValueStore>();
                auto scripted = std::make_unique<ScriptedAudioPlayer>();
                player = scripted.get();
                services.audioPlayer = std::move(scripted);
                services.warningPlayer = std::make_unique<ScriptedAudioPlayer>();
                services.desktopHost = entry.desktopHost;
                app = new SelvaneApp(std::move(services), parent);
                return app.data();
            },
            programPath);
        QSignalSpy firstFrame(window.get(), &HostWindow::firstFrameShown);
        return window->start() && firstFrame.wait(10000) && QTest::qWaitForWindowExposed(window.get());
    }

    // The sandbox's owner signs in on the sign-in page; true once the portal is shown.
    bool signIn() { return signInAsOwner(*app); }

    // Ends the program as the tray menu's "Quitter" does, so that nothing is left half released; true once
    // the application has been released.
    bool quit()
    {
        QSignalSpy finished(window.get(), &HostWindow::quitFinished);
        window->quit();
        return !finished.isEmpty() || finished.wait(10000);
    }

    // Ends the window and the root in it, then runs what their end queued: an order dialog that goes with
    // the window resumes its waiters on a later turn, and the test program may end before that turn.
    void end()
    {
        window.reset();
        QCoreApplication::processEvents();
    }
};
