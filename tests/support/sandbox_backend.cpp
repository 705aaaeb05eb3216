/*
 * Runs the sandbox server as a node child process and talks to it over HTTP. start() and restart()
 * both go through launch(), which learns the server's URL from its output; the control calls then
 * build on that URL, so they need a successful start first. The state file lives in a temporary
 * folder owned by the object, which is how a second launch finds what the first one left.
 */
#include "sandbox_backend.h"

#include "test_paths.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

SandboxBackend::SandboxBackend(QObject *parent)
    : QObject(parent)
{}

// Asks the process to end and gives it 5 seconds before killing it; the last wait lets it be gone
// before the QProcess is destroyed.
SandboxBackend::~SandboxBackend()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SandboxBackend::start(int pending, const QStringList &options)
{
    m_pending = pending;
    m_options = options;
    // Port 0 lets the system choose a free port; launch() reads the real one from the output.
    return launch(u"0"_s);
}

void SandboxBackend::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

// Needs the URL of an earlier start and a process that has ended, as after kill(). The pending
// count passed again is the one given to start(), not a later reset().
bool SandboxBackend::restart()
{
    const QUrl url(m_url);
    return launch(QString::number(url.port()));
}

nlohmann::json SandboxBackend::post(const QString &path, const nlohmann::json &body)
{
    return control("POST"_ba, u"/sandbox/"_s + path, QByteArray::fromStdString(body.dump()));
}

bool SandboxBackend::launch(const QString &port)
{
    if (!m_stateFolder.isValid()) {
        m_error = u"no folder for the sandbox state"_s;
        return false;
    }
    m_process.setProgram(u"node"_s);
    m_process.setArguments(QStringList{sourcePath(u"tools/sandbox/server.mjs"_s), u"--port"_s, port,
                                       u"--pending"_s, QString::number(m_pending), u"--state-file"_s,
                                       m_stateFolder.filePath(u"state.json"_s)} +
                           m_options);
    // Keeps error output out of the text searched for the URL; it is read only for the failure
    // message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = u"node did not start: "_s + m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(uR"(listening on (http://\S+))"_s);
    QByteArray output;
    const QDeadlineTimer deadline(20000);
    // Ends early when the process exits, so a server that fails at once does not cost the full 20
    // seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_url = match.captured(1);
            return true;
        }
    }
    m_error = u"the sandbox did not start listening: "_s + QString::fromUtf8(output) +
              QString::fromUtf8(m_process.readAllStandardError());
    return false;
}

nlohmann::json SandboxBackend::control(const QByteArray &verb, const QString &path, const QByteArray &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_url + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    QBuffer *payload = new QBuffer;
    payload->setData(body);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, payload);
    // The request reads the buffer while it runs, so the buffer is freed with the reply and not
    // before.
    payload->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without this a silent server would block the test for good. After 10 seconds the answer is
    // left empty.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
    delete reply;
    // Empty or malformed text gives a discarded value instead of an exception. The HTTP status is
    // not looked at, so an error reply with a JSON body comes back as that body.
    return nlohmann::json::parse(answer.toStdString(), nullptr, false);
}

nlohmann::json SandboxBackend::createOrder(std::optional<int> foodSelvaneId)
{
    nlohmann::json body = nlohmann::json::object();
    if (foodSelvaneId)
        body["food_selvane_id"] = *foodSelvaneId;
    return control("POST"_ba, u"/sandbox/orders"_s, QByteArray::fromStdString(body.dump()));
}

nlohmann::json SandboxBackend::reset(int pending)
{
    return control("POST"_ba, u"/sandbox/reset"_s,
                   QByteArray::fromStdString(nlohmann::json{{"pending", pending}}.dump()));
}

nlohmann::json SandboxBackend::requests(const QString &operation)
{
    QString path = u"/sandbox/requests"_s;
    // Encoded so that a character such as & stays part of the value: "a&b" is sent as "a%26b".
    if (!operation.isEmpty())
        path += u"?operation="_s + QString::fromUtf8(QUrl::toPercentEncoding(operation));
    const nlohmann::json reply = control("GET"_ba, path);
    return reply.is_object() && reply.contains("requests") ? reply["requests"] : nlohmann::json();
}

nlohmann::json SandboxBackend::clearRequests()
{
    return control("DELETE"_ba, u"/sandbox/requests"_s);
}

nlohmann::json SandboxBackend::setFaults(const nlohmann::json &faults)
{
    return control("POST"_ba, u"/sandbox/faults"_s, QByteArray::fromStdString(faults.dump()));
}

nlohmann::json SandboxBackend::state()
{
    return control("GET"_ba, u"/sandbox/state"_s);
}
