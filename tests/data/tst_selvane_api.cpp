/*
 * Runs SelvaneApi over real sockets and checks both ends of the exchange: the bytes a call sends,
 * and the record or exception its caller gets back. A test queues scripted replies in the order
 * the requests will come, runs the coroutine to its end with awaitTask(), then compares;
 * apiFailureOf() turns an expected SelvaneApiException into a value whose message, status and
 * reason can be checked. Where a scripted reply cannot show the case, a bare QTcpServer takes its
 * place: one writes without end, one accepts nobody, one answers a TLS greeting in plain text. The
 * device identifier and the sorting of Qt's network errors are checked without a network.
 */
#include "data/http_transport_error.h"
#include "data/selvane_api.h"
#include "data/selvane_api_device_id.h"
#include "data/selvane_api_exception.h"

#include "harness/await_task.h"
#include "support/scripted_http_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nlohmann::ordered_json;

using ApiCall = std::function<QCoro::Task<>(const SelvaneApi &)>;
// Lets a test table carry a call as a column value. The alias stands outside the anonymous
// namespace because the macro specialises a Qt template and belongs at global scope.
Q_DECLARE_METATYPE(ApiCall)
Q_DECLARE_METATYPE(ScriptedHttpReply)

namespace {

// Expected when a limit runs out, be it for connecting, for the reply head or for the whole call.
const QString kTimedOut = u"Le serveur met trop de temps à répondre. Réessayez."_s;
// Expected when the connection is refused, reset or unreachable; like a time-out, it comes without
// a status code.
const QString kNoConnection = u"Connexion impossible. Vérifiez votre accès Internet."_s;
// Expected when the body cannot be taken as JSON at all: bad UTF-8, broken syntax, too deep, too
// long. The replyJudgement rows expect no status code with it, even for a 502.
const QString kUnreadable = u"Réponse serveur illisible."_s;
// Expected when the body parses but is not an object, such as a list or null; here the status code
// is kept.
const QString kInvalid = u"Réponse serveur invalide."_s;
// The fallback text when a reply is judged a failure and its message is missing or null.
const QString kFailed = u"La requête a échoué."_s;
// Expected from login() when the final token is missing, null, empty or holds a character unfit
// for a header.
const QString kNoSession = u"Le serveur n’a pas retourné de session."_s;

// Short enough for the time-out cases to be quick, long enough never to fire on a loaded machine.
constexpr SelvaneApiLimits kTestLimits{10s, 10s};

// Turns a task with a result into one without, so that calls returning different records fit the
// single ApiCall type. The task is taken by value: it moves into this coroutine's frame and lives
// there until the await is over.
template <typename T> QCoro::Task<> discardResult(QCoro::Task<T> task)
{
    // Awaiting rather than dropping the task lets an exception from the call reach the test.
    co_await std::move(task);
}

// Runs the task to its end and gives the failure as a value. An exception of another type passes
// through and fails the test, so a transport error cannot be mistaken for an API failure.
template <typename T> std::optional<SelvaneApiException> apiFailureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const SelvaneApiException &failure) {
        // Returns a copy, since the caught object dies with the handler.
        return failure;
    }
    // Empty means the call succeeded, which is why callers check the optional before reading it.
    return std::nullopt;
}

// Wraps `data` in the success envelope without parsing it, so broken or very deep JSON reaches the
// client as written. The envelope adds 24 bytes: 23 before the data and the closing brace.
QByteArray successReply(const QByteArray &data)
{
    return R"({"success":true,"data":)" + data + '}';
}

// The headers the client sets, one "name: value" a line in the order sent; what Qt adds is left out.
QByteArray clientHeaderLines(const RecordedHttpRequest &request)
{
    // Lower-case names to compare with: the filter below lowers a header's name for the lookup but
    // writes it out as it was sent, so the spelling is checked too.
    static const QList<QByteArray> own = {"content-type", "accept", "user-agent", "x-device-id",
                                          "authorization"};
    QByteArray lines;
    for (const auto &[name, value] : request.headers) {
        if (own.contains(name.toLower()))
            lines += name + ": " + value + '\n';
    }
    return lines;
}

// The counterpart of clientHeaderLines() for a call made with `token`. Both are compared as whole
// texts, so the order, the spelling and the absence of duplicates are checked together.
QByteArray expectedHeaderLines(const QByteArray &token)
{
    QByteArray lines = "content-type: application/json; charset=utf-8\n"
                       "accept: application/json\n"
                       "user-agent: SelvaneDesktop/1.0\n"
                       "X-Device-ID: " +
                       SelvaneApi::deviceId().toUtf8() + '\n';
    // An empty token must leave the header out altogether, not send "Bearer " with nothing behind
    // it.
    if (!token.isEmpty())
        lines += "authorization: Bearer " + token + '\n';
    return lines;
}

// The status and reason as comparable values: -1 and "<none>" when absent.
int statusOf(const SelvaneApiException &failure)
{
    return failure.statusCode().value_or(-1);
}

QString reasonOf(const SelvaneApiException &failure)
{
    return failure.reason().value_or(u"<none>"_s);
}

