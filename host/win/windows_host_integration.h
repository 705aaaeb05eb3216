#pragma once

// The Windows side of the host program's start, over the Qt-free pieces of this folder. main() calls
// these on Windows only.

#include <QStringList>

class QCoreApplication;

namespace WindowsHost {

// Before the application object exists: the console (the parent's, or one of our own under a debugger).
// COM needs nothing here: Qt makes the GUI thread a single-threaded apartment itself.
void prepareProcess();

// The arguments after the program path, read from the wide command line as UTF-8; an argument that is not
// valid UTF-16 stays in its place as an empty string.
QStringList programArguments();

// Gives every top-level window the title bar of the Windows app theme (dark or light) before it shows, and
// again whenever the user changes the theme.
void followAppTheme(QCoreApplication &application);

} // namespace WindowsHost
