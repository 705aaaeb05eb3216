#pragma once

#include "launch_at_startup.h"
#include "main/selvane_entry.h"
#include "platform/desktop_host.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

// The program's main window: it hosts the application's root, lends itself to the application as its
// desktop host and appears only once the application has drawn its first frame.
class HostWindow : public QMainWindow, public DesktopHost
{
    Q_OBJECT

public:
    using RootFactory =
        std::function<QWidget *(const QStringList &arguments, const SelvaneEntryServices &services, QWidget *parent)>;

    // programPath: what launch at startup starts; by default the running program.
    explicit HostWindow(QStringList arguments, RootFactory rootFactory = createSelvaneRoot,
                        QString programPath = {});
    ~HostWindow() override;

    // Builds the application's root and schedules the first frame. False when the application cannot
    // start; the window is then never shown.
    bool start();

    // DesktopHost
    void restoreAndActivate() override;
    bool supportsLaunchAtStartup() const override;
    bool isLaunchAtStartupEnabled() const override;
    bool setLaunchAtStartup(bool enabled) override;

Q_SIGNALS:
    void firstFrameShown();

private:
    QWidget *createRoot();
    void showAfterFirstFrame();

    QStringList m_arguments;
    RootFactory m_rootFactory;
    LaunchAtStartup m_launchAtStartup;
};
