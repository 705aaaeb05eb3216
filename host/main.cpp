#include "main/selvane_entry.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Selvane"));
    window.setGeometry(10, 10, 1280, 720);
    window.setCentralWidget(createSelvaneRoot(application.arguments().mid(1), &window));
    window.show();
    return application.exec();
}
