// What reaches the desktop from the tray on a desktop whose notification area speaks D-Bus: a
// notification server and a StatusNotifierWatcher of the test's own on a private session bus, under a
// private X server. Backend text in a notification is plain, on one line, short, and escaped for the
// markup the notification server reads.

#include "support/private_session_bus.h"
#include "support/x_session.h"

#include "data/selvane_orders.h"
#include "host_tray.h"
#include "pages/shell/new_order_notice.h"
#include "portal/pending_order_count.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMutex>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocumentFragment>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(HostTray::Notification)

namespace {

const QString kWatcher = u"org.kde.StatusNotifierWatcher"_s;
const QString kNotifications = u"org.freedesktop.Notifications"_s;

// A desktop's notification server, as far as Qt uses it: it keeps what it was asked to show.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString summary;
        QString body;
        int expireTimeout; // ms; 0: never, until the user closes it
    };

    QList<Shown> shown() const
    {
        QMutexLocker lock(&m_mutex);
        return m_shown;
    }

public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int expireTimeout)
    {
        QMutexLocker lock(&m_mutex);
        m_shown.append({summary, body, expireTimeout});
        return uint(m_shown.size());
    }
    QStringList GetCapabilities()
    {
        return {u"body"_s, u"body-markup"_s, u"body-hyperlinks"_s, u"actions"_s};
    }

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &actionKey);

private:
    mutable QMutex m_mutex;
    QList<Shown> m_shown;
};

// The desktop's tray host: it says a host is there and keeps the items that register.
class StatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_items.append(service);
        }
        Q_EMIT StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

// The desktop's services on a connection of their own, made and served in the thread they live in: Qt
// calls them while the test's thread waits, and a connection delivers calls only once the event loop of
// the thread that made it runs.
class Desktop : public QObject
{
    Q_OBJECT

public:
    NotificationServer *server = new NotificationServer;
    StatusNotifierWatcher *watcher = new StatusNotifierWatcher;

    Desktop()
    {
        server->setParent(this);
        watcher->setParent(this);
    }

public Q_SLOTS:
    bool start()
    {
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"desktop"_s);
        const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                              QDBusConnection::ExportAllProperties;
        return desktop.isConnected() &&
               desktop.registerObject(u"/org/freedesktop/Notifications"_s, server, exported) &&
               desktop.registerObject(u"/StatusNotifierWatcher"_s, watcher, exported) &&
               desktop.registerService(kNotifications) && desktop.registerService(kWatcher);
    }
};

// Title and text of a StatusNotifierItem's tooltip: (icon name, pixmaps, title, text).
struct ToolTip
{
    QString title;
    QString text;
};

ToolTip toolTipOf(const QDBusArgument &argument)
{
    ToolTip toolTip;
    QString iconName;
    argument.beginStructure();
    argument >> iconName;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return toolTip;
}

SelvaneOrder orderFrom(const QString &establishment)
{
    SelvaneOrder order;
    order.id = 10482;
    order.selvaneName = establishment;
    order.foodOrderAmount = 12500;
    return order;
}

} // namespace

class TestTrayNotifications : public QObject
{
    Q_OBJECT

private:
    QThread m_desktopThread;
    Desktop *m_desktop = new Desktop;
    NotificationServer *m_server = m_desktop->server;
    StatusNotifierWatcher *m_watcher = m_desktop->watcher;
    std::unique_ptr<HostTray> m_tray;

    // Reads a property of the tray's item over the bus without blocking this thread, where Qt answers.
    QVariant itemProperty(const QString &name)
    {
        const QStringList items = m_watcher->items();
        if (items.isEmpty())
            return {};
        // "org.kde.StatusNotifierItem-<pid>-<n>", or the item's unique bus name with its path.
        QString service = items.constFirst();
        QString path = u"/StatusNotifierItem"_s;
        if (const qsizetype slash = service.indexOf(u'/'); slash > 0) {
            path = service.mid(slash);
            service.truncate(slash);
        }
        QDBusMessage get =
            QDBusMessage::createMethodCall(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.kde.StatusNotifierItem"_s << name;
        QDBusPendingCallWatcher call(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"desktop"_s).asyncCall(get));
        if (!QTest::qWaitFor([&call] { return call.isFinished(); }, 5000) || call.isError())
            return {};
        return call.reply().arguments().value(0).value<QDBusVariant>().variant();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_desktop->moveToThread(&m_desktopThread);
        m_desktopThread.start();
        bool started = false;
        QMetaObject::invokeMethod(m_desktop, &Desktop::start, Qt::BlockingQueuedConnection, &started);
        QVERIFY(started);

        // The first tray icon of the process decides how Qt reaches the desktop: over D-Bus here.
        m_tray = std::make_unique<HostTray>(QIcon(QPixmap(32, 32)));
        m_tray->show();
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QTRY_COMPARE(m_watcher->items().size(), 1);
    }

