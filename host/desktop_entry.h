#pragma once

#include "selvane_identity.h"

#include <QHash>
#include <QString>

// The program's identity towards freedesktop.org desktops: the autostart entry carries the same fields as
// the installed desktop entry, both from cmake/selvane_identity.cmake.
namespace DesktopEntry {

// Names the entry's file (<id>.desktop) and the installed icon.
inline const QString kAppId = QStringLiteral(SELVANE_APP_ID);
inline const QString kName = QStringLiteral(SELVANE_DESKTOP_NAME);
inline const QString kGenericName = QStringLiteral(SELVANE_DESKTOP_GENERIC_NAME);
inline const QString kComment = QStringLiteral(SELVANE_DESKTOP_COMMENT);
inline const QString kIcon = QStringLiteral(SELVANE_DESKTOP_ICON);
// The class the main window carries, so the desktop matches the window to the entry.
inline const QString kStartupWmClass = QStringLiteral(SELVANE_DESKTOP_WM_CLASS);
inline const QString kCategories = QStringLiteral(SELVANE_DESKTOP_CATEGORIES);

// The Exec value that runs `program` with no argument: quoted, with the characters that are special
// inside quotes escaped, then escaped again as a string value of the file.
QString execValue(const QString &program);

// The whole file for `program`.
QString entryText(const QString &program);

// The keys of the [Desktop Entry] group of `text`, with their values as written.
QHash<QString, QString> mainGroup(const QString &text);

// The program an Exec value starts: its first argument with the file's escapes, the quoting and the
// doubled % undone; empty when there is none. The inverse of execValue.
QString programOfExec(const QString &value);

} // namespace DesktopEntry
