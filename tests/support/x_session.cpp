/*
 * Restarts a test program under a private X server, then inspects and drives that display through
 * command-line tools: xwininfo lists windows, xdotool sends input, a short Python script sends the
 * close message. They all go through run(), which blocks without turning the Qt event loop, so a
 * test's own widgets react only once it processes events again. TrayHost keeps a trayer process
 * and finds its panel, and the icons in it, by filtering what windows() returns.
 */
#include "x_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace XSession {

namespace {

// Only its presence counts, not its value. It marks the restarted program, which would otherwise
// restart itself without end.
constexpr const char *kInsideVariable = "SELVANE_X_SESSION";

// `ok` is true only for a normal exit with code 0 within 10 seconds. The output is returned either
// way, empty if the program did not start; one still running is killed when `process` is
// destroyed.
QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(10000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool inside()
{
    return qEnvironmentVariableIsSet(kInsideVariable);
}

int runInside(int argc, char **argv)
{
    // Both variables must be set before execvp(), which hands the current environment to the new
    // program.
    setenv(kInsideVariable, "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<char *> command{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                const_cast<char *>("-s"),
                                const_cast<char *>("-screen 0 1280x800x24 -nolisten tcp -noreset")};
    for (int i = 0; i < argc; ++i)
        command.push_back(argv[i]);
    // execvp() finds the end of the arguments by this null pointer.
    command.push_back(nullptr);
    // On success this does not return: xvfb-run replaces the process, and its exit code becomes
    // that of the test. The lines below run only on failure.
    execvp(command[0], command.data());
    qWarning("xvfb-run could not be started: install xvfb and xauth");
    return 1;
}

// The depth comes from the indentation: 5 spaces give (5 - 5) / 3 = 0, 8 give 1, 11 give 2. The
// list is empty when xwininfo fails.
QList<Window> windows(qulonglong parent)
{
    const QStringList arguments = parent ? QStringList{u"-tree"_s, u"-id"_s, QString::number(parent)}
                                         : QStringList{u"-root"_s, u"-tree"_s};
    // 0x40000e "Selvane": ("selvane" "selvane")  1280x720+10+10  +10+10
    static const QRegularExpression line(
        uR"re(^(\s+)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((?:"([^"]*)" "[^"]*")?\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))re"_s);
    QList<Window> found;
    for (const QString &text : run(u"xwininfo"_s, arguments).split(u'\n')) {
        // Captures: 1 the indentation, 2 the id, 3 the title, 4 the class instance, 5 and 6 the
        // size, 7 and 8 the position on the root window. The position relative to the parent is
        // matched but not kept. Headings and counts do not match and are skipped.
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        // Children are indented three more spaces than their parent; the first level by five.
        found.append({match.captured(2).toULongLong(nullptr, 16), match.captured(3), match.captured(4),
                      QRect(match.captured(7).toInt(), match.captured(8).toInt(), match.captured(5).toInt(),
                            match.captured(6).toInt()),
                      int(match.capturedLength(1) - 5) / 3});
    }
    return found;
}

QList<Window> windowsNamed(const QString &name, const QString &instance)
{
    QList<Window> found;
    for (const Window &window : windows()) {
        if (window.depth == 0 && window.name == name && window.instance == instance)
            found.append(window);
    }
    return found;
}

bool isViewable(qulonglong window)
{
    return run(u"xwininfo"_s, {u"-id"_s, QString::number(window)}).contains(u"Map State: IsViewable"_s);
}

bool sendClose(qulonglong window)
{
    // The id arrives as sys.argv[1] in decimal, the form int() reads by default. With an empty
    // event mask, X delivers the event to the client that created the window. The flush sends it
    // before the script ends.
    static const QString script = uR"py(
import sys
from Xlib import display, X, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
protocols = d.intern_atom('WM_PROTOCOLS')
delete = d.intern_atom('WM_DELETE_WINDOW')
w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols,
                                          data=(32, [delete, X.CurrentTime, 0, 0, 0])), event_mask=0)
d.flush()
)py"_s;
    bool ok = false;
    // The system's interpreter, which has python3-xlib.
    run(u"/usr/bin/python3"_s, {u"-c"_s, script, QString::number(window)}, &ok);
    // True means the message was sent, not that the window has closed.
    return ok;
}

bool click(QPoint at, int button, int repeat)
{
    bool ok = false;
    // The pointer moves first, then the clicks follow 80 ms apart where it stands.
    run(u"xdotool"_s,
        {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"--repeat"_s,
         QString::number(repeat), u"--delay"_s, u"80"_s, QString::number(button)},
        &ok);
    return ok;
}

bool keys(const QStringList &keys)
{
    bool ok = false;
    run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys, &ok);
    return ok;
}

TrayHost::~TrayHost()
{
    stop();
}

bool TrayHost::start()
{
    m_process.start(u"trayer"_s, {u"--edge"_s, u"bottom"_s, u"--align"_s, u"right"_s, u"--transparent"_s,
                                  u"false"_s, u"--expand"_s, u"true"_s});
    if (!m_process.waitForStarted(5000))
        return false;
    // A started process has no panel yet, so panel() is asked again until the window shows up or 5
    // seconds pass.
    return QTest::qWaitFor([this] { return panel() != 0; }, 5000);
}

void TrayHost::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks politely first; only a trayer still there after 3 seconds is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QList<Window> TrayHost::icons(const QString &instance) const
{
    QList<Window> found;
    // Without this test a missing panel would pass 0 to windows(), which lists the whole screen
    // instead of the tray.
    if (const qulonglong area = panel()) {
        for (const Window &window : windows(area)) {
            if (window.instance == instance)
                found.append(window);
        }
    }
    return found;
}

qulonglong TrayHost::panel() const
{
    if (m_process.state() != QProcess::Running)
        return 0;
    // Searches at every depth, so the panel is found even if it is not a direct child of the root.
    for (const Window &window : windows()) {
        if (window.name == u"panel" && window.instance == u"panel")
            return window.id;
    }
    return 0;
}

} // namespace XSession