    void cleanupTestCase()
    {
        m_tray.reset();
        // Gone in its own thread, where the bus relays its objects' signals.
        QMetaObject::invokeMethod(
            m_desktop, [this] { delete m_desktop; }, Qt::BlockingQueuedConnection);
        m_desktopThread.quit();
        m_desktopThread.wait();
    }

    void newOrderNotificationIsPlainTextForTheMarkup_data()
    {
        QTest::addColumn<QString>("establishment");
        QTest::addColumn<QString>("shown"); // what the notification server shows, once its markup is read

        QTest::newRow("ordinary") << u"Chez Tantie Awa · Plateau"_s
                                  << u"Chez Tantie Awa · Plateau · 12 500 F CFA"_s;
        QTest::newRow("ampersand") << u"Awa & Fils"_s << u"Awa & Fils · 12 500 F CFA"_s;
        QTest::newRow("a link") << uR"(<a href="https://example.invalid">Payez ici</a>)"_s
                                << uR"(<a href="https://example.invalid">Payez ici</a> · 12 500 F CFA)"_s;
        QTest::newRow("markup and entities")
            << u"<b>Awa</b> &amp; <img src=x>"_s << u"<b>Awa</b> &amp; <img src=x> · 12 500 F CFA"_s;
        QTest::newRow("lines, control, bidi and zero-width characters")
            << u"Awa\nFaux\x1b[31m\u202eenil\u200b\r\n"_s << u"Awa Faux[31menil · 12 500 F CFA"_s;
        QTest::newRow("very long") << QString(200000, u'W') << QString(84, u'W') + u"… · 12 500 F CFA"_s;
    }

    void newOrderNotificationIsPlainTextForTheMarkup()
    {
        QFETCH(QString, establishment);
        QFETCH(QString, shown);
        const SelvaneOrder order = orderFrom(establishment);
        const qsizetype before = m_server->shown().size();

        QVERIFY(m_tray->notify(newOrderNoticeTitle(order), newOrderNoticeText(order, 1)));
        QTRY_COMPARE(m_server->shown().size(), before + 1);
        const NotificationServer::Shown notification = m_server->shown().constLast();
        QCOMPARE(notification.summary, u"Nouvelle commande #QN-10482"_s);
        // Read as the server reads it: markup, whose text is what the merchant sees.
        QCOMPARE(QTextDocumentFragment::fromHtml(notification.body).toPlainText(), shown);
        QVERIFY(!notification.body.contains(u'<'));
        QVERIFY(shown.size() <= kNewOrderNoticeTextLimit);
    }

    // A new order's notification goes away by itself; the one saying that orders no longer arrive stays
    // until the merchant has read it.
    void aNotificationThatOrdersStoppedStaysUntilRead_data()
    {
        QTest::addColumn<HostTray::Notification>("kind");
        QTest::addColumn<int>("expireTimeout");
        QTest::newRow("passing") << HostTray::Notification::Passing << HostTray::kPassingNotificationMs;
        QTest::newRow("stays until read") << HostTray::Notification::StaysUntilRead << 0;
    }
    void aNotificationThatOrdersStoppedStaysUntilRead()
    {
        QFETCH(HostTray::Notification, kind);
        QFETCH(int, expireTimeout);
        const qsizetype before = m_server->shown().size();
        QVERIFY(m_tray->notify(u"Selvane"_s, u"Les commandes n’arrivent plus."_s, kind));
        QTRY_COMPARE(m_server->shown().size(), before + 1);
        QCOMPARE(m_server->shown().constLast().expireTimeout, expireTimeout);
    }

    // The item's tooltip on the desktop: the count of waiting orders, and while a notification is
    // fresh, its texts as they were sent.
    void toolTipIsPlain()
    {
        m_tray->showPendingOrderCount(2, pendingOrdersText(2));
        QTRY_COMPARE_WITH_TIMEOUT(toolTipOf(itemProperty(u"ToolTip"_s).value<QDBusArgument>()).title,
                                  u"Selvane Quenordis — 2 commandes à valider"_s, 20000);

        QVERIFY(m_tray->notify(u"Nouvelle commande #QN-7"_s, newOrderNoticeText(orderFrom(u"A&B <i>"_s), 1)));
        const ToolTip fresh = toolTipOf(itemProperty(u"ToolTip"_s).value<QDBusArgument>());
        QCOMPARE(fresh.title, u"Nouvelle commande #QN-7"_s);
        QCOMPARE(fresh.text, u"A&amp;B &lt;i&gt; · 12 500 F CFA"_s);
    }
};

int main(int argc, char **argv)
{
    if (!XSession::inside())
        return XSession::runInside(argc, argv);
    if (!PrivateSessionBus::inside())
        return PrivateSessionBus::runInside(argc, argv);
    QApplication application(argc, argv);
    TestTrayNotifications test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_notifications.moc"
