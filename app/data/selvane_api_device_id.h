#pragma once

#include <QString>
#include <QStringView>

// The word for the operating system the program runs on: "windows", "linux" or "macos".
QString selvanePlatformName();

// "selvane-desktop-<platform>-<host>", where every character of the host name other than an ASCII
// letter, digit or "-" becomes one "-" (a character at a time; runs are not merged).
QString selvaneDeviceIdFor(QStringView platform, QStringView hostName);

// The identifier of this machine, computed afresh (the host name may change while the program runs).
QString selvaneDeviceId();
