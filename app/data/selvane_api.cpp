#include "data/selvane_api.h"

#include "data/selvane_account.h"
#include "data/selvane_api_device_id.h"
#include "data/selvane_api_envelope.h"
#include "data/selvane_api_exception.h"
#include "data/selvane_coercions.h"

#include <QNetworkRequest>
#include <QUrl>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The text form of a member that may carry a token: a string as sent, another value in its text form.
QString tokenText(const ordered_json &reply)
{
    return asUntrimmedString(jsonMember(reply, "token"));
}

SelvaneApiException noSession()
{
    return SelvaneApiException(u"Le serveur n’a pas retourné de session."_s);
}

} // namespace

SelvaneApi::SelvaneApi(QString baseUrl, SelvaneApiLimits limits)
    : m_baseUrl(std::move(baseUrl))
    , m_limits(limits)
{}

QCoro::Task<ordered_json> SelvaneApi::post(QString operation, ordered_json body, QString token) const
{
    QUrl url(m_baseUrl + u"/index.php"_s);
    url.setQuery(u"e="_s + QString::fromLatin1(QUrl::toPercentEncoding(operation)));

    QNetworkRequest request(url);
    request.setRawHeader("content-type", "application/json; charset=utf-8");
    request.setRawHeader("accept", "application/json");
    request.setRawHeader("user-agent", "SelvaneDesktop/1.0");
    request.setRawHeader("X-Device-ID", deviceId().toUtf8());
    if (!token.isEmpty()) {
        // Sign-in and the remembered session refuse such a token already; it never reaches a header.
        if (!isUsableBearerToken(token))
            throw noSession();
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    }

    const HttpRawReply reply =
        co_await sendSelvanePost(std::move(request), QByteArray::fromStdString(body.dump()), m_limits);
    co_return judgeSelvaneReply(reply.status, reply.body);
}

ordered_json SelvaneApi::map(const ordered_json &value)
{
    return asMap(value);
}

QString SelvaneApi::deviceId()
{
    return selvaneDeviceId();
}

QCoro::Task<SelvaneSession> SelvaneApi::login(QString phone, QString password) const
{
    const SelvaneApi api = *this; // this client may be gone before the second call

    ordered_json device = ordered_json::object();
    device["platform"] = utf8(selvanePlatformName());
    device["model"] = "Selvane Desktop";
    device["app_version"] = "1.0.0";
    ordered_json body = ordered_json::object();
    body["phone"] = utf8(phone);
    body["password"] = utf8(password);
    body["device_id"] = utf8(deviceId());
    body["device"] = std::move(device);

    ordered_json reply = co_await api.post(u"auth_password_login"_s, std::move(body));
    // A token that cannot go out as a header (a line break would add header lines of its own) is no
    // session at all, like a missing one.
    QString token = tokenText(reply);
    if (!isUsableBearerToken(token))
        throw noSession();

    const ordered_json &role = jsonMember(reply, "role");
    if (role.is_null() || asUntrimmedString(role) != u"client") {
        ordered_json switchBody = ordered_json::object();
        switchBody["role"] = "client";
        switchBody["device_id"] = utf8(deviceId());
        reply = co_await api.post(u"auth_switch_role"_s, std::move(switchBody), token);
        if (!jsonMember(reply, "token").is_null())
            token = tokenText(reply);
        // The switch may empty the token: a sign-in without a token is no sign-in.
        if (!isUsableBearerToken(token))
            throw noSession();
    }

    co_return SelvaneSession{token, SelvaneProfile::fromJson(asMap(jsonMember(reply, "profile")))};
}

QCoro::Task<SelvaneDashboard> SelvaneApi::dashboard(QString token) const
{
    co_return SelvaneDashboard::fromJson(
        co_await post(u"selvane_portal_dashboard"_s, ordered_json::object(), token));
}

QCoro::Task<SelvaneOrderPage> SelvaneApi::orders(QString token, qint64 page, qint64 pageSize, QString status,
                                                 QString query) const
{
    ordered_json body = ordered_json::object();
    body["status"] = utf8(status);
    body["query"] = utf8(query);
    body["page"] = page;
    body["size"] = pageSize;
    ordered_json reply = co_await post(u"selvane_portal_orders"_s, std::move(body), token);

    // The page asked for stands in for numbers the backend left out; a member it sent, even null, stays.
    if (!reply.contains("page"))
        reply["page"] = page;
    if (!reply.contains("page_size"))
        reply["page_size"] = pageSize;
    SelvaneOrderPage result = SelvaneOrderPage::fromJson(reply);
    // A page never holds more orders than were asked for.
    if (pageSize >= 0 && result.orders.size() > pageSize)
        result.orders.resize(pageSize);
    co_return result;
}

QCoro::Task<QList<SelvaneEstablishment>> SelvaneApi::establishments(QString token) const
{
    const ordered_json reply =
        co_await post(u"selvane_portal_establishments"_s, ordered_json::object(), token);
    QList<SelvaneEstablishment> result;
    for (const ordered_json &item : asList(jsonMember(reply, "establishments"))) {
        if (item.is_object())
            result.append(SelvaneEstablishment::fromJson(item));
    }
    co_return result;
}

QCoro::Task<SelvaneFinances> SelvaneApi::finances(QString token) const
{
    co_return SelvaneFinances::fromJson(
        co_await post(u"selvane_portal_finances"_s, ordered_json::object(), token));
}

QCoro::Task<> SelvaneApi::validateOrder(QString token, qint64 deliveryId, qint64 selvaneId,
                                        qint64 preparationMinutes) const
{
    ordered_json body = ordered_json::object();
    body["selvane_id"] = selvaneId;
    body["delivery_id"] = deliveryId;
    body["preparation_minutes"] = preparationMinutes;
    co_await post(u"client_validate_food_order"_s, std::move(body), token);
}

QCoro::Task<SelvaneProfile> SelvaneApi::updateProfile(QString token, QString name, QString email,
                                                      QString zone) const
{
    ordered_json body = ordered_json::object();
    body["name"] = utf8(name);
    body["email"] = utf8(email);
    body["zone"] = utf8(zone);
    const ordered_json reply = co_await post(u"user_update_profile"_s, std::move(body), token);
    co_return SelvaneProfile::fromJson(asMap(jsonMember(reply, "user")));
}
