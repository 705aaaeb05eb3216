// The reminder of the orders left waiting after their alert closed: once per interval for all of them, the
// oldest first, never for an order settled, and quiet once none is left.

#include "support/page_fixtures.h"

#include "data/user_preferences.h"
#include "portal/waiting_order_reminder.h"

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A minute of 100 ms: the interval of one "minute" passes within a test.
constexpr std::chrono::milliseconds kMinute{100};

// Order `id` waiting for validation, created `id` minutes after the others' origin.
SelvaneOrder waiting(qint64 id)
{
    SelvaneOrder order = fixtures::orderInState(id);
    order.createdAt = fixtures::at(3, 12, 0).addSecs(60 * id);
    return order;
}

} // namespace

// One script per row. Steps:
//   closed ID     the alert of order ID closed, the order still waiting
//   settled ID    the order was validated here or an answer showed it past waiting
//   reminded      the next reminder comes (waited for)
//   quiet         a few intervals pass without a reminder
//   off           the merchant turns reminders off
// The reminders are listed as "oldest/count".
class TestWaitingOrderReminder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void scripts_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("reminders");

        QTest::newRow("three left waiting: one reminder for all, the oldest")
            << QStringList{u"closed 3"_s, u"closed 1"_s, u"closed 2"_s, u"reminded"_s}
            << QStringList{u"1/3"_s};
        QTest::newRow("validated here before the interval: nothing rings, nothing is scheduled")
            << QStringList{u"closed 1"_s, u"settled 1"_s, u"closed 2"_s, u"settled 2"_s, u"quiet"_s}
            << QStringList{};
        QTest::newRow("once per interval until none is left")
            << QStringList{u"closed 1"_s, u"closed 2"_s, u"reminded"_s,  u"settled 1"_s,
                           u"reminded"_s, u"reminded"_s, u"settled 2"_s, u"quiet"_s}
            << QStringList{u"1/2"_s, u"2/1"_s, u"2/1"_s};
        QTest::newRow("turned off meanwhile: nothing rings")
            << QStringList{u"closed 1"_s, u"off"_s, u"quiet"_s} << QStringList{};
    }

    void scripts()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, reminders);

        UserPreferences preferences(m_folder.filePath(QString::fromLatin1(QTest::currentDataTag())), 1);
        preferences.setRemindsWaitingOrders(true);
        preferences.setReminderInterval(1min);
        QSet<qint64> settled;
        WaitingOrderReminder reminder(preferences, kMinute,
                                      [&settled](qint64 id) { return !settled.contains(id); });
        QSignalSpy due(&reminder, &WaitingOrderReminder::reminderDue);
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            const qsizetype before = due.count();
            if (words.first() == u"closed") {
                reminder.alertClosed(waiting(words.at(1).toLongLong()));
            } else if (words.first() == u"settled") {
                settled.insert(words.at(1).toLongLong());
                // Its alert had closed before; the next close of any alert tells the reminder.
                reminder.alertClosed(waiting(words.at(1).toLongLong()));
            } else if (words.first() == u"reminded") {
                // Back at once: the next one is an interval away.
                QVERIFY(due.wait());
                QCOMPARE(due.count(), before + 1);
            } else if (words.first() == u"off") {
                preferences.setRemindsWaitingOrders(false);
            } else {
                QCOMPARE(words.first(), u"quiet"_s);
                QTest::qWait(int(kMinute.count()) * 4);
                QCOMPARE(due.count(), before);
                QVERIFY(!reminder.isScheduled());
            }
        }
        QStringList asked;
        for (const QList<QVariant> &signal : std::as_const(due))
            asked << QString::number(signal.at(0).value<SelvaneOrder>().id) + u'/' +
                         QString::number(signal.at(1).toInt());
        QCOMPARE(asked, reminders);
    }
};

QTEST_GUILESS_MAIN(TestWaitingOrderReminder)
#include "tst_waiting_order_reminder.moc"
