#pragma once

#include "host_window.h"
#include "single_instance.h"

#include <QStringList>

// Runs the program inside an existing QApplication: one copy per user session, the main window hosting
// the application with its tray icon, then the event loop until the tray menu's "Quitter" has released
// the application. Returns the exit code: 0 after "Quitter" or when a running copy was shown instead,
// 1 when the application cannot start or a running copy does not answer.
int runHostProgram(const QStringList &arguments, const HostWindow::RootFactory &rootFactory = createSelvaneRoot,
                   SingleInstance *instance = nullptr);
