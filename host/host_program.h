#pragma once

#include "host_window.h"
#include "single_instance.h"

#include <QStringList>

// Runs the program inside an existing QApplication: one copy per user session, the main window hosting
// the application with its tray icon, then the event loop until the tray menu's "Quitter" has released
// the application. Returns the exit code: 0 after "Quitter" or when a running copy was shown instead,
// 1 when the application cannot start or a running copy does not answer.
// With kQuitArgument alone, the program only asks the running copy to quit and waits until it has ended
// (installers do, before they replace or remove files), and says in its exit code what it found, so that
// an installer can start the new version again as the copy was: kNoCopyRan, kEndedShownCopy,
// kEndedHiddenCopy, or 1 when a copy still runs.
inline const QString kQuitArgument = QStringLiteral("--quit");
constexpr int kNoCopyRan = 0;
constexpr int kEndedShownCopy = 10;
constexpr int kEndedHiddenCopy = 11;
// Starts with the window hidden in the tray (an installer restarts so a copy that was hidden); without a
// notification area the window starts minimised instead. The argument is not passed to the application.
inline const QString kHiddenArgument = QStringLiteral("--hidden");
// Shown when this copy cannot keep a second one out.
inline const QString kUnguardedNotice = QStringLiteral(
    "Selvane ne peut pas empêcher une deuxième ouverture\u00A0: ne le lancez qu’une fois, sinon chaque "
    "commande sonnerait deux fois.");

int runHostProgram(const QStringList &arguments, const HostWindow::RootFactory &rootFactory = createSelvaneRoot,
                   SingleInstance *instance = nullptr);
