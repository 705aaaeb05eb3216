// The merchant's preferences: kept per account in their file, bounded when the file was edited by hand,
// and the "Préférences" card that sets them.

#include "data/ringtones.h"
#include "data/user_preferences.h"
#include "pages/profile/preferences_card.h"
#include "theme/app_theme.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The tests share one INI file in a temporary folder. It is removed after each test function and
// after each data row, so every run starts from defaults, and a test that needs stored values
// writes them first.
class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString path() const { return m_folder.filePath(u"preferences.ini"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        AppTheme::apply(*qApp);
    }

    void cleanup() { QFile::remove(path()); }

    // Defaults until changed; each account has its own, and they outlive the object that wrote them.
    void keptPerAccount()
    {
        {
            // The inner block ends this object before the file is opened again, so the values read
            // further down come from storage and not from its memory.
            UserPreferences awa(path(), 3109);
            QCOMPARE(awa.remindsWaitingOrders(), true);
            QCOMPARE(awa.reminderInterval(), 3min);
            QCOMPARE(awa.printsTicketAtValidation(), false);
            QCOMPARE(awa.ticketPrinter(), QString());
            QCOMPARE(awa.ringtoneId(), ringtones().front().id);
            QCOMPARE(awa.ringtoneVolume(), 100);

            QSignalSpy changes(&awa, &UserPreferences::changed);
            // Each of the six setters gets a value that differs from the default checked above, so
            // each one must emit exactly one change: six in total.
            awa.setRemindsWaitingOrders(false);
            awa.setReminderInterval(10min);
            awa.setPrintsTicketAtValidation(true);
            awa.setTicketPrinter(u"Cuisine"_s);
            awa.setRingtoneId(u"low-bell"_s);
            awa.setRingtoneVolume(60);
            QCOMPARE(changes.size(), 6);
            // The same value again is no change.
            awa.setRingtoneVolume(60);
            QCOMPARE(changes.size(), 6);
        }
        const UserPreferences again(path(), 3109);
        QCOMPARE(again.remindsWaitingOrders(), false);
        QCOMPARE(again.reminderInterval(), 10min);
        QCOMPARE(again.printsTicketAtValidation(), true);
        QCOMPARE(again.ticketPrinter(), u"Cuisine"_s);
        QCOMPARE(again.ringtoneId(), u"low-bell"_s);
        QCOMPARE(again.ringtoneVolume(), 60);

        // Same file, different account number: what account 3109 has stored must not show through.
        const UserPreferences other(path(), 42);
        QCOMPARE(other.remindsWaitingOrders(), true);
        QCOMPARE(other.ringtoneId(), ringtones().front().id);
    }

    // A file edited by hand (or by an older version) cannot make an order ring every second, silence the
    // ringtone or name a sound that is not there.
    void handEditedValuesAreBounded_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");

