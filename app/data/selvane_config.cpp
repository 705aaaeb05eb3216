#include "data/selvane_config.h"

namespace {

QString configuredUrl(const char *name, const char *buildDefault)
{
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
