#pragma once

// Header only: it needs the screens, which the support library does not link.

#include "harness/widget_lookup.h"
#include "support/scripted_audio_player.h"
#include "support/scripted_desktop_host.h"

#include "data/selvane_api.h"
#include "data/selvane_order_alert.h"
#include "pages/shell/order_details_dialog.h"
#include "pages/shell/selvane_shell.h"
#include "platform/selvane_window_controller.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

// The signed-in frame on its own, with a scripted desktop host behind its window controller and scripted
// audio behind its alert: its players, and one default output ("Haut-parleurs") that changes only when the
// test says so. The test sets `api` before showing the shell. A failed reload is tried again only after an
// hour, and no safety-net look-up comes, unless the test sets other clocks in `settings`: the requests a
// test counts are its own.
struct ShellFixture
{
    std::unique_ptr<SelvaneApi> api;
    ShellSettings settings = quietSettings();
    std::unique_ptr<ScriptedDesktopHost> host;
    SelvaneWindowController windowController;
    ScriptedAudioPlayer *player = nullptr;
    ScriptedAudioPlayer *warningPlayer = nullptr;
    std::optional<QString> audioOutput;
    AudioOutputWatch *audioOutputs = nullptr;
    std::unique_ptr<SelvaneOrderAlert> alert;
    std::unique_ptr<SelvaneShell> shell;

    // A fresh host and alert, for each test.
    void startHostAndAlert()
    {
        settings = quietSettings();
        host = std::make_unique<ScriptedDesktopHost>();
        auto scripted = std::make_unique<ScriptedAudioPlayer>();
        player = scripted.get();
        auto warning = std::make_unique<ScriptedAudioPlayer>();
        warningPlayer = warning.get();
        auto outputs = std::make_unique<AudioOutputWatch>();
        audioOutputs = outputs.get();
        audioOutput = QStringLiteral("Haut-parleurs");
        alert =
            std::make_unique<SelvaneOrderAlert>(AlertAudio{.ringtonePlayer = std::move(scripted),
                                                           .warningPlayer = std::move(warning),
                                                           .defaultOutput = [this] { return audioOutput; },
                                                           .outputWatch = std::move(outputs)});
    }

    // The system's default output becomes `output` (none: no output at all), and it says so.
    void changeAudioOutputs(std::optional<QString> output)
    {
        audioOutput = std::move(output);
        Q_EMIT audioOutputs->outputsChanged();
    }

    // Shows the shell of `session` at 1280 × 720; true once its window is exposed.
    bool showShell(const SelvaneSession &session, SelvaneRealtimeService *realtime = nullptr)
    {
        windowController = SelvaneWindowController(host.get());
        shell = std::make_unique<SelvaneShell>(*api, session, realtime, alert.get(), windowController, nullptr,
                                               settings);
        shell->resize(1280, 720);
        shell->show();
        return QTest::qWaitForWindowExposed(shell.get());
    }

    // Whether the details dialog of `orderId` comes on screen within `timeoutMs`.
    bool dialogShows(qint64 orderId, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                OrderDetailsDialog *dialog = shell->orderDialog();
                return dialog && dialog->isVisible() && dialog->order().id == orderId;
            },
            timeoutMs);
    }

    // Closes the dialog on screen with "Fermer". The next one (a queued alert) may already be on its way.
    void closeDialog()
    {
        OrderDetailsDialog *dialog = shell->orderDialog();
        QVERIFY(dialog);
        QPushButton *close = findByText<QPushButton>(dialog, QStringLiteral("Fermer"));
        QVERIFY(close);
        const QPointer<OrderDetailsDialog> closing(dialog);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(!closing || !closing->isVisible());
        QTRY_VERIFY(shell->orderDialog() != closing || !closing);
    }

    static ShellSettings quietSettings()
    {
        ShellSettings quiet;
        quiet.reloads = {.retryBase = std::chrono::hours(1),
                         .retryMax = std::chrono::hours(1),
                         .safetyNet = std::chrono::hours(1)};
        return quiet;
    }

    void tearDown()
    {
        settings = quietSettings();
        shell.reset();
        // Let the dialog flows see that the shell is gone before the alert goes.
        QTest::qWait(50);
        alert.reset();
        host.reset();
        api.reset();
    }
};