        // An interval has to be one of those offered. 0, 7 and the text "vite" all read as 3, the
        // default, while 10 is offered and comes back unchanged.
        QTest::newRow("interval 0") << u"reminder/minutes"_s << QVariant(0) << QVariant(3);
        QTest::newRow("interval not offered") << u"reminder/minutes"_s << QVariant(7) << QVariant(3);
        QTest::newRow("interval not a number") << u"reminder/minutes"_s << QVariant(u"vite"_s) << QVariant(3);
        QTest::newRow("interval offered") << u"reminder/minutes"_s << QVariant(10) << QVariant(10);
        // The volume is moved to the nearest bound instead of falling back to its default: 0 reads
        // as 20 and 250 as 100.
        QTest::newRow("volume too low") << u"ringtone/volume"_s << QVariant(0) << QVariant(20);
        QTest::newRow("volume too high") << u"ringtone/volume"_s << QVariant(250) << QVariant(100);
        QTest::newRow("ringtone gone") << u"ringtone/id"_s << QVariant(u"klaxon"_s) << QVariant(u"chime"_s);
    }

    void handEditedValuesAreBounded()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        {
            // The block matters: QSettings writes its values out when destroyed, so the file is
            // complete before the preferences read it. The key becomes, for example,
            // "account-7/reminder/minutes", which matches the account number 7 opened below.
            QSettings file(path(), QSettings::IniFormat);
            file.setValue(u"account-7/"_s + key, stored);
        }
        const UserPreferences preferences(path(), 7);
        // The key picks the getter to compare with. The interval is a duration in minutes, so its
        // count is turned into an int like the one in the table.
        const QVariant value = key.startsWith(u"reminder"_s) ? QVariant(int(preferences.reminderInterval().count()))
                               : key == u"ringtone/volume"_s ? QVariant(preferences.ringtoneVolume())
                                                             : QVariant(preferences.ringtoneId());
        QCOMPARE(value, read);
    }

    // Without a printer the ticket setting cannot be turned on and says why, whatever the file holds.
    void withoutAPrinterTicketPrintingStaysOff()
    {
        UserPreferences preferences(path(), 7);
        // The stored choice is on, with a printer named, while the card below is given an empty
        // printer list. The list must win over the stored choice.
        preferences.setPrintsTicketAtValidation(true);
        preferences.setTicketPrinter(u"Cuisine"_s);
        QWidget window;
        // The window owns the card. The preferences are declared before the window, so they
        // outlive the card that uses them.
        auto *card = new PreferencesCard(preferences, {}, &window);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(!card->ticketSwitch()->isChecked());
        QVERIFY(!card->ticketSwitch()->isEnabled());
        // isVisible() is true only when the widget and its parents are shown, which is why the
        // window has to be up before these checks.
        QVERIFY(!card->printerChoice()->isVisible());
        QVERIFY(card->ticketStatus()->isVisible());
        QCOMPARE(card->ticketStatus()->text(), PreferencesCard::kNoPrinterText);
        // A disabled widget ignores the click; this makes sure that no other path turns the switch
        // on.
        QTest::mouseClick(card->ticketSwitch(), Qt::LeftButton);
        QVERIFY(!card->ticketSwitch()->isChecked());
    }

    // Each control writes its choice at once; a printer chosen earlier and gone since reads off.
    void theCardWritesEachChoice()
    {
        UserPreferences preferences(path(), 7);
        QWidget window;
        auto *card = new PreferencesCard(preferences, {u"Cuisine"_s, u"Bureau"_s}, &window);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(card->reminderSwitch()->isChecked());
        QCOMPARE(card->reminderInterval()->currentText(), u"Toutes les 3 minutes"_s);
        card->reminderInterval()->setFocus();
        // Down on a closed combo box picks the next entry as a user would, here from 3 to 5
        // minutes. Setting the index from code would not send the signal for a user's choice.
        QTest::keyClick(card->reminderInterval(), Qt::Key_Down);
        QCOMPARE(preferences.reminderInterval(), 5min);
        QTest::mouseClick(card->reminderSwitch(), Qt::LeftButton);
        QCOMPARE(preferences.remindsWaitingOrders(), false);
        QVERIFY(!card->reminderInterval()->isEnabled());

        QVERIFY(!card->ticketStatus()->isVisible());
        card->printerChoice()->setFocus();
        // The choice starts on the first printer, "Cuisine", so one step down gives "Bureau".
        QTest::keyClick(card->printerChoice(), Qt::Key_Down);
        QTest::mouseClick(card->ticketSwitch(), Qt::LeftButton);
        QCOMPARE(preferences.printsTicketAtValidation(), true);
        QCOMPARE(preferences.ticketPrinter(), u"Bureau"_s);

        card->ringtoneChoice()->setFocus();
        QTest::keyClick(card->ringtoneChoice(), Qt::Key_Down);
        QCOMPARE(preferences.ringtoneId(), ringtones().at(1).id);
        card->volumeSlider()->setFocus();
        // Page Down lowers the slider by one page step, from the default 100 to 90.
        QTest::keyClick(card->volumeSlider(), Qt::Key_PageDown);
        QCOMPARE(preferences.ringtoneVolume(), 90);
        QCOMPARE(card->volumeLabel()->text(), u"90 %"_s);

        // The stored state is still "print, on Bureau", but this card knows only "Cuisine", so its
        // switch must read off.
        PreferencesCard gone(preferences, {u"Cuisine"_s});
        QVERIFY(!gone.ticketSwitch()->isChecked());
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
