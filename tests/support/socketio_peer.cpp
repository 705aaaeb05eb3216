/*
 * Runs a socket.io server as a node child process and talks to it in lines of JSON: commands go to
 * its standard input, reports come back on its standard output. command() numbers each command and
 * waits in QTest::qWaitFor(), which keeps the event loop turning so that readReports() and
 * handleReport() can take in the matching "done" report. The signals can therefore fire while a
 * command or start() is still waiting. The port outlives the process, which is how a restarted
 * server gets its old address back.
 */
#include "socketio_peer.h"

#include "test_paths.h"

#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kWaitMs = 10000;

// A missing or null field gives a null QString; get<std::string>() would throw on anything but a
// string.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

SocketIoPeer::SocketIoPeer(QObject *parent)
    : QObject(parent)
{
    // Only standard output carries reports, so the peer's error output goes straight to the test's
    // own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(sourcePath(u"tests/peers"_s));
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &SocketIoPeer::readReports);
}

SocketIoPeer::~SocketIoPeer()
{
    kill();
}

bool SocketIoPeer::start(Options options)
{
    kill();
    m_options = options;
    m_error.clear();
    const QString node = QStandardPaths::findExecutable(u"node"_s);
    if (node.isEmpty()) {
        m_error = u"node is not installed"_s;
        return false;
    }
    if (!QFile::exists(sourcePath(u"tests/peers/node_modules/socket.io/package.json"_s))) {
        m_error = u"socket.io is not installed: run npm ci in tests/peers"_s;
        return false;
    }
    // m_port doubles as the "listening" flag: it must be 0 before the wait below, and the report
    // sets it again. The old value is kept in `wanted`, 0 on the first start, and put back on
    // failure so that a later start asks for the same port.
    const quint16 wanted = m_port;
    m_port = 0;
    m_process.start(node,
                    {sourcePath(u"tests/peers/socketio_peer.mjs"_s), u"--port"_s, QString::number(wanted),
                     u"--ping-interval"_s, QString::number(options.pingInterval.count()), u"--ping-timeout"_s,
                     QString::number(options.pingTimeout.count())});
    // The wait also ends when node exits early, so its success alone proves nothing and m_port is
    // tested again.
    if (!QTest::qWaitFor([this] { return m_port != 0 || m_process.state() == QProcess::NotRunning; },
                         kWaitMs) ||
        m_port == 0) {
        m_error = u"the socket.io peer did not start listening"_s;
        kill();
        m_port = wanted;
        return false;
    }
    return true;
}

void SocketIoPeer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A stopped process ignores nothing but SIGKILL; continue it anyway so that nothing is left stopped.
    signal(SIGKILL);
    signal(SIGCONT);
    m_process.waitForFinished(kWaitMs);
    // Half a line left by the dead process would be glued to the first report of the next one. A
    // killed server reports no disconnects either, so the open sids are dropped here; the accepted
    // connections and the refused count stay.
    m_pending.clear();
    m_openSids.clear();
}

void SocketIoPeer::freeze()
{
    signal(SIGSTOP);
}

void SocketIoPeer::thaw()
{
    signal(SIGCONT);
}

void SocketIoPeer::signal(int number)
{
    // processId() is 0 without a process, and ::kill(0, ...) would signal the test's own process
    // group.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), number);
}

QString SocketIoPeer::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

bool SocketIoPeer::emitEvent(const QString &event, const Json &args)
{
    return command({{"cmd", "emit"}, {"event", event.toStdString()}, {"args", args}});
}

bool SocketIoPeer::refuseConnections(const QString &message)
{
    return command({{"cmd", "refuse"}, {"message", message.toStdString()}});
}

bool SocketIoPeer::acceptConnections()
{
    return command({{"cmd", "refuse"}, {"message", nullptr}});
}

bool SocketIoPeer::disconnectAll()
{
    return command({{"cmd", "disconnectAll"}});
}

// False when the peer is not running or has not answered within kWaitMs, as when it is frozen. The
// ids go on across restarts because m_lastDone does too: numbering again from 1 would let an old
// m_lastDone of 5 pass for the answer.
bool SocketIoPeer::command(Json command)
{
    if (m_process.state() != QProcess::Running)
        return false;
    const qint64 id = ++m_lastCommand;
    command["id"] = id;
    m_process.write(QByteArray::fromStdString(command.dump()) + '\n');
    return QTest::qWaitFor([this, id] { return m_lastDone >= id; }, kWaitMs);
}

void SocketIoPeer::readReports()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    // A read may stop in the middle of a line: of two reports where the second is cut, the first
    // is handled and the rest waits in m_pending for more.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // With exceptions off, malformed text parses to a discarded value, which is not an object
        // and so ends up in the warning.
        const Json report = Json::parse(line.toStdString(), nullptr, false);
        if (report.is_object())
            handleReport(report);
        else
            qWarning("socket.io peer: %s", line.constData());
    }
}

void SocketIoPeer::handleReport(const Json &report)
{
    const std::string event = report.value("event", "");
    if (event == "listening") {
        m_port = report.value("port", quint16(0));
    } else if (event == "connection") {
        const Connection connection{textOf(report.value("sid", Json())), report.value("auth", Json()),
                                    textOf(report.value("authorization", Json())),
                                    textOf(report.value("xAuthorization", Json()))};
        // Recorded before the signal, so that a slot already finds the connection in connections()
        // and openConnectionCount().
        m_connections.append(connection);
        m_openSids.append(connection.sid);
        Q_EMIT connectionAccepted(connection);
    } else if (event == "refused") {
        ++m_refused;
    } else if (event == "disconnect") {
        const QString sid = textOf(report.value("sid", Json()));
        m_openSids.removeAll(sid);
        Q_EMIT connectionClosed(sid, textOf(report.value("reason", Json())));
    } else if (event == "done") {
        m_lastDone = report.value("id", qint64(0));
    }
}