// Dumps without spaces and in the order the members were read, so comparing the texts also
// compares the member order.
QByteArray compact(const ordered_json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// `depth` lists one inside the other around `inner`.
QByteArray nested(int depth, const QByteArray &inner = {})
{
    // nested(3) gives "[[[]]]". The text is built flat, without recursion, so 150,000 levels cost
    // the test no stack.
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// A reply head that announces `length` bytes of body, followed by `start` of it and then nothing.
ScriptedHttpReply headThenStall(qint64 length, const QByteArray &start)
{
    // The head is written by hand because the announced length has to differ from what is sent:
    // headThenStall(100, "{\"success\":tr") promises 100 bytes and delivers 13.
    return ScriptedHttpReply::raw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(length) + "\r\n\r\n" + start);
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 where there is no such file.
qint64 processMemory(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon makes the whole field name match, not just its beginning. A line "VmRSS:
        // 5120 kB" loses its first six characters, is trimmed to "5120 kB", cut at the space to
        // 5120, and multiplied by 1024 to give 5242880 bytes.
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Starts counting the peak resident memory afresh; gives the resident memory now.
qint64 resetPeakMemory()
{
    // Writing 5 to this Linux file sets the peak (VmHWM) back to the current resident size.
    // Without it the peak would still include what earlier tests used. Where the file cannot be
    // opened for writing the result is 0, which tells the caller that there is no measurement.
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return 0;
    // QFile buffers the write, so it is closing that hands the byte to the kernel. This has to
    // come before the reading below, or the two figures would not start from the same moment.
    clearRefs.close();
    return processMemory("VmRSS");
}

// The highest resident size since resetPeakMemory(), or since the process started if that was not
// called. It covers the whole process, so a server running in the test counts as well.
qint64 peakMemory()
{
    return processMemory("VmHWM");
}

// A server whose reply never ends and announces no length: it writes a JSON list of zeros for as long
// as the client reads, and counts what it wrote until the client let go.
class EndlessReplyServer : public QObject
{
public:
    EndlessReplyServer()
    {
        // Port 0 lets the system pick a free port; baseUrl() reads back which one.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The socket belongs to m_server, as Qt makes it a child of the server that accepted
            // it, so nothing here deletes it.
            QTcpSocket *socket = m_server.nextPendingConnection();
            // Keeps the stream going: when the kernel has taken some bytes, feed() tops the
            // socket's buffer up again. A client that stops reading therefore stops the writing
            // too.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this] { m_clientGone = true; });
            // With no Content-Length and with "Connection: close" the body lasts as long as the
            // connection, so the client cannot know its size beforehand. The last byte opens the
            // JSON list that feed() continues.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
            // The first filling starts the cycle; from then on bytesWritten drives it.
            feed(socket);
        });
    }

    QString baseUrl() const { return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()); }
    // Counts the list bytes handed to the socket, without the reply head. Up to about 320 KiB of
    // them may still wait in the socket's own buffer, so the client may have received less.
    qint64 written() const { return m_written; }
    bool clientGone() const { return m_clientGone; }

private:
    void feed(QTcpSocket *socket)
    {
        // "0," is two bytes, so 32 * 1024 repeats make a 64 KiB chunk. The loop goes on while less
        // than 256 KiB is waiting, so at most one chunk more than that piles up in this process
        // and hardly shows in the memory measurement.
        static const QByteArray chunk = QByteArray("0,").repeated(32 * 1024);
        // Never more than a little ahead of the client, and a hard stop far past any limit.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024 &&
               m_written < kGiveUpAt) {
            socket->write(chunk);
            m_written += chunk.size();
        }
    }

    // 1 GiB, 1073741824 bytes. It ends the test even when a client reads without a limit, and then
    // the upper bound checked in endlessReplyStopsAtTheSizeLimit() fails.
    static constexpr qint64 kGiveUpAt = qint64(1) << 30;
    QTcpServer m_server;
    qint64 m_written = 0;
    // Set when the socket reports the disconnection, which takes a turn of the event loop; a test
    // has to wait for it rather than read it once.
    bool m_clientGone = false;
};

} // namespace

