#pragma once

#include <QString>

// The wire names shared by both ends of the window channel. The identifier that begins the channel name
// is the organisation's, the same one the host carries as its company identifier.
namespace WindowChannel {

inline const QString kOrganisationId = QStringLiteral("com.quenordis");
inline const QString kName = kOrganisationId + QStringLiteral(".selvane/window");

inline const QString kShowWindow = QStringLiteral("showWindow");
inline const QString kGetLaunchAtStartup = QStringLiteral("getLaunchAtStartup");
inline const QString kSetLaunchAtStartup = QStringLiteral("setLaunchAtStartup");

inline const QString kSupportedKey = QStringLiteral("supported");
inline const QString kEnabledKey = QStringLiteral("enabled");

inline const QString kInvalidArgumentCode = QStringLiteral("INVALID_ARGUMENT");
inline const QString kInvalidArgumentMessage = QStringLiteral("État de démarrage invalide.");
inline const QString kStartupUpdateFailedCode = QStringLiteral("STARTUP_UPDATE_FAILED");
inline const QString kStartupUpdateFailedMessage =
    QStringLiteral("Le réglage de démarrage n’a pas pu être modifié.");

} // namespace WindowChannel
