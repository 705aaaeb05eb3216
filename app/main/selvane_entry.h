#pragma once

#include <QStringList>

#include <QCoroTask>

class DesktopHost;
class QString;
class QWidget;

// What the host program lends the application for the whole run.
struct SelvaneEntryServices
{
    // None: no host. Not owned: the host outlives the root.
    DesktopHost *desktopHost = nullptr;
    // A word of the host's for the merchant, shown at start as a bottom message; empty: none.
    QString hostNotice;
};

// The application's entry: builds the root widget that the host embeds in its main window.
QWidget *createSelvaneRoot(const QStringList &arguments, const SelvaneEntryServices &services,
                           QWidget *parent);

// Shows `text` for a while as a bottom message over whatever screen a root built by createSelvaneRoot
// shows; any other widget ignores it.
void showSelvaneMessage(QWidget *root, const QString &text);

// The application's end: takes down a root built by createSelvaneRoot in order (its screen, the realtime
// connection, the alert), deletes it and completes once everything has let go. Any other widget is
// simply deleted.
QCoro::Task<> releaseSelvaneRoot(QWidget *root);