// Servers and clients are locals of the test function, so no test depends on what another left
// behind. Qt Test pairs a slot with its table by the name ending in _data, not by position:
// replyJudgement() stands well below replyJudgement_data().
class TestSelvaneApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceIdentifier_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("expected");
        // The space and the underscore each turn into a dash.
        QTest::newRow("space and underscore")
            << u"windows"_s << u"Poste Caisse_1"_s << u"selvane-desktop-windows-Poste-Caisse-1"_s;
        // The accented letter becomes a single dash although it takes two bytes in UTF-8: the
        // replacement goes by character, not by byte.
        QTest::newRow("accented letter") << u"windows"_s << u"Café"_s << u"selvane-desktop-windows-Caf-"_s;
        // Two dots give two dashes. Merging them would change the identifier of a machine with
        // such a name.
        QTest::newRow("runs not merged, dashes kept")
            << u"linux"_s << u"a..b-c"_s << u"selvane-desktop-linux-a--b-c"_s;
    }
    // Platform and host name are passed in, so the rows give the same result on whatever machine
    // runs them.
    void deviceIdentifier()
    {
        QFETCH(QString, platform);
        QFETCH(QString, hostName);
        QFETCH(QString, expected);
        QCOMPARE(selvaneDeviceIdFor(platform, hostName), expected);
    }

    // Checks the value built from the running system. Only the beginning can be compared, since
    // the rest comes from the machine's host name.
    void deviceIdentifierNamesThisSystem()
    {
#ifdef Q_OS_LINUX
        QCOMPARE(selvanePlatformName(), u"linux"_s);
        QVERIFY(SelvaneApi::deviceId().startsWith(u"selvane-desktop-linux-"_s));
#else
        QSKIP("the platform word is checked on Linux");
#endif
    }

    // The bodies are compared byte for byte, so the rows also fix the order of the members and the
    // absence of spaces. A change of member order in SelvaneApi fails here even though the JSON
    // means the same.
    void requestWireFormat_data()
    {
        QTest::addColumn<ApiCall>("call");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("token");

        // The phone number keeps its inner spaces and the password its outer ones: a password must
        // not be trimmed. The quote inside it must come out escaped.
        QTest::newRow("sign-in, no token")
            << ApiCall([](const SelvaneApi &api) {
                   return discardResult(api.login(u"+221 77 000 00 00"_s, u" p\"w "_s));
               })
            << QByteArray("/index.php?e=auth_password_login")
            << QByteArray("{\"phone\":\"+221 77 000 00 00\",\"password\":\" p\\\"w \",\"device_id\":\"" +
                          SelvaneApi::deviceId().toUtf8() +
                          "\",\"device\":{\"platform\":\"linux\",\"model\":\"Selvane "
                          "Desktop\",\"app_version\":\"1.0.0\"}}")
            << QByteArray();
        QTest::newRow("dashboard") << ApiCall([](const SelvaneApi &api) {
            return discardResult(api.dashboard(u"tok-1"_s));
        }) << QByteArray("/index.php?e=selvane_portal_dashboard")
                                   << QByteArray("{}") << QByteArray("tok-1");
        QTest::newRow("orders") << ApiCall([](const SelvaneApi &api) {
            return discardResult(api.orders(u"tok-1"_s, 3, 25, u"all"_s, u"Ndèye"_s));
        }) << QByteArray("/index.php?e=selvane_portal_orders")
                                << QByteArray(R"({"status":"all","query":"Ndèye","page":3,"size":25})")
                                << QByteArray("tok-1");
        QTest::newRow("establishments")
            << ApiCall([](const SelvaneApi &api) { return discardResult(api.establishments(u"tok-1"_s)); })
            << QByteArray("/index.php?e=selvane_portal_establishments") << QByteArray("{}")
            << QByteArray("tok-1");
        QTest::newRow("finances") << ApiCall([](const SelvaneApi &api) {
            return discardResult(api.finances(u"tok-1"_s));
        }) << QByteArray("/index.php?e=selvane_portal_finances")
                                  << QByteArray("{}") << QByteArray("tok-1");
        // The order's number comes first in the call and second in the body: 812 must land in
        // "delivery_id" and 14 in "selvane_id". Both are plain integers, so the compiler would not
        // notice a swap.
        QTest::newRow("validate order")
            << ApiCall([](const SelvaneApi &api) { return api.validateOrder(u"tok-1"_s, 812, 14, 30); })
            << QByteArray("/index.php?e=client_validate_food_order")
            << QByteArray(R"({"selvane_id":14,"delivery_id":812,"preparation_minutes":30})")
            << QByteArray("tok-1");
        QTest::newRow("update profile")
            << ApiCall([](const SelvaneApi &api) {
                   return discardResult(
                       api.updateProfile(u"tok-1"_s, u"Awa Diop"_s, u"awa@example.sn"_s, u"Thiès"_s));
               })
            << QByteArray("/index.php?e=user_update_profile")
            << QByteArray(R"({"name":"Awa Diop","email":"awa@example.sn","zone":"Thiès"})")
            << QByteArray("tok-1");
        // Compare with the "dashboard" row: the same call and body, but the header list must end
        // before "authorization".
        QTest::newRow("empty token sends no authorization")
            << ApiCall([](const SelvaneApi &api) { return discardResult(api.dashboard(QString())); })
            << QByteArray("/index.php?e=selvane_portal_dashboard") << QByteArray("{}") << QByteArray();
    }
    void requestWireFormat()
    {
        QFETCH(ApiCall, call);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, token);

        ScriptedHttpServer server;
        QVERIFY(server.isListening());
        // One reply serves the calls of the table. Its token and its role "client" are there for
        // login(), which would otherwise fail or send a second request and break the count of one
        // below.
        server.enqueue(ScriptedHttpReply::json(200, successReply(R"({"token":"t","role":"client"})")));
        // The SelvaneApi is a temporary that lives until the end of this full expression. The
        // await has to stay inside it; a task kept for a later line would outlast the object it
        // works on.
        awaitTask(call(SelvaneApi(server.baseUrl(), kTestLimits)));

        QCOMPARE(server.requests().size(), 1);
        const RecordedHttpRequest &request = server.requests().constFirst();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        // The first line as it went over the wire, so that the HTTP version is checked besides the
        // method and target already parsed.
        QCOMPARE(request.raw.left(request.raw.indexOf("\r\n")), "POST " + target + " HTTP/1.1");
        QCOMPARE(clientHeaderLines(request), expectedHeaderLines(token));
        QCOMPARE(request.body, body);
        // The body follows the blank line directly and nothing comes after it, which rules out
        // chunked framing.
        QVERIFY(request.raw.endsWith(QByteArray("\r\n\r\n" + body)));
    }

    // An operation name with "&", "=" and a space must stay one value of "e": they become %26, %3D
    // and %20, not a second parameter and not a "+". The base URL's own path "/api" is kept in
    // front of index.php.
    void operationNameIsOneEncodedQueryParameter()
    {
        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, successReply("{}")));
        awaitTask(
            SelvaneApi(server.baseUrl() + u"/api"_s, kTestLimits).post(u"a&b=c d"_s, ordered_json::object()));
        QCOMPARE(server.requests().constFirst().target, QByteArray("/api/index.php?e=a%26b%3Dc%20d"));
    }

    // The rows fall into three groups: replies that succeed, JSON objects judged a failure with
    // the server's own message, and bodies that are no usable object. A row with non-empty `data`
    // must succeed, and its other columns are then not looked at.
    void replyJudgement_data()
    {
        QTest::addColumn<ScriptedHttpReply>("reply");
        QTest::addColumn<QByteArray>("data"); // compact JSON of the result; empty when the call must fail
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("statusCode"); // -1: none
        QTest::addColumn<QString>("reason"); // null: none

        // A pointer to the static function, just to keep the rows short.
        const auto json = &ScriptedHttpReply::json;
        QTest::newRow("success") << json(200, R"({"success":true,"data":{"b":1,"a":[2]},"message":"x"})")
                                 << QByteArray(R"({"b":1,"a":[2]})") << QString() << -1 << QString();
        // Data that is not an object gives an empty object rather than a failure; the same goes
        // for missing data in the next row.
        QTest::newRow("success, data a list") << json(200, R"({"success":true,"data":[1,2]})")
                                              << QByteArray("{}") << QString() << -1 << QString();
        QTest::newRow("success, no data")
            << json(200, R"({"success":true})") << QByteArray("{}") << QString() << -1 << QString();
        QTest::newRow("201 counts as success") << json(201, R"({"success":true,"data":{"id":9}})")
                                               << QByteArray(R"({"id":9})") << QString() << -1 << QString();
        // The header claims Latin-1, the bytes are UTF-8. Following the header would turn "è" into
        // two wrong characters.
        QTest::newRow("declared charset ignored: UTF-8 read")
            << ScriptedHttpReply::withType(200, "text/plain; charset=iso-8859-1",
                                           R"({"success":true,"data":{"zone":"Thiès"}})")
            << QByteArray(R"({"zone":"Thiès"})") << QString() << -1 << QString();

        // Only the JSON value true counts as success. The text "true" and the number 1 fail
        // although the status is 200, and with no message in the reply the fallback text is used.
        QTest::newRow("success given as a string")
            << json(200, R"({"success":"true","data":{}})") << QByteArray() << kFailed << 200 << QString();
        QTest::newRow("success given as 1")
            << json(200, R"({"success":1})") << QByteArray() << kFailed << 200 << QString();
        // Both signs have to agree: a status outside 2xx is a failure even when the body says
        // success.
        QTest::newRow("success outside 2xx") << json(404, R"({"success":true,"message":"Introuvable"})")
                                             << QByteArray() << u"Introuvable"_s << 404 << QString();
        QTest::newRow("401 with message and reason")
            << json(401, R"({"success":false,"message":"Session expirée.","reason":"token_expired"})")
            << QByteArray() << u"Session expirée."_s << 401 << u"token_expired"_s;
        // Qt handles a 401 with a challenge on a path of its own, where it may ask for
        // credentials. The outcome must be that of a plain 401, with the message read from the
        // body.
        QTest::newRow("401 with an authentication challenge") << [] {
            auto reply = ScriptedHttpReply::json(401, R"({"success":false,"message":"Session expirée."})");
            reply.headers.append(
                std::pair<QByteArray, QByteArray>("WWW-Authenticate", "Basic realm=\"api\""));
            return reply;
        }() << QByteArray() << u"Session expirée."_s << 401 << QString();
        QTest::newRow("403") << json(403,
                                     R"({"success":false,"message":"Accès refusé.","reason":"forbidden"})")
                             << QByteArray() << u"Accès refusé."_s << 403 << u"forbidden"_s;
        QTest::newRow("400") << json(400, R"({"success":false,"message":"Requête invalide."})")
                             << QByteArray() << u"Requête invalide."_s << 400 << QString();
        // Numbers are turned into text: 42 becomes "42" and the reason 7 becomes "7".
        QTest::newRow("422 with a numeric message")
            << json(422, R"({"success":false,"message":42,"reason":7})") << QByteArray() << u"42"_s << 422
            << u"7"_s;
        QTest::newRow("500") << json(500, R"({"success":false,"message":"Erreur interne."})") << QByteArray()
                             << u"Erreur interne."_s << 500 << QString();
        // An empty message is still a message and stays empty; the fallback is for a missing or
        // null one, as the next row shows.
        QTest::newRow("empty message kept") << json(409, R"({"success":false,"message":""})") << QByteArray()
                                            << QString(u""_s) << 409 << QString();
        QTest::newRow("null message, null reason")
            << json(200, R"({"success":false,"message":null,"reason":null})") << QByteArray() << kFailed
            << 200 << QString();
        // Qt 6 follows redirects unless told otherwise. Here the 302 itself is the answer: its
        // status and message reach the caller.
        QTest::newRow("redirect not followed") <<
            [] {
                auto reply = ScriptedHttpReply::json(302, R"({"success":false,"message":"Ailleurs."})");
                reply.headers.append(std::pair<QByteArray, QByteArray>("Location", "/elsewhere.php"));
                return reply;
            }() << QByteArray() << u"Ailleurs."_s
                                               << 302 << QString();

        // Valid JSON of the wrong kind. The status is kept, unlike for the unreadable bodies
        // further down.
        QTest::newRow("JSON list") << json(200, "[]") << QByteArray() << kInvalid << 200 << QString();
        QTest::newRow("JSON null on 500")
            << json(500, "null") << QByteArray() << kInvalid << 500 << QString();
        QTest::newRow("JSON string") << json(200, R"("ok")") << QByteArray() << kInvalid << 200 << QString();

        // A gateway's error page is not JSON, so the caller gets the unreadable text without the
        // 502.
        QTest::newRow("HTML 502 page")
            << ScriptedHttpReply::withType(502, "text/html",
                                           "<html><body><h1>502 Bad Gateway</h1></body></html>")
            << QByteArray() << kUnreadable << -1 << QString();
        // \xe9 is "é" in Latin-1 and no valid UTF-8 at this place. The whole reply is refused
        // rather than shown with a replacement character.
        QTest::newRow("invalid UTF-8") << json(200, "{\"success\":true,\"data\":{\"name\":\"Caf\xe9\"}}")
                                       << QByteArray() << kUnreadable << -1 << QString();
        // \xc3 opens a two-byte character whose second byte is missing. It stands after a complete
        // object, so the check has to cover the whole body, not just the part that parses.
        QTest::newRow("UTF-8 cut short")
            << json(200, "{\"success\":true} \xc3") << QByteArray() << kUnreadable << -1 << QString();
        QTest::newRow("empty body") << json(200, "") << QByteArray() << kUnreadable << -1 << QString();
        QTest::newRow("truncated JSON")
            << json(200, R"({"success":true,"data":{)") << QByteArray() << kUnreadable << -1 << QString();
    }
    // Replies that are too deep, too long or too costly in memory, each next to its limit where
    // there is one. As in replyJudgement_data(), empty `data` means that the call must fail; the
    // status is not compared here.
    void hostileReplies_data()
    {
        QTest::addColumn<ScriptedHttpReply>("reply");
        QTest::addColumn<QByteArray>("data"); // compact JSON of the result; empty when the call must fail
        QTest::addColumn<QString>("message");

        const auto json = &ScriptedHttpReply::json;
        // Envelope and data are two levels: 254 lists inside make 256.
        QTest::newRow("nested 256 levels") << json(200, successReply("{\"x\":" + nested(254) + "}"))
                                           << QByteArray("{\"x\":" + nested(254) + "}") << QString();
        // One level more than the row above: envelope, data and 255 lists make 257.
        QTest::newRow("nested 257 levels")
            << json(200, successReply("{\"x\":" + nested(255) + "}")) << QByteArray() << kUnreadable;
        // The depth must be refused while reading, before a record is built: the field holding the
        // lists is one where a text is expected.
        QTest::newRow("150,000 levels in a text field")
            << json(200, successReply("{\"name\":" + nested(150000) + "}")) << QByteArray() << kUnreadable;
        // The same depth on the failure path, where the message would be fetched from the body. It
        // must end as unreadable, not as a failure carrying this message.
        QTest::newRow("150,000 levels in a failure's message")
            << json(500, "{\"success\":false,\"message\":" + nested(150000) + "}") << QByteArray()
            << kUnreadable;
        // A list where a text belongs is no text; its JSON would only puzzle the reader.
        QTest::newRow("message given as a list")
            << json(422, R"({"success":false,"message":[["Refusé"]]})") << QByteArray() << QString(u""_s);
        // The _ba literal keeps its full length, so the NUL and what follows it are really sent. A
        // reader that stopped at the NUL would see a complete, successful reply.
        QTest::newRow("raw NUL after the object")
            << json(200, "{\"success\":true,\"data\":{}}\0{\"x\":1}"_ba) << QByteArray() << kUnreadable;
        QTest::newRow("raw NUL inside a text")
            << json(200, "{\"success\":true,\"data\":{\"name\":\"A\0B\"}}"_ba) << QByteArray() << kUnreadable;
        // Taken from a default-built SelvaneApiLimits, so the rows move along when the limit is
        // changed.
        const qint64 limit = SelvaneApiLimits{}.maxBodyBytes;
        QTest::newRow("a MiB more than the limit, announced by its length")
            << json(200, successReply("{\"pad\":\"" + QByteArray(limit + 1024 * 1024, 'x') + "\"}"))
            << QByteArray() << kUnreadable;
        // The body stalls after a few bytes, so the refusal has to come from the announced length.
        // A client that waited for the rest would end in the time-out message instead.
        QTest::newRow("a MiB more than the limit announced, never sent")
            << headThenStall(limit + 1024 * 1024, "{\"success\":true") << QByteArray() << kUnreadable;
        // 34 bytes of envelope and member around the padding.
        const QByteArray atLimit = "{\"pad\":\"" + QByteArray(limit - 34, 'x') + "\"}";
        // The 34 bytes are 24 of envelope plus 10 for {"pad":" and "}. With limit - 34 letters of
        // padding the body is exactly `limit` bytes long, and one more would be over it.
        QTest::newRow("the limit exactly is read")
            << json(200, successReply(atLimit)) << atLimit << QString();
        // Small in bytes, large in memory: each value costs about ten times its text.
        const QByteArray zeros = "[0" + QByteArray(",0").repeated(300000) + "]";
        // 300,001 zeros in 600,003 bytes of text. The refusal has to go by the number of values,
        // as neither the depth nor the syntax gives a reason for it.
        QTest::newRow("300,000 tiny values")
            << json(200, successReply("{\"x\":" + zeros + "}")) << QByteArray() << kUnreadable;
    }
    void hostileReplies()
    {
        QFETCH(ScriptedHttpReply, reply);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);

        ScriptedHttpServer server;
        server.enqueue(reply);
        // The whole-call limit is far away: a refusal here is never a time-out.
        const SelvaneApi api(server.baseUrl(), {10s, 10s, 60s});
        const auto post = [&api] { return api.post(u"probe"_s, ordered_json::object(), u"tok-1"_s); };
        // Rows that must be read end here; the rest of the function is for refusals.
        if (!data.isEmpty()) {
            QCOMPARE(compact(awaitTask(post())), data);
            return;
        }
        const std::optional<SelvaneApiException> failure = apiFailureOf(post());
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
    }

    // A reply that could have crashed the program is refused, and the next one is read as usual.
    void nextReplyAfterADeepOneIsRead()
    {
        // Two replies for two calls on the same SelvaneApi: the first holds 150,000 levels where a
        // customer name belongs, the second is an ordinary dashboard. Using one object for both
        // shows that a refusal leaves no state behind that spoils the next call.
        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(
            200, successReply("{\"recent_orders\":[{\"id\":7,\"customer_name\":" + nested(150000) + "}]}")));
        server.enqueue(ScriptedHttpReply::json(
            200, successReply(R"({"recent_orders":[{"id":8,"food_order_status":"pending_validation"}]})")));
        const SelvaneApi api(server.baseUrl(), kTestLimits);

        const auto failure = apiFailureOf(api.dashboard(u"tok-1"_s));
        QVERIFY(failure);
        QCOMPARE(failure->message(), kUnreadable);
        const SelvaneDashboard dashboard = awaitTask(api.dashboard(u"tok-1"_s));
        QCOMPARE(dashboard.recentOrders.size(), 1);
        QCOMPARE(dashboard.recentOrders.first().id, 8);
        // "pending_validation" in the reply has to survive the way into the record, not just the
        // number 8.
        QVERIFY(dashboard.recentOrders.first().isPendingValidation());
    }

    // Without a length to judge by, the body is counted as it comes: the client lets go soon after the
    // limit, long before the server would stop, and never holds much more than the limit.
    void endlessReplyStopsAtTheSizeLimit()
    {
        EndlessReplyServer server;
        // The whole-call limit is two minutes, so that the size and not the clock ends the call
        // even on a slow machine; a time-out would give another message.
        const SelvaneApi api(server.baseUrl(), {10s, 10s, 120s});
        // Has to come right before the call: the growth is the difference between the peak reached
        // during it and this value.
        const qint64 residentBefore = resetPeakMemory();
        const auto failure = apiFailureOf(api.post(u"probe"_s, ordered_json::object()));
        // Read at once, before the waiting and logging below can add to the peak.
        const qint64 peakGrowth = peakMemory() - residentBefore;
        QVERIFY(failure);
        QCOMPARE(failure->message(), kUnreadable);
        // The call may return before the server's socket has noticed the closing, so this waits
        // for it. It also makes the count read below final.
        QTRY_VERIFY(server.clientGone());
        qInfo() << "written before the client let go:" << server.written()
                << "peak memory growth:" << peakGrowth;
        const qint64 limit = SelvaneApiLimits{}.maxBodyBytes;
        // The lower bound shows that the client did read up to the limit and was not stopped early
        // for another reason.
        QVERIFY(server.written() > limit);
        // Unbounded, the client would read on to the server's 1 GiB. The margins are the socket buffers
        // of the kernel and the growth of the buffer that holds the body up to the limit.
        QVERIFY2(server.written() < limit + 80 * 1024 * 1024, QByteArray::number(server.written()));
        // Zero means that the peak could not be reset, as on a system without /proc. The memory
        // check is then left out and the byte count alone decides.
        if (residentBefore > 0)
            QVERIFY2(peakGrowth < 64 * 1024 * 1024, QByteArray::number(peakGrowth));
    }

    // Runs a row of replyJudgement_data(). Failures are checked in full: message, status, reason
    // and the text of what().
    void replyJudgement()
    {
        QFETCH(ScriptedHttpReply, reply);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QFETCH(int, statusCode);
        QFETCH(QString, reason);

        ScriptedHttpServer server;
        server.enqueue(reply);
        const SelvaneApi api(server.baseUrl(), kTestLimits);
        const auto post = [&api] { return api.post(u"probe"_s, ordered_json::object(), u"tok-1"_s); };

        if (!data.isEmpty()) {
            // Compared as text, so {"b":1,"a":[2]} must come back with "b" still first.
            QCOMPARE(compact(awaitTask(post())), data);
            return;
        }
        const std::optional<SelvaneApiException> failure = apiFailureOf(post());
        // Leaves the test when there was no failure, so the lines below never read an empty
        // optional.
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(statusOf(*failure), statusCode);
        QCOMPARE(reasonOf(*failure), reason.isNull() ? u"<none>"_s : reason);
        // what() has to carry the same message in UTF-8, accents included, for code that catches
        // std::exception.
        QCOMPARE(QString::fromUtf8(failure->what()), message);
    }

    // Calls that get no complete reply. The two messages tell apart a connection that failed and a
    // wait that ran out.
    void transportFailures_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<ScriptedHttpReply>("reply");
        QTest::addColumn<QString>("message");

        // The reply column is not used here: the call goes to an address that refuses it.
        QTest::newRow("connection refused") << true << ScriptedHttpReply() << kNoConnection;
        QTest::newRow("connection reset") << false << ScriptedHttpReply::reset() << kNoConnection;
        QTest::newRow("reply head never sent") << false << ScriptedHttpReply::silence() << kTimedOut;
        // The head comes after 3 s while the limit for it is 300 ms, so the reply is too late
        // although it would be a good one.
        QTest::newRow("reply head too late") << false << [] {
            auto reply = ScriptedHttpReply::json(200, successReply("{}"));
            reply.delay = 3s;
            return reply;
        }() << kTimedOut;
        // The head came in time, the body never does: the whole-call limit ends the wait.
        QTest::newRow("body stalls after the head") << false << [] {
            auto reply = ScriptedHttpReply::json(200, successReply("{}"));
            reply.bodyDelay = 1h;
            return reply;
        }() << kTimedOut;
        // Thirteen of the 100 announced bytes arrive. The limit for the head no longer applies, so
        // the whole-call limit of 1500 ms must end the wait.
        QTest::newRow("body stalls halfway") << false << headThenStall(100, "{\"success\":tr") << kTimedOut;
    }
    void transportFailures()
    {
        QFETCH(bool, refused);
        QFETCH(ScriptedHttpReply, reply);
        QFETCH(QString, message);

        // Started for the refused row as well, where its request count of 0 shows that the call
        // went elsewhere.
        ScriptedHttpServer server;
        server.enqueue(reply);
        // A connect limit far above the other two: a time-out here is the reply head's or the whole
        // call's.
        const SelvaneApi api(refused ? ScriptedHttpServer::refusingBaseUrl() : server.baseUrl(),
                             {60s, 300ms, 1500ms});

        const std::optional<SelvaneApiException> failure = apiFailureOf(api.dashboard(u"tok-1"_s));
        // Never sent again behind the caller's back.
        QCOMPARE(server.requests().size(), refused ? 0 : 1);
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        // No judged reply, hence no status and no reason, also in the rows where a 200 head had
        // already arrived.
        QCOMPARE(statusOf(*failure), -1);
        QCOMPARE(reasonOf(*failure), u"<none>"_s);
    }

    // Qt names only some socket errors; "network unreachable" and "host unreachable" come as an
    // unknown network error and are connection failures like the others.
    void connectionFailureMapping_data()
    {
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<bool>("connectionFailure");
        using E = QNetworkReply::NetworkError;
        QTest::newRow("unknown network error (unreachable)") << E::UnknownNetworkError << true;
        QTest::newRow("refused") << E::ConnectionRefusedError << true;
        QTest::newRow("reset") << E::RemoteHostClosedError << true;
        QTest::newRow("host not found") << E::HostNotFoundError << true;
        QTest::newRow("own connection time-out") << E::TimeoutError << true;
        QTest::newRow("temporary network failure") << E::TemporaryNetworkFailureError << true;
        // From here on the errors are not connection failures: checking the network would not help
        // the user. failedTlsHandshakePassesItsOwnError() shows what a caller gets instead.
        QTest::newRow("TLS handshake") << E::SslHandshakeFailedError << false;
        QTest::newRow("protocol failure") << E::ProtocolFailure << false;
        QTest::newRow("cancelled") << E::OperationCanceledError << false;
    }
    void connectionFailureMapping()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(bool, connectionFailure);
        QCOMPARE(isSelvaneConnectionFailure(error), connectionFailure);
    }

    // Brings about for real the error that connectionFailureMapping() lists as an unknown network
    // error. The message tells it from a time-out: waiting for the 10 s limit would give the other
    // text.
    void unreachableNetwork()
    {
        // The kernel refuses a TCP connection to a multicast address at once: "network unreachable".
        const SelvaneApi api(u"http://224.0.0.1:9"_s, kTestLimits);
        const std::optional<SelvaneApiException> failure = apiFailureOf(api.dashboard(u"tok-1"_s));
        QVERIFY(failure);
        QCOMPARE(failure->message(), kNoConnection);
        QCOMPARE(statusOf(*failure), -1);
    }

    void connectionNeverOpened()
    {
        // A listener whose accept queue is full: the kernel drops further connection attempts, as on a
        // network that has gone away.
        QTcpServer saturated;
        // Has to be set before listen(), which hands the size to the kernel.
        saturated.setListenBacklogSize(0);
        QVERIFY(saturated.listen(QHostAddress::LocalHost, 0));
        // Otherwise the server would accept the filler as soon as the event loop runs, and its
        // place in the queue would be free again for the client.
        saturated.pauseAccepting();
        QTcpSocket filler;
        // Takes the place in the queue. The kernel completes this connection by itself, without an
        // accept, so waiting for it works while the server is paused.
        filler.connectToHost(QHostAddress::LocalHost, saturated.serverPort());
        // The queue has to be full before the client tries; otherwise the client could get the
        // place and the connect limit would not be tested.
        QVERIFY(filler.waitForConnected(5000));

        // The limits are reversed from transportFailures(): 500 ms to connect and 60 s for the
        // head, so a quick time-out here comes from the connecting.
        const SelvaneApi api(u"http://127.0.0.1:"_s + QString::number(saturated.serverPort()), {500ms, 60s});
        const std::optional<SelvaneApiException> failure = apiFailureOf(api.dashboard(u"tok-1"_s));
        QVERIFY(failure);
        QCOMPARE(failure->message(), kTimedOut);
        QCOMPARE(statusOf(*failure), -1);
    }

    // The limit for the head ends with the head. It is 300 ms and the body comes a second later,
    // yet the call must succeed; a limit running over the whole reply would cut it off.
    void slowBodyIsWaitedFor()
    {
        ScriptedHttpServer server;
        auto reply = ScriptedHttpReply::json(200, successReply(R"({"total_count":4})"));
        reply.bodyDelay = 1s;
        server.enqueue(reply);
        const SelvaneApi api(server.baseUrl(), {60s, 300ms});
        QCOMPARE(compact(awaitTask(api.post(u"probe"_s, ordered_json::object()))),
                 QByteArray(R"({"total_count":4})"));
    }

    // An error outside the connection failures is not dressed in one of the French messages: it
    // reaches the caller as HttpTransportError.
    void failedTlsHandshakePassesItsOwnError()
    {
        // A plain HTTP peer answers the TLS greeting.
        QTcpServer plainPeer;
        QVERIFY(plainPeer.listen(QHostAddress::LocalHost, 0));
        connect(&plainPeer, &QTcpServer::newConnection, &plainPeer, [&plainPeer] {
            // Written as soon as the connection is there. The client expects a TLS record and
            // finds "HTTP/1.1", so the handshake fails at once instead of running into a limit.
            plainPeer.nextPendingConnection()->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        });
        const SelvaneApi api(u"https://127.0.0.1:"_s + QString::number(plainPeer.serverPort()), kTestLimits);
        QVERIFY_THROWS_EXCEPTION(HttpTransportError, awaitTask(api.dashboard(u"tok-1"_s)));
    }

    // Neither a success nor a failure leaves a connection open for later calls, hence one reply of
    // each kind.
    void everyCallHasItsOwnConnectionClosedAfterwards()
    {
        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, successReply("{}")));
        server.enqueue(ScriptedHttpReply::json(401, R"({"success":false,"message":"Non."})"));
        const SelvaneApi api(server.baseUrl(), kTestLimits);

        awaitTask(api.finances(u"tok-1"_s));
        QVERIFY(apiFailureOf(api.finances(u"tok-1"_s)));

        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.connectionCount(), 2);
        // The count alone would not show which request used which connection; the recorded numbers
        // do.
        QCOMPARE_NE(server.requests().at(0).connection, server.requests().at(1).connection);
        // The server keeps its side open; only the client can have closed them.
        QTRY_COMPARE(server.connectionsClosedByClient(), 2);
    }

    // login() accepts a token at once when the role is exactly "client". For another role it sends
    // a second request to switch, whose reply may replace both the token and the profile.
    void login_data()
    {
        QTest::addColumn<QByteArray>("firstReply");
        QTest::addColumn<QByteArray>("switchReply"); // empty: no second request expected
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("profileName");

        QTest::newRow("client role: one request")
            << successReply(R"({"token":"t1","role":"client","profile":{"id":5,"name":"Awa"}})")
            << QByteArray() << u"t1"_s << u"Awa"_s;
        // The token arrives as a number and is kept as the text "123".
        QTest::newRow("token kept untrimmed, number as text")
            << successReply(R"({"token":123,"role":"client","profile":{"name":"Awa"}})") << QByteArray()
            << u"123"_s << u"Awa"_s;
        QTest::newRow("other role: switched")
            << successReply(R"({"token":"t1","role":"courier","profile":{"name":"Awa"}})")
            << successReply(R"({"token":"t2","profile":{"name":"Awa client"}})") << u"t2"_s
            << u"Awa client"_s;
        QTest::newRow("no role: switched")
            << successReply(R"({"token":"t1","profile":{"name":"Awa"}})")
            << successReply(R"({"token":"t2","profile":{"name":"Awa client"}})") << u"t2"_s
            << u"Awa client"_s;
        // A null role counts like a missing one. The second reply has no profile, so the session's
        // name is empty.
        QTest::newRow("role null: switched")
            << successReply(R"({"token":"t1","role":null})") << successReply(R"({"token":"t2"})") << u"t2"_s
            << QString(u""_s);
        // The role is compared as it stands: "client " with a space is another role, and trimming
        // it would skip the switch.
        QTest::newRow("role with a space: switched")
            << successReply(R"({"token":"t1","role":"client "})") << successReply(R"({"token":"t2"})")
            << u"t2"_s << QString(u""_s);
        // A missing token leaves t1 in place, while the profile still comes from the second reply.
        QTest::newRow("switch without token keeps the first")
            << successReply(R"({"token":"t1","role":"owner"})")
            << successReply(R"({"profile":{"name":"Awa client"}})") << u"t1"_s << u"Awa client"_s;
        QTest::newRow("switch with null token keeps the first")
            << successReply(R"({"token":"t1","role":"owner"})") << successReply(R"({"token":null})")
            << u"t1"_s << QString(u""_s);
    }
    void login()
    {
        QFETCH(QByteArray, firstReply);
        QFETCH(QByteArray, switchReply);
        QFETCH(QString, token);
        QFETCH(QString, profileName);

        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, firstReply));
        // Queued only where a second request is expected; the request count below then shows
        // whether the switch took place.
        if (!switchReply.isEmpty())
            server.enqueue(ScriptedHttpReply::json(200, switchReply));
        const SelvaneSession session =
            awaitTask(SelvaneApi(server.baseUrl(), kTestLimits).login(u"770000000"_s, u"secret"_s));

        // The session must carry the token that is valid after the switch: t2 where one was given,
        // else the first.
        QCOMPARE(session.token, token);
        QCOMPARE(session.profile.name, profileName);
        QCOMPARE(server.requests().size(), switchReply.isEmpty() ? 1 : 2);
        if (switchReply.isEmpty())
            return;
        // The switch is authorised with the first token, the one known at that moment, and its
        // body repeats neither the phone number nor the password.
        const RecordedHttpRequest &second = server.requests().at(1);
        QCOMPARE(second.target, QByteArray("/index.php?e=auth_switch_role"));
        QCOMPARE(second.body,
                 R"({"role":"client","device_id":")" + SelvaneApi::deviceId().toUtf8() + R"("})");
        QCOMPARE(clientHeaderLines(second), expectedHeaderLines("t1"));
    }

    // Logins that must give no session at all. `requests` tells how far they got: 1 when the first
    // token is already unusable, 2 when the switch spoils it or fails.
    void loginFailures_data()
    {
        QTest::addColumn<QByteArray>("firstReply");
        QTest::addColumn<ScriptedHttpReply>("switchReply"); // answers a second request, if one is made
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("statusCode"); // -1: none

        // An empty reply for rows where no second request may come; the request count of 1 checks
        // that it stays unused.
        const auto unused = ScriptedHttpReply();
        QTest::newRow("token missing")
            << successReply(R"({"role":"client"})") << unused << 1 << kNoSession << -1;
        // The role "owner" would call for a switch, but the token is judged first: one request and
        // no more.
        QTest::newRow("token null") << successReply(R"({"token":null,"role":"owner"})") << unused << 1
                                    << kNoSession << -1;
        QTest::newRow("token empty") << successReply(R"({"token":"","role":"owner"})") << unused << 1
                                     << kNoSession << -1;
        // An empty token is not a missing one. In login_data() a switch without a token keeps t1,
        // whereas here the empty text replaces it and the login fails.
        QTest::newRow("switch empties the token")
            << successReply(R"({"token":"t1","role":"owner"})")
            << ScriptedHttpReply::json(200, successReply(R"({"token":""})")) << 2 << kNoSession << -1;
        // A token goes out in a header: CR, LF, NUL, a space or DEL in it would change the request.
        for (const char *token : {R"("t\r\nX-Injected: yes")", R"("t\n")", R"("t\r")", R"("t\u0000")",
                                  R"("t 1")", R"(" t")", R"("t\u007f")", R"("t\u00a0")"}) {
            QTest::addRow("token %s", token)
                << successReply(R"({"role":"client","token":)" + QByteArray(token) + '}') << unused << 1
                << kNoSession << -1;
            // The same eight tokens from the switch reply: the check must be made again on the new
            // token, not just on the first.
            QTest::addRow("switched token %s", token)
                << successReply(R"({"token":"t1","role":"owner"})")
                << ScriptedHttpReply::json(200, successReply(R"({"token":)" + QByteArray(token) + '}')) << 2
                << kNoSession << -1;
        }
        // A refused switch fails the login with the server's message and status; t1 is not handed
        // out as a session with the wrong role.
        QTest::newRow("switch refused")
            << successReply(R"({"token":"t1","role":"owner"})")
            << ScriptedHttpReply::json(403, R"({"success":false,"message":"Rôle indisponible."})") << 2
            << u"Rôle indisponible."_s << 403;
        // The connection is reset during the second request, so the first reply, good as it was,
        // does not save the login.
        QTest::newRow("switch unanswered") << successReply(R"({"token":"t1","role":"owner"})")
                                           << ScriptedHttpReply::reset() << 2 << kNoConnection << -1;
    }
    void loginFailures()
    {
        QFETCH(QByteArray, firstReply);
        QFETCH(ScriptedHttpReply, switchReply);
        QFETCH(int, requests);
        QFETCH(QString, message);
        QFETCH(int, statusCode);

        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, firstReply));
        // Queued for rows with a single request too. If login() went on after a bad token, the
        // count at the end would be 2.
        server.enqueue(switchReply);
        const auto failure =
            apiFailureOf(SelvaneApi(server.baseUrl(), kTestLimits).login(u"770000000"_s, u"pw"_s));
        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(statusOf(*failure), statusCode);
        QCOMPARE(server.requests().size(), requests);
    }

    // The request asks for page 3 with 25 orders a page, and 60 orders exist. The rows show which
    // number wins when the reply gives its own, leaves it out or sets it to null.
    void ordersFillInPageNumbers_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("totalPages");

        // Page 3 comes from the request, and 60 orders at 25 a page make 2.4, rounded up to 3
        // pages.
        QTest::newRow("both missing: the request's")
            << QByteArray(R"({"orders":[],"total_count":60})") << qint64(3) << qint64(3);
        // The reply's size of 10 goes before the 25 asked for: 60 / 10 = 6 pages.
        QTest::newRow("reply's page size kept")
            << QByteArray(R"({"total_count":60,"page_size":10})") << qint64(3) << qint64(6);
        QTest::newRow("reply's page kept")
            << QByteArray(R"({"total_count":60,"page":2})") << qint64(2) << qint64(3);
        // A null member is present, so the request's number is not filled in: the page is 1, not
        // 3.
        QTest::newRow("null members left to the record")
            << QByteArray(R"({"total_count":60,"page":null,"page_size":null})") << qint64(1) << qint64(3);
    }
    void ordersFillInPageNumbers()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, page);
        QFETCH(qint64, totalPages);

        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, successReply(data)));
        const SelvaneOrderPage result = awaitTask(
            SelvaneApi(server.baseUrl(), kTestLimits).orders(u"tok-1"_s, 3, 25, u"all"_s, QString()));
        QCOMPARE(result.page, page);
        QCOMPARE(result.totalCount, qint64(60));
        QCOMPARE(result.totalPages, totalPages);
    }

    // A reply with more orders than the page asked for is cut to the page.
    void ordersCutToThePageAskedFor()
    {
        // 5000 orders numbered from 1, so the ids show which part of the list was kept.
        nlohmann::ordered_json orders = nlohmann::ordered_json::array();
        for (int id = 1; id <= 5000; ++id)
            orders.push_back({{"id", id}});
        // The reply also claims a page size of 5000. The cut has to go by the 20 asked for, not by
        // the reply's own figure.
        const nlohmann::ordered_json data = {{"orders", orders}, {"total_count", 5000}, {"page_size", 5000}};
        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, successReply(QByteArray::fromStdString(data.dump()))));
        const SelvaneOrderPage result = awaitTask(
            SelvaneApi(server.baseUrl(), kTestLimits).orders(u"tok-1"_s, 1, 20, u"all"_s, QString()));
        QCOMPARE(result.orders.size(), 20);
        QCOMPARE(result.orders.first().id, qint64(1));
        QCOMPARE(result.orders.last().id, qint64(20));
        // The total still tells how many orders there are in all, not how many were kept.
        QCOMPARE(result.totalCount, qint64(5000));
    }

    void establishmentsKeepOnlyObjects_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("names");

        // The text, the null and the list are skipped without failing the call, and the two
        // objects keep their order.
        QTest::newRow("objects and strings mixed")
            << QByteArray(
                   R"({"establishments":[{"name":"Chez Fatou"},"Le Baobab",{"name":"Teranga"},null,[1]]})")
            << QStringList{u"Chez Fatou"_s, u"Teranga"_s};
        // A single object in place of the list gives no establishments; it is not taken for a list
        // of one.
        QTest::newRow("not a list") << QByteArray(R"({"establishments":{"name":"Chez Fatou"}})")
                                    << QStringList();
        QTest::newRow("missing") << QByteArray("{}") << QStringList();
    }
    void establishmentsKeepOnlyObjects()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, names);

        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(200, successReply(data)));
        const QList<SelvaneEstablishment> result =
            awaitTask(SelvaneApi(server.baseUrl(), kTestLimits).establishments(u"tok-1"_s));
        // Comparing names in a list checks the count, the order and the choice at once.
        QStringList resultNames;
        for (const SelvaneEstablishment &establishment : result)
            resultNames.append(establishment.name);
        QCOMPARE(resultNames, names);
    }

    void recordsBuiltFromReplies()
    {
        // Replies are handed out in the order queued: dashboard, finances, then two profile
        // updates. Moving a call below means moving its reply as well.
        ScriptedHttpServer server;
        server.enqueue(ScriptedHttpReply::json(
            200,
            successReply(
                R"({"profile":{"name":"Awa"},"recent_orders":[{"id":3}],"metrics":{"total_orders":9}})")));
        server.enqueue(
            ScriptedHttpReply::json(200, successReply(R"({"available_balance":1500.5,"cashouts":[{}]})")));
        server.enqueue(ScriptedHttpReply::json(200, successReply(R"({"user":{"id":4,"zone":"Thiès"}})")));
        server.enqueue(ScriptedHttpReply::json(200, successReply(R"({"profile":{"id":4}})")));
        const SelvaneApi api(server.baseUrl(), kTestLimits);

        const SelvaneDashboard dashboard = awaitTask(api.dashboard(u"tok-1"_s));
        QCOMPARE(dashboard.profile.name, u"Awa"_s);
        QCOMPARE(dashboard.recentOrders.size(), 1);
        QCOMPARE(dashboard.metrics.totalOrders, qint64(9));

        const SelvaneFinances finances = awaitTask(api.finances(u"tok-1"_s));
        QCOMPARE(finances.availableBalance, 1500.5);
        // An empty object in the list still makes a cashout: its missing members do not drop it.
        QCOMPARE(finances.cashouts.size(), 1);

        const SelvaneProfile updated =
            awaitTask(api.updateProfile(u"tok-1"_s, u"A"_s, u"a@b.sn"_s, u"Thiès"_s));
        // The profile comes from the reply's "user", not from what was sent: the id 4 was no part
        // of the request.
        QCOMPARE(updated.id, qint64(4));
        QCOMPARE(updated.zone, u"Thiès"_s);

        // No "user" in the reply: an empty profile.
        QCOMPARE(awaitTask(api.updateProfile(u"tok-1"_s, u"A"_s, u"a@b.sn"_s, u"Thiès"_s)), SelvaneProfile());
    }
};

// Runs with a QCoreApplication: the sockets and timers need an event loop but no display. The moc
// file has to be included after it because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_GUILESS_MAIN(TestSelvaneApi)
#include "tst_selvane_api.moc"
