/*
 * Builds the device identifier from a platform word fixed at compile time and the current host
 * name, keeping the text assembly apart from both lookups.
 */
#include "data/selvane_api_device_id.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

QString selvanePlatformName()
{
#if defined(Q_OS_WIN)
    return u"windows"_s;
#elif defined(Q_OS_MACOS)
    return u"macos"_s;
#else
    return u"linux"_s;
#endif
}

QString selvaneDeviceIdFor(QStringView platform, QStringView hostName)
{
    QString host;
    host.reserve(hostName.size());
    // Goes by UTF-16 unit, so a character outside the BMP gives two hyphens; "my_pc.lan" gives
    // "my-pc-lan".
    for (const QChar c : hostName) {
        const char16_t u = c.unicode();
        const bool kept =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-';
        host.append(kept ? c : QChar(u'-'));
    }
    return u"selvane-desktop-"_s + platform + u'-' + host;
}

QString selvaneDeviceId()
{
    return selvaneDeviceIdFor(selvanePlatformName(), QSysInfo::machineHostName());
}
