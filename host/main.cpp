#include "data/log_file.h"
#include "host_logging.h"
#include "host_program.h"
#include "selvane_identity.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include "win/windows_host_integration.h"
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    WindowsHost::prepareProcess();
#endif
    QApplication application(argc, argv);
    // Desktops match the program's windows to its installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(SELVANE_APP_ID));
    // A log support can ask for: also when the program was started from the Start menu or at sign-in.
    LogFile log(LogFile::defaultPath());
    LogFile::install(&log);
    qCInfo(lcHost) << "Selvane" << SELVANE_DISPLAY_VERSION << "starts";
    // The arguments after the program's path go to the application unchanged.
#ifdef Q_OS_WIN
    WindowsHost::followAppTheme(application);
    const QStringList arguments = WindowsHost::programArguments();
#else
    const QStringList arguments = QApplication::arguments().mid(1);
#endif
    return runHostProgram(arguments);
}
