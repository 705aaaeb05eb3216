#pragma once

#include "keep_awake.h"
#include "launch_at_startup.h"
#include "main/selvane_entry.h"
#include "network_watch.h"
#include "platform/desktop_host.h"
#include "power_source_watch.h"
#include "resume_watch.h"

#include <QMainWindow>
#include <QStringList>

#include <QCoroTask>

#include <functional>

class HostTray;
class WindowPlaceMemory;

// The program's main window: it hosts the application's root, lends itself to the application as its
// desktop host and appears only once the application has drawn its first frame. Closing it only hides
// it; the tray icon brings it back, and the tray menu's "Quitter" is the one way to end the program.
// Where the desktop has no notification area, closing minimises it instead. It passes on to the
// application what the machine says (wakes from sleep, network changes, the power source) and keeps the
// computer awake when asked. It opens where it fits on the screens there are (WindowPlacement), where the
// merchant left it when that is remembered.
class HostWindow : public QMainWindow, public DesktopHost
{
    Q_OBJECT

public:
    // Said once, when a close minimises the window for want of a notification area.
    static inline const QString kStillRunningMessage = QStringLiteral(
        "Selvane reste ouvert dans la barre des tâches pour sonner à chaque nouvelle commande.");

    using RootFactory = std::function<QWidget *(const QStringList &arguments, const SelvaneEntryServices &services,
                                                QWidget *parent)>;

    // programPath: what launch at startup starts; by default the running program.
    explicit HostWindow(QStringList arguments, RootFactory rootFactory = createSelvaneRoot,
                        QString programPath = {});
    ~HostWindow() override;

    // Builds the application's root, adds the tray icon and schedules the first frame. False when the
    // application cannot start; the window is then never shown.
    bool start();

    // Removes the tray icon, hides the window and releases the application in order; emits quitFinished
    // once it has let go. Runs once.
    QCoro::Task<> quit();
    bool isQuitting() const { return m_quitting; }

    // Null before start.
    HostTray *tray() const { return m_tray; }

    // What the application shows the merchant at start (see SelvaneEntryServices); call before start().
    void setHostNotice(const QString &notice) { m_hostNotice = notice; }
    // The first frame leaves the window hidden in the tray (minimised where there is no tray); call before
    // start().
    void setStartHidden(bool hidden) { m_startHidden = hidden; }
    // The file in which the window's size, place and maximised state are kept from one run to the next
    // (by default nothing is kept); call before start().
    void rememberPlaceIn(const QString &path);

    // DesktopHost
    void restoreAndActivate() override;
    void showPendingOrderCount(int count, const QString &text, const QString &oldestWaiting) override;
    void notifyNewOrder(const QString &title, const QString &text) override;
    void holdInFront(bool hold) override;
    bool supportsLaunchAtStartup() const override;
    bool isLaunchAtStartupEnabled() const override;
    bool setLaunchAtStartup(bool enabled) override;
    void showOrdersStopped(const QString &text) override;
    MachineEvents &machineEvents() override { return m_machineEvents; }
    void setKeepAwake(bool keep) override;
    SelvaneKeepAwakeState keepAwakeState() const override { return m_keepAwake.state(); }

Q_SIGNALS:
    void firstFrameShown();
    void quitFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createRoot();
    // The folder of the program's log, in the desktop's file manager.
    void openLogFolder();
    void showAfterFirstFrame();

    QStringList m_arguments;
    RootFactory m_rootFactory;
    QString m_hostNotice;
    LaunchAtStartup m_launchAtStartup;
    MachineEvents m_machineEvents;
    KeepAwake m_keepAwake;
    ResumeWatch m_resumeWatch;
    PowerSourceWatch m_powerSource;
    NetworkWatch m_networkWatch;
    HostTray *m_tray = nullptr;
    WindowPlaceMemory *m_place;
    bool m_showMaximized = false;
    int m_pendingOrderCount = 0;
    QString m_pendingOrderText;
    bool m_startHidden = false;
    bool m_quitting = false;
    bool m_toldStillRunning = false;
};
