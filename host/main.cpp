#include "host_program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The arguments after the program's path go to the application unchanged.
    return runHostProgram(QApplication::arguments().mid(1));
}
