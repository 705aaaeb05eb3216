#pragma once

#include "host_window.h"

#include <QStringList>

// Runs the program inside an existing QApplication: the main window hosting the application, then the
// event loop. Returns the exit code: 1 when the application cannot start.
int runHostProgram(const QStringList &arguments,
                   const HostWindow::RootFactory &rootFactory = createSelvaneRoot);
