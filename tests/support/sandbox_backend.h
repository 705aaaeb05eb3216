#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The development backend of tools/sandbox, run by node on a free port of 127.0.0.1 for the lifetime
// of the object: the backend endpoint, its realtime server and its control endpoints, all on one URL.
// Control calls are synchronous (they run the event loop while they wait), so the application under
// test keeps running meanwhile.
class SandboxBackend : public QObject
{
    Q_OBJECT

public:
    // The sandbox's owner account: client role, three establishments, sees the finances.
    static inline const QString kOwnerPhone = QStringLiteral("+221 77 100 00 01");
    static inline const QString kOwnerPassword = QStringLiteral("thieboudienne");

    explicit SandboxBackend(QObject *parent = nullptr);
    ~SandboxBackend() override;

    // Starts the sandbox with `pending` orders waiting for validation; waits until it listens. False
    // (see errorString()) when it could not start.
    bool start(int pending = 0);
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

private:
    nlohmann::json control(const QByteArray &verb, const QString &path, const QByteArray &body = {});

    QProcess m_process;
    QString m_url;
    QString m_error;
};
