#pragma once

#include <QString>

// The program's identity towards freedesktop.org desktops: the autostart entry writes it, and the
// packaged desktop file carries the same fields.
namespace DesktopEntry {

// Names the entry's file (<id>.desktop) and the installed icon.
inline const QString kAppId = QStringLiteral("com.quenordis.Selvane");
inline const QString kName = QStringLiteral("Selvane");
inline const QString kGenericName = QStringLiteral("Portail marchand");
inline const QString kComment = QStringLiteral("Recevez et validez les commandes Quenordis en temps réel");
inline const QString kIcon = kAppId;
// The class the main window carries, so the desktop matches the window to the entry.
inline const QString kStartupWmClass = QStringLiteral("selvane");
inline const QString kCategories = QStringLiteral("Office;");

// The Exec value that runs `program` with no argument: quoted, with the characters that are special
// inside quotes escaped, then escaped again as a string value of the file.
QString execValue(const QString &program);

// The whole file for `program`.
QString entryText(const QString &program);

} // namespace DesktopEntry
