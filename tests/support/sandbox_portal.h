#pragma once

// Header only: it needs the screens, which the support library does not link.

#include "harness/widget_lookup.h"
#include "support/app_root.h"
#include "support/memory_key_value_store.h"
#include "support/sandbox_backend.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"

#include "main/selvane_app.h"
#include "pages/shell/selvane_shell.h"
#include "widgets/action_button.h"
#include "widgets/snackbar_host.h"

#include <QPointer>
#include <QTest>

#include <memory>

// The sandbox's owner signs in on the sign-in page of `app`, as a merchant does; true once the portal
// is shown.
inline bool signInAsOwner(SelvaneApp &app)
{
    if (!QTest::qWaitFor([&app] { return app.screen() == SelvaneApp::Screen::SignIn; }, 10000))
        return false;
    QWidget *page = app.currentScreen();
    QLineEdit *phone = fieldNamed(page, QStringLiteral("Numéro de téléphone"));
    QLineEdit *password = fieldNamed(page, QStringLiteral("Mot de passe"));
    ActionButton *submit = findByText<ActionButton>(page, QStringLiteral("Se connecter"));
    if (!phone || !password || !submit)
        return false;
    // After a sign-out the page may still hold what was typed before.
    phone->clear();
    password->clear();
    QTest::keyClicks(phone, SandboxBackend::kOwnerPhone);
    QTest::keyClicks(password, SandboxBackend::kOwnerPassword);
    QTest::mouseClick(submit, Qt::LeftButton);
    return QTest::qWaitFor([&app] { return app.screen() == SelvaneApp::Screen::Shell; }, 20000);
}

// The whole program but the host's window, against the sandbox backend: the real root, shell and
// backend client, with a store in memory, a scripted audio output and the test's scripted desktop host.
struct SandboxPortal
{
    std::unique_ptr<SandboxBackend> sandbox;
    std::unique_ptr<ScriptedDesktopHost> host;
    QPointer<ScriptedAudioPlayer> player;
    std::unique_ptr<SelvaneApp> app;

    SelvaneShell *shell() const { return qobject_cast<SelvaneShell *>(app->currentScreen()); }
    QString bottomMessage() const
    {
        SnackbarHost *messages = shell() ? SnackbarHost::of(shell()) : nullptr;
        return messages ? messages->message() : QString();
    }

    // Starts the sandbox with `pending` orders waiting and `options`, then the root at 1280 × 720 with
    // `settings`, and signs in as the sandbox's owner.
    bool startSignedIn(int pending = 0, const QStringList &options = {}, ShellSettings settings = {})
    {
        sandbox = std::make_unique<SandboxBackend>();
        if (!sandbox->start(pending, options)) {
            qWarning("%s", qPrintable(sandbox->errorString()));
            return false;
        }
        SelvaneAppServices services;
        services.apiBaseUrl = sandbox->url();
        services.realtimeUrl = sandbox->url();
        services.secureStore = std::make_shared<MemoryKeyValueStore>();
        services.desktopHost = host.get();
        services.shell = std::move(settings);
        app = showRoot(std::move(services), player);
        return QTest::qWaitForWindowExposed(app.get()) && signInAsOwner(*app);
    }

    // Ends the root, then the rest; false when the player was not let go.
    bool stop()
    {
        const bool released = endRoot(app, player);
        host.reset();
        sandbox.reset();
        return released;
    }
};
