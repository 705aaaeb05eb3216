#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

// The program's icon in the desktop's notification area: a click or a double click brings the window
// back, its menu opens the window, opens the folder of the program's log (for support) or quits. While orders wait for validation it carries their count. The icon
// stays while the program runs, whatever the window's state; where the desktop offers no notification area,
// nothing shows.
class HostTray : public QObject
{
    Q_OBJECT

public:
    static inline const QString kToolTip = QStringLiteral("Selvane Quenordis");
    static inline const QString kOpenText = QStringLiteral("Ouvrir Selvane");
    static inline const QString kOpenLogFolderText = QStringLiteral("Ouvrir le dossier des journaux");
    static inline const QString kQuitText = QStringLiteral("Quitter");

    explicit HostTray(const QIcon &icon, QObject *parent = nullptr);

    // Puts the icon in the notification area (or waits there for one to appear).
    void show();
    // Takes the icon away; nothing shows it again.
    void remove();
    // Whether the icon is in a notification area now, so that a hidden window can be found again. The
    // desktop may offer one only later (a panel started after the program).
    bool isInNotificationArea() const;

    // The orders waiting for validation: a badge on the icon and `text` (how the count reads) in the
    // tooltip; 0 gives back the plain icon and tooltip.
    void showPendingOrderCount(int count, const QString &text);
    // `notice` (new orders no longer arrive) in the tooltip, before anything else; empty takes it away.
    void showNotice(const QString &notice);
    enum class Notification {
        Passing,        // goes away by itself after kPassingNotificationMs
        StaysUntilRead, // stays until the merchant clicks or dismisses it
    };
    static constexpr int kPassingNotificationMs = 10000;
    // A desktop notification next to the icon; clicking it asks to open the window. False where the
    // desktop shows none (no notification area). Both texts are plain, on one line; the text is escaped
    // where the desktop reads it as markup.
    bool notify(const QString &title, const QString &text, Notification kind = Notification::Passing);

    // "Selvane Quenordis — 2 commandes à valider"; the plain tooltip for 0.
    static QString toolTipFor(int count, const QString &text);

    QSystemTrayIcon &icon() { return m_icon; }
    QMenu &menu() { return m_menu; }

Q_SIGNALS:
    // A click or double click on the icon, or "Ouvrir Selvane".
    void openRequested();
    // "Ouvrir le dossier des journaux".
    void openLogFolderRequested();
    // "Quitter".
    void quitRequested();

private:
    void updateToolTip();

    QMenu m_menu;
    QSystemTrayIcon m_icon;
    QIcon m_plainIcon;
    bool m_bodyIsMarkup = false;
    int m_pendingCount = 0;
    QString m_pendingText;
    QString m_notice;
};
