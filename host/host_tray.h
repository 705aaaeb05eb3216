#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

// The program's icon in the desktop's notification area: a click or a double click brings the window
// back, its menu opens the window or quits. The icon stays while the program runs, whatever the window's
// state; where the desktop offers no notification area, nothing shows.
class HostTray : public QObject
{
    Q_OBJECT

public:
    static inline const QString kToolTip = QStringLiteral("Selvane Quenordis");
    static inline const QString kOpenText = QStringLiteral("Ouvrir Selvane");
    static inline const QString kQuitText = QStringLiteral("Quitter");

    explicit HostTray(const QIcon &icon, QObject *parent = nullptr);

    // Puts the icon in the notification area (or waits there for one to appear).
    void show();
    // Takes the icon away; nothing shows it again.
    void remove();

    QSystemTrayIcon &icon() { return m_icon; }
    QMenu &menu() { return m_menu; }

Q_SIGNALS:
    // A click or double click on the icon, or "Ouvrir Selvane".
    void openRequested();
    // "Quitter".
    void quitRequested();

private:
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};
