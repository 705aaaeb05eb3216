#pragma once

#include "data/selvane_api_transport.h"
#include "data/selvane_config.h"
#include "data/selvane_models.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

// The backend client: one POST per operation to "<baseUrl>/index.php?e=<operation>", each on a client
// of its own. Every operation fails with SelvaneApiException, whose message is shown to the user
// unchanged, or passes on an HttpTransportError for failures no French text describes. It keeps no
// state between calls: the token is an argument of each. Copies are cheap and independent.
class SelvaneApi
{
public:
    explicit SelvaneApi(QString baseUrl = selvaneApiBaseUrl(), SelvaneApiLimits limits = {});

    const QString &baseUrl() const { return m_baseUrl; }

    // The envelope's data object of a successful reply. An empty token sends no authorization.
    QCoro::Task<nlohmann::ordered_json> post(QString operation, nlohmann::ordered_json body,
                                             QString token = {}) const;

    // The value itself when it is a JSON object, else an empty object.
    static nlohmann::ordered_json map(const nlohmann::ordered_json &value);

    // "selvane-desktop-<os>-<host name>", sent with every request.
    static QString deviceId();

    // Signs in, switching the account to the "client" role when the backend gave another one.
    QCoro::Task<SelvaneSession> login(QString phone, QString password) const;
    QCoro::Task<SelvaneDashboard> dashboard(QString token) const;
    QCoro::Task<SelvaneOrderPage> orders(QString token, qint64 page, qint64 pageSize, QString status,
                                         QString query) const;
    // Only the items that are objects; anything else in the list is dropped.
    QCoro::Task<QList<SelvaneEstablishment>> establishments(QString token) const;
    QCoro::Task<SelvaneFinances> finances(QString token) const;
    QCoro::Task<> validateOrder(QString token, qint64 deliveryId, qint64 selvaneId,
                                qint64 preparationMinutes) const;
    QCoro::Task<SelvaneProfile> updateProfile(QString token, QString name, QString email, QString zone) const;

private:
    QString m_baseUrl;
    SelvaneApiLimits m_limits;
};
