#include "host_program.h"

#include <QApplication>

int runHostProgram(const QStringList &arguments, const HostWindow::RootFactory &rootFactory)
{
    HostWindow window(arguments, rootFactory);
    if (!window.start())
        return 1;
    return QApplication::exec();
}
