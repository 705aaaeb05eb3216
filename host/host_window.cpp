#include "host_window.h"

#include "host_logging.h"

#include <QCoreApplication>

HostWindow::HostWindow(QStringList arguments, RootFactory rootFactory, QString programPath)
    : m_arguments(std::move(arguments))
    , m_rootFactory(std::move(rootFactory))
    , m_launchAtStartup(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{
    setWindowTitle(QStringLiteral("Selvane"));
    // Logical pixels: Qt scales them to the screen. The origin is the frame's, the size the content's.
    move(10, 10);
    resize(1280, 720);
}

HostWindow::~HostWindow()
{
    // The application goes while its host is still whole: its teardown may still reach the host.
    delete takeCentralWidget();
}

bool HostWindow::start()
{
    QWidget *root = createRoot();
    if (!root)
        return false;
    setCentralWidget(root);
    QMetaObject::invokeMethod(this, &HostWindow::showAfterFirstFrame, Qt::QueuedConnection);
    return true;
}

void HostWindow::restoreAndActivate()
{
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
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

QWidget *HostWindow::createRoot()
{
    try {
        if (QWidget *root = m_rootFactory(m_arguments, SelvaneEntryServices{this}, this))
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
    if (!isVisible()) {
        grab();
        showNormal();
    }
    qCDebug(lcHost) << "First frame shown";
    Q_EMIT firstFrameShown();
}
