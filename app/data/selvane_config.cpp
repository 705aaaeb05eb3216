/*
 * Picks the backend and realtime addresses from the environment or the build, and offers two
 * independent helpers that judge a URL by its scheme and host and strip it for display.
 */
#include "data/selvane_config.h"

#include <QHostAddress>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString configuredUrl(const char *name, const char *buildDefault)
{
    // Only the variable's presence is tested, so one set to an empty text still replaces the build
    // default.
    QString url =
        qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf8(buildDefault);
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

QString selvaneApiBaseUrl()
{
    return configuredUrl("SELVANE_API_BASE_URL", SELVANE_DEFAULT_API_BASE_URL);
}

QString selvaneRealtimeUrl()
{
    return configuredUrl("SELVANE_REALTIME_URL", SELVANE_DEFAULT_REALTIME_URL);
}

bool isSafeServerUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == u"https"_s || scheme == u"wss"_s)
        return true;
    if (scheme != u"http"_s && scheme != u"ws"_s)
        return false;
    const QString host = parsed.host().toLower();
    // QHostAddress looks no name up: text that is not an IP address gives a null address, which is
    // not loopback.
    return host == u"localhost"_s || QHostAddress(host).isLoopback();
}

QString displayableServerUrl(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return u"(adresse illisible)"_s;
    return parsed.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
