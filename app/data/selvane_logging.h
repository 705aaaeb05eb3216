#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSession) // "selvane.session": session lifecycle
Q_DECLARE_LOGGING_CATEGORY(lcSocket)  // "selvane.socket": realtime connection
Q_DECLARE_LOGGING_CATEGORY(lcAudio)   // "selvane.audio": ringtone
