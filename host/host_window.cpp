#include "host_window.h"

#include "host_logging.h"
#include "host_tray.h"
#include "program_icon.h"
#include "window_in_front.h"
#include "window_place_memory.h"

#include "data/log_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

HostWindow::HostWindow(QStringList arguments, RootFactory rootFactory, QString programPath)
    : m_arguments(std::move(arguments))
    , m_rootFactory(std::move(rootFactory))
    , m_launchAtStartup(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{
    setWindowTitle(QStringLiteral("Selvane"));
    setWindowIcon(programIcon());
    m_place = new WindowPlaceMemory(this);
    connect(&m_resumeWatch, &ResumeWatch::resumed, &m_machineEvents, &MachineEvents::resumed);
    connect(&m_networkWatch, &NetworkWatch::changed, &m_machineEvents, &MachineEvents::networkChanged);
    connect(&m_keepAwake, &KeepAwake::stateChanged, &m_machineEvents, &MachineEvents::keepAwakeChanged);
    m_machineEvents.setOnBattery(m_powerSource.isOnBattery());
    connect(&m_powerSource, &PowerSourceWatch::changed, &m_machineEvents, &MachineEvents::setOnBattery);
}

HostWindow::~HostWindow()
{
    // The application goes while its host is still whole: its teardown may still reach the host.
    delete takeCentralWidget();
}

void HostWindow::rememberPlaceIn(const QString &path)
{
    m_place->setPath(path);
}

bool HostWindow::start()
{
    // Placed first: the application is built at the size it shows at.
    m_showMaximized = m_place->placeWindow();
    QWidget *root = createRoot();
    if (!root)
        return false;
    setCentralWidget(root);
    m_tray = new HostTray(windowIcon(), this);
    m_tray->showPendingOrderCount(m_pendingOrderCount, m_pendingOrderText);
    connect(m_tray, &HostTray::openRequested, this, &HostWindow::restoreAndActivate);
    connect(m_tray, &HostTray::openLogFolderRequested, this, &HostWindow::openLogFolder);
    connect(m_tray, &HostTray::quitRequested, this, [this] { quit(); });
    m_tray->show();
    QMetaObject::invokeMethod(this, &HostWindow::showAfterFirstFrame, Qt::QueuedConnection);
    return true;
}

QCoro::Task<> HostWindow::quit()
{
    if (m_quitting)
        co_return;
    m_quitting = true;
    qCDebug(lcHost) << "Quitting";
    if (m_tray)
        m_tray->remove();
    hide();
    const QPointer<HostWindow> self(this);
    co_await releaseSelvaneRoot(takeCentralWidget());
    if (!self)
        co_return;
    // The application let it go as it ended; nothing may keep the computer awake once the program is gone.
    self->m_keepAwake.release();
    Q_EMIT self->quitFinished();
}

void HostWindow::restoreAndActivate()
{
    if (m_quitting)
        return;
    qCDebug(lcHost) << "Bringing the window forward";
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void HostWindow::showPendingOrderCount(int count, const QString &text, const QString &oldestWaiting)
{
    m_pendingOrderCount = std::max(0, count);
    m_pendingOrderText = oldestWaiting.isEmpty() ? text : text + QStringLiteral(", ") + oldestWaiting;
    // Seen in the taskbar and the window switcher even when the window is behind others.
    QString title = QStringLiteral("Selvane");
    if (m_pendingOrderCount > 0)
        title = QStringLiteral("(%1) Selvane").arg(m_pendingOrderCount);
    if (m_pendingOrderCount > 0 && !oldestWaiting.isEmpty())
        title += QStringLiteral(" — ") + oldestWaiting;
    setWindowTitle(title);
    if (m_tray)
        m_tray->showPendingOrderCount(m_pendingOrderCount, m_pendingOrderText);
}

void HostWindow::openLogFolder()
{
    const QString folder = LogFile::defaultFolder();
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcHost) << "The log folder could not be opened:" << folder;
}

void HostWindow::notifyNewOrder(const QString &title, const QString &text)
{
    if (m_quitting)
        return;
    if (m_tray)
        m_tray->notify(title, text);
    // Where the desktop refuses to raise the window, its taskbar entry at least asks for attention.
    QApplication::alert(this);
}

void HostWindow::holdInFront(bool hold)
{
    if (!m_quitting)
        keepWindowInFront(this, hold);
}

void HostWindow::showOrdersStopped(const QString &text)
{
    if (m_quitting || !m_tray)
        return;
    m_tray->showNotice(text);
    if (!text.isEmpty())
        m_tray->notify(QStringLiteral("Selvane"), text, HostTray::Notification::StaysUntilRead);
}

void HostWindow::setKeepAwake(bool keep)
{
    if (keep && !m_quitting)
        m_keepAwake.hold();
    else
        m_keepAwake.release();
}

bool HostWindow::supportsLaunchAtStartup() const
{
    return m_launchAtStartup.isSupported();
}

bool HostWindow::isLaunchAtStartupEnabled() const
{
    return m_launchAtStartup.isEnabled();
}

bool HostWindow::setLaunchAtStartup(bool enabled)
{
    return m_launchAtStartup.setEnabled(enabled);
}

// The title bar's close and Alt+F4 hide the window: the program goes on ringing for new orders. Without
// a notification area nothing would bring a hidden window back, so it goes to the taskbar instead, and the
// merchant is told once why it did not close.
void HostWindow::closeEvent(QCloseEvent *event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_tray && m_tray->isInNotificationArea()) {
        hide();
        return;
    }
    showMinimized();
    if (!m_toldStillRunning) {
        m_toldStillRunning = true;
        showSelvaneMessage(centralWidget(), kStillRunningMessage);
    }
}

QWidget *HostWindow::createRoot()
{
    try {
        if (QWidget *root = m_rootFactory(m_arguments, SelvaneEntryServices{this, m_hostNotice}, this))
            return root;
        qCWarning(lcHost) << "The application gave no root widget";
    } catch (const std::exception &failure) {
        qCWarning(lcHost) << "The application could not start:" << failure.what();
    } catch (...) {
        qCWarning(lcHost) << "The application could not start";
    }
    return nullptr;
}

// A hidden widget receives no paint events, so its first frame cannot be watched on screen. Instead the
// whole window is rendered once offscreen: that polishes, lays out and paints every part exactly as the
// first visible frame will, so the window never appears blank or half laid out. It runs from the event
// loop, after the work the root queued while it was built.
void HostWindow::showAfterFirstFrame()
{
    if (m_quitting)
        return;
    if (m_startHidden && m_tray && m_tray->isInNotificationArea()) {
        // The native window exists all the same: the system's broadcasts (wakes, power, devices) reach
        // top-level windows only.
        winId();
        qCDebug(lcHost) << "Started hidden in the tray";
        return;
    }
    if (!isVisible()) {
        grab();
        if (m_startHidden)
            showMinimized();
        else if (m_showMaximized)
            showMaximized();
        else
            showNormal();
    }
    // The system may refuse the native window (Qt says why in the log): then nothing reached the screen.
    if (!windowHandle() || !windowHandle()->handle()) {
        qCWarning(lcHost) << "The system did not create the window: no frame was shown";
        return;
    }
    qCDebug(lcHost) << "First frame shown";
    Q_EMIT firstFrameShown();
}
