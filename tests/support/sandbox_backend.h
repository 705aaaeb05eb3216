#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The development backend of tools/sandbox, run by node on a free port of 127.0.0.1 for the lifetime
// of the object: the backend endpoint, its realtime server and its control endpoints, all on one URL.
// It keeps its sessions and orders in a state file of its own, so that kill() and restart() act like a
// backend that crashes and comes back on the same port: signed-in tokens stay valid, no order id comes
// twice.
// Control calls are synchronous (they run the event loop while they wait), so the application under
// test keeps running meanwhile.
class SandboxBackend : public QObject
{
    Q_OBJECT

public:
    // The sandbox's owner account: client role, three establishments, sees the finances.
    static inline const QString kOwnerPhone = QStringLiteral("+221 77 100 00 01");
    static inline const QString kOwnerPassword = QStringLiteral("thieboudienne");
    // The option by which its "in_progress" filter lists only the orders being prepared, leaving out those
    // waiting for validation.
    static inline const QString kStrictInProgress = QStringLiteral("--strict-in-progress");

    explicit SandboxBackend(QObject *parent = nullptr);
    ~SandboxBackend() override;

    // Starts the sandbox with `pending` orders waiting for validation and the command-line `options`
    // (kept for restart()); waits until it listens. False (see errorString()) when it could not start.
    bool start(int pending = 0, const QStringList &options = {});
    // SIGKILL: every connection breaks at once. Waits for the process to end.
    void kill();
    // Starts again on the same port from the state the last run left. False (see errorString()) when it
    // could not.
    bool restart();
    QString errorString() const { return m_error; }
    QString url() const { return m_url; }

    // Control endpoints. Each gives the reply's JSON, or null when the call failed.
    nlohmann::json createOrder(std::optional<int> foodSelvaneId = std::nullopt);
    nlohmann::json reset(int pending);
    // The recorded backend requests, oldest first, optionally only those of one operation.
    nlohmann::json requests(const QString &operation = {});
    nlohmann::json clearRequests();
    nlohmann::json setFaults(const nlohmann::json &faults);
    nlohmann::json state();
    // Any control endpoint: POST /sandbox/<path> with `body`.
    nlohmann::json post(const QString &path, const nlohmann::json &body = nlohmann::json::object());

private:
    nlohmann::json control(const QByteArray &verb, const QString &path, const QByteArray &body = {});

    bool launch(const QString &port);

    QProcess m_process;
    QTemporaryDir m_stateFolder;
    int m_pending = 0;
    QStringList m_options;
    QString m_url;
    QString m_error;
};

// The `field` of each recorded request in `requests` (as requests() gives them), in order.
inline QStringList recordedFields(const nlohmann::json &requests, const char *field)
{
    QStringList values;
    for (const auto &request : requests)
        values << QString::fromStdString(request.value(field, std::string()));
    return values;
}
