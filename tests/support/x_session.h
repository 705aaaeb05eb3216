#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X server for tests that need a real display (window mapping, the notification area, the
// close message a title bar sends), with small helpers over the X command-line tools.
namespace XSession {

// True inside the private server started by runInside().
bool inside();

// Runs this test program again under a private X server (xvfb-run, 1280×800, kept up between clients)
// with Qt's xcb platform, and gives its exit code. Call first thing in main():
//     if (!XSession::inside())
//         return XSession::runInside(argc, argv);
int runInside(int argc, char **argv);

struct Window
{
    qulonglong id = 0;
    QString name;
    QString instance; // the first half of WM_CLASS
    QRect geometry;   // on the root window
    int depth = 0;    // 0: a child of the listed parent
};

// Every window below `parent` (all of them by default), from `xwininfo -tree`.
QList<Window> windows(qulonglong parent = 0);
// The top-level windows called `name` of class `instance` (a toolkit's helper windows have no class;
// a docked tray icon is not top-level).
QList<Window> windowsNamed(const QString &name, const QString &instance);
// Mapped and not hidden (`Map State: IsViewable`).
bool isViewable(qulonglong window);

// What a window manager sends when the title bar's close button is pressed: WM_DELETE_WINDOW.
bool sendClose(qulonglong window);
// xdotool: moves the pointer there and clicks (1 left, 3 right), or presses keys ("Down", "Return").
bool click(QPoint at, int button = 1, int repeat = 1);
bool keys(const QStringList &keys);

// The notification area of the session: trayer on the bottom edge (the main window never covers it).
class TrayHost
{
public:
    ~TrayHost();
    // Starts it and waits until it has claimed the notification area. False when it could not.
    bool start();
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // The icons docked in it whose WM_CLASS instance is `instance`.
    QList<Window> icons(const QString &instance) const;

private:
    qulonglong panel() const;
    QProcess m_process;
};

} // namespace XSession
