#include "host_tray.h"

#include "count_badge.h"
#include "host_logging.h"

#ifdef SELVANE_HOST_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace {

// Whether Qt hands this icon's notifications to a notification server over D-Bus, which reads their
// body as markup (a "&" breaks it, a link becomes clickable): Qt does so when, as its first tray icon
// is made, a StatusNotifierWatcher with a host runs on the session bus. Elsewhere (Windows, the
// older X11 notification area) the body is shown as plain text.
bool notificationBodyIsMarkup()
{
#ifdef SELVANE_HOST_DBUS
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    return false;
#endif
}

} // namespace

HostTray::HostTray(const QIcon &icon, QObject *parent)
    : QObject(parent)
{
    m_menu.addAction(kOpenText, this, &HostTray::openRequested);
    m_menu.addAction(kOpenLogFolderText, this, &HostTray::openLogFolderRequested);
    m_menu.addSeparator();
    m_menu.addAction(kQuitText, this, &HostTray::quitRequested);

    m_plainIcon = icon;
    m_icon.setIcon(icon);
    m_icon.setToolTip(kToolTip);
    m_icon.setContextMenu(&m_menu);
    m_bodyIsMarkup = notificationBodyIsMarkup();
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT openRequested();
    });
    connect(&m_icon, &QSystemTrayIcon::messageClicked, this, &HostTray::openRequested);
}

void HostTray::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcHost) << "No notification area yet: closing the window minimises it until one appears";
    m_icon.show();
}

void HostTray::remove()
{
    m_icon.hide();
    m_icon.setContextMenu(nullptr);
}

bool HostTray::isInNotificationArea() const
{
    return m_icon.isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

QString HostTray::toolTipFor(int count, const QString &text)
{
    if (count <= 0 || text.isEmpty())
        return kToolTip;
    return kToolTip + QStringLiteral(" — ") + text;
}

void HostTray::showPendingOrderCount(int count, const QString &text)
{
    m_icon.setIcon(iconWithCountBadge(m_plainIcon, count));
    m_pendingCount = count;
    m_pendingText = text;
    updateToolTip();
}

void HostTray::showNotice(const QString &notice)
{
    m_notice = notice;
    updateToolTip();
}

void HostTray::updateToolTip()
{
    m_icon.setToolTip(m_notice.isEmpty() ? toolTipFor(m_pendingCount, m_pendingText)
                                         : kToolTip + QStringLiteral(" — ") + m_notice);
}

bool HostTray::notify(const QString &title, const QString &text, Notification kind)
{
    if (!m_icon.isVisible() || !QSystemTrayIcon::supportsMessages())
        return false;
    // No time limit: a notification server keeps it until it is dismissed, and Qt's own balloon until
    // it is clicked.
    const int shownForMs = kind == Notification::StaysUntilRead ? 0 : kPassingNotificationMs;
    m_icon.showMessage(title, m_bodyIsMarkup ? text.toHtmlEscaped() : text, m_plainIcon, shownForMs);
    return true;
}
