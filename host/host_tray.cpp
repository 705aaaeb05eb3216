#include "host_tray.h"

#include "host_logging.h"

HostTray::HostTray(const QIcon &icon, QObject *parent)
    : QObject(parent)
{
    m_menu.addAction(kOpenText, this, &HostTray::openRequested);
    m_menu.addSeparator();
    m_menu.addAction(kQuitText, this, &HostTray::quitRequested);

    m_icon.setIcon(icon);
    m_icon.setToolTip(kToolTip);
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT openRequested();
    });
}

void HostTray::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcHost) << "No notification area yet: closing the window will still hide it";
    m_icon.show();
}

void HostTray::remove()
{
    m_icon.hide();
    m_icon.setContextMenu(nullptr);
}
