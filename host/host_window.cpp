#include "host_window.h"

#include "host_logging.h"
#include "platform/selvane_method_channel.h"
#include "platform/window_channel_contract.h"
#include "window_channel_handler.h"

HostWindow::HostWindow(QStringList arguments, RootFactory rootFactory)
    : m_arguments(std::move(arguments))
    , m_rootFactory(std::move(rootFactory))
{
    setWindowTitle(QStringLiteral("Selvane"));
    // Logical pixels: Qt scales them to the screen. The origin is the frame's, the size the content's.
    move(10, 10);
    resize(1280, 720);
}

HostWindow::~HostWindow()
{
    // The channel goes first, so no call reaches a window whose application is being torn down.
    m_windowChannel.reset();
}

bool HostWindow::start()
{
    QWidget *root = createRoot();
    if (!root)
        return false;
    setCentralWidget(root);
    openWindowChannel();
    QMetaObject::invokeMethod(this, &HostWindow::showAfterFirstFrame, Qt::QueuedConnection);
    return true;
}

void HostWindow::restoreAndActivate()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

QWidget *HostWindow::createRoot()
{
    try {
        if (QWidget *root = m_rootFactory(m_arguments, this))
            return root;
        qCWarning(lcHost) << "The application gave no root widget";
    } catch (const std::exception &failure) {
        qCWarning(lcHost) << "The application could not start:" << failure.what();
    } catch (...) {
        qCWarning(lcHost) << "The application could not start";
    }
    return nullptr;
}

void HostWindow::openWindowChannel()
{
    m_windowChannel = std::make_unique<SelvaneMethodChannel>(WindowChannel::kName);
    m_windowChannel->setMethodCallHandler(
        [handler = WindowChannelHandler(*this)](const SelvaneMethodCall &call,
                                                const SelvaneMethodResponder &responder) {
            responder.reply(handler.handle(call));
        });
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
