/*
 * Checks the card that shows and changes the launch-at-startup setting, from the scripted host
 * through the window controller to the status line, the switch and the bottom message. Each test
 * builds its own Fixture. Showing the frame makes the card read the setting, so the host is
 * scripted before show() to shape the first read and after it to shape a change. Reads and changes
 * finish within the call that starts them, so results are compared without waiting.
 */
#include "support/scripted_desktop_host.h"

#include "pages/profile/startup_setting_card.h"
#include "platform/selvane_host_exception.h"
#include "platform/selvane_window_controller.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/snackbar_host.h"
#include "widgets/spinner.h"
#include "widgets/toggle_switch.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// These texts are compared whole, so accents, dashes and curly apostrophes have to match what the
// card shows. kOff and kOn also tell flip() whether the status line was due to change.
const QString kOff = u"Désactivé — Selvane devra être ouvert manuellement."_s;
const QString kOn = u"Activé — Selvane restera prêt à recevoir les commandes."_s;
const QString kUnsupported = u"Disponible sur Windows et macOS 13 ou version ultérieure."_s;
const QString kWriteFailed = u"Le réglage de démarrage n’a pas pu être modifié."_s;
const QString kFailed = u"Le réglage de démarrage a échoué."_s;
const QString kInvalid = u"État de démarrage invalide."_s;
const QString kTurnedOn = u"Selvane démarrera avec votre session."_s;
const QString kTurnedOff = u"Le démarrage automatique est désactivé."_s;
// The form in which the scripted host records a call, argument included; callCount looks for this
// exact text.
const QString kWrite = u"setLaunchAtStartup(true)"_s;

// hostMessage stands for a SelvaneHostException, whose own text reaches the user. other stands for
// any other exception: its text, "broken host", is replaced by kFailed.
enum class Failure { none, hostMessage, other };

// How the switch is flipped: by the pointer, by the keyboard, or by a screen reader through the
// switch's accessible action.
enum class Gesture { click, space, accessibleAction };

void flipBy(ToggleSwitch *toggle, Gesture gesture)
{
    switch (gesture) {
    case Gesture::click:
        QTest::mouseClick(toggle, Qt::LeftButton);
        break;
    case Gesture::space:
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        break;
    // The braces give the two variables a scope of their own, which C++ needs when another label
    // could follow in the switch.
    case Gesture::accessibleAction: {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle);
        QAccessibleActionInterface *actions = accessible->actionInterface();
        // Compares the full list in order, so an action added to the switch has to be added here
        // as well.
        QCOMPARE(actions->actionNames(), QStringList({QAccessibleActionInterface::toggleAction(),
                                                      QAccessibleActionInterface::setFocusAction()}));
        QVERIFY(accessible->state().checkable);
        // Calls the action directly, without a pointer or key event, as assistive technology
        // would.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        break;
    }
    }
}

// The card inside a frame with its bottom messages, over a scripted host.
struct Fixture
{
    // The member order matters: the controller takes the host's address, and the frame is
    // destroyed before both because members go in reverse order.
    ScriptedDesktopHost host;
    SelvaneWindowController controller{&host};
    std::unique_ptr<QWidget> frame = std::make_unique<QWidget>();
    // Owned by the frame as its parent, so there is no delete for it here.
    SnackbarHost *messages = new SnackbarHost(frame.get());
    // Created without a parent; the layout in the constructor places it under the frame, which
    // then owns it. The QPointer turns null if the card is deleted earlier, as goneDuringAChange
    // does.
    QPointer<StartupSettingCard> card = new StartupSettingCard(controller);

    Fixture()
    {
        auto *layout = new QVBoxLayout(frame.get());
        layout->addWidget(card);
        frame->resize(760, 300);
    }

    // The card's first read is over when this returns, so call clearCalls or create a signal spy
    // afterwards to leave that read out.
    bool show()
    {
        frame->show();
        return QTest::qWaitForWindowExposed(frame.get());
    }

    QColor statusColor() const { return card->statusLabel()->palette().color(QPalette::WindowText); }
};

} // namespace

// Lets the enum travel through the data columns as a meta type. The macro has to stand outside any
// namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Gesture)

// The launch-at-startup card over a scripted host: what it reads, what it shows, how a change goes.
class TestStartupSettingCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    // Before it is shown the card has read nothing and shows its spinner.
    void waitsUntilShown()
    {
        Fixture f;
        QVERIFY(f.card->isLoading());
        QCOMPARE(f.card->statusText(), u"Vérification du réglage système…"_s);
        // isHidden and not isVisible: inside a frame that is not shown isVisible is false for
        // every child, so it could not tell the switch from the spinner.
        QVERIFY(f.card->toggle()->isHidden());
        QVERIFY(!f.card->spinner()->isHidden());
        QVERIFY(f.host.calls().isEmpty());
    }

    void firstRead_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("switchActive");
        QTest::addColumn<bool>("switchOn");

        QTest::newRow("supported, off")
            << true << false << Failure::none << kOff << AppColors::kGrey << true << false;
        QTest::newRow("supported, on")
            << true << true << Failure::none << kOn << AppColors::kGreen << true << true;
        // The host says enabled here, yet the switch must stay off: a value from an unsupported
        // system is not shown.
        QTest::newRow("unsupported") << false << true << Failure::none << kUnsupported << AppColors::kGrey
                                     << false << false;
        // In both failing rows the host holds "on" while the switch is expected off, so a value
        // that could not be read is not presented as known.
        QTest::newRow("read fails with the host's message")
            << true << true << Failure::hostMessage << kWriteFailed << AppColors::kRed << false << false;
        QTest::newRow("read fails otherwise")
            << true << true << Failure::other << kFailed << AppColors::kRed << false << false;
    }

    void firstRead()
    {
        QFETCH(bool, supported);
        QFETCH(bool, enabled);
        QFETCH(Failure, failure);
        QFETCH(QString, status);
        QFETCH(QColor, color);
        QFETCH(bool, switchActive);
        QFETCH(bool, switchOn);

        Fixture f;
        // Scripted before show(), because showing the card triggers the read.
        f.host.setSupported(supported);
        f.host.setEnabled(enabled);
        if (failure == Failure::hostMessage)
            f.host.setThrowing([] { throw SelvaneHostException(u"STARTUP_UPDATE_FAILED"_s, kWriteFailed); });
        else if (failure == Failure::other)
            f.host.setThrowing([] { throw std::runtime_error("broken host"); });
        QVERIFY(f.show());

        QVERIFY(!f.card->isLoading());
        QCOMPARE(f.card->statusText(), status);
        QCOMPARE(f.card->statusLabel()->text(), status);
        QCOMPARE(f.statusColor(), color);
        QVERIFY(f.card->spinner()->isHidden());
        // An inactive switch is still shown once loading ends; it is disabled, not hidden.
        QVERIFY(f.card->toggle()->isVisible());
        QCOMPARE(f.card->toggle()->isEnabled(), switchActive);
        QCOMPARE(f.card->toggle()->isChecked(), switchOn);
        // Reading shows no bottom message, whatever its outcome.
        QVERIFY(!f.messages->hasMessage());
    }

    // Read once when first shown, not at every showing.
    void readsOnce()
    {
        Fixture f;
        QVERIFY(f.show());
        // The second showing sends another show event to the card, which must not lead to a second
        // read.
        f.frame->hide();
        QVERIFY(f.show());
        QCOMPARE(f.host.callCount(u"isLaunchAtStartupEnabled"_s), 1);
    }

    void flip_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("from");
        QTest::addColumn<int>("readBack"); // -1: what was asked
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // Three gestures in two directions give six rows, such as "on by click"; the read-back row
        // below makes seven.
        for (const auto &[gesture, name] :
             {std::pair(Gesture::click, "click"), std::pair(Gesture::space, "space"),
              std::pair(Gesture::accessibleAction, "accessible toggle")}) {
            const QByteArray by = QByteArray(" by ") + name;
            QTest::newRow(QByteArray("on" + by).constData()) << gesture << false << -1 << kOn << kTurnedOn;
            QTest::newRow(QByteArray("off" + by).constData()) << gesture << true << -1 << kOff << kTurnedOff;
        }
        // The host holds something else than what was asked: the card says what it holds.
        QTest::newRow("on, but reads back off") << Gesture::click << false << 0 << kOff << kTurnedOff;
    }

    void flip()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, from);
        QFETCH(int, readBack);
        QFETCH(QString, status);
        QFETCH(QString, message);

        Fixture f;
        f.host.setEnabled(from);
        // A readBack of -1 leaves the host to keep what is written; 0 or 1 makes it hold off or on
        // whatever was asked.
        if (readBack >= 0)
            f.host.setReadBackAfterWrite(readBack == 1);
        QVERIFY(f.show());
        // Created after show(), so that a status announced by the first read is not counted.
        QSignalSpy announced(f.card.data(), &StartupSettingCard::statusAnnounced);
        f.host.clearCalls();

        flipBy(f.card->toggle(), gesture);
        QCOMPARE(f.host.callCount(from ? u"setLaunchAtStartup(false)"_s : kWrite), 1);
        QCOMPARE(f.card->statusText(), status);
        QCOMPARE(f.card->toggle()->isChecked(), f.card->isOn());
        // With from false and readBack -1 the card ends on; with from false and readBack 0 it ends
        // off, although the same write was made.
        QCOMPARE(f.card->isOn(), readBack >= 0 ? readBack == 1 : !from);
        QVERIFY(f.card->toggle()->isVisible() && f.card->toggle()->isEnabled());
        QCOMPARE(f.messages->message(), message);
        QCOMPARE(f.card->errorMessage(), std::nullopt);
        // The status line is announced when it changes, only then.
        if (status != (from ? kOn : kOff)) {
            QCOMPARE(announced.size(), 1);
            QCOMPARE(announced.first().first().toString(), status);
        } else {
            QVERIFY(announced.isEmpty());
        }
    }

    void failedChange_data()
    {
        // Selects the case in failedChange: 0 makes the write itself fail, 1 throws the host's
        // exception, 2 throws a standard one.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("the host cannot write") << 0 << kWriteFailed;
        QTest::newRow("the host refuses the argument") << 1 << kInvalid;
        QTest::newRow("any other failure") << 2 << kFailed;
    }

    // The message in red in the status line and at the bottom; the switch back where it was, active.
    void failedChange()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);

        Fixture f;
        // The first read has to succeed before a failure is scripted; after a failed read the
        // switch would be inactive and the click would do nothing.
        QVERIFY(f.show());
        switch (kind) {
        case 0:
            f.host.setWriteFails(true);
            break;
        case 1:
            f.host.setThrowing([] { throw SelvaneHostException(u"INVALID_ARGUMENT"_s, kInvalid); });
            break;
        default:
            f.host.setThrowing([] { throw std::runtime_error("broken host"); });
        }
        QSignalSpy announced(f.card.data(), &StartupSettingCard::statusAnnounced);

        QTest::mouseClick(f.card->toggle(), Qt::LeftButton);
        QCOMPARE(f.card->errorMessage(), std::optional<QString>(message));
        QCOMPARE(f.card->statusLabel()->text(), message);
        QCOMPARE(f.statusColor(), AppColors::kRed);
        QVERIFY(!f.card->toggle()->isChecked());
        QVERIFY(f.card->toggle()->isVisible() && f.card->toggle()->isEnabled());
        QCOMPARE(f.messages->message(), message);
        // Looks at the last announcement alone, leaving open whether others came before it.
        QCOMPARE(announced.last().at(0).toString(), message);

        // The next attempt clears the failure first.
        f.host.setWriteFails(false);
        // Both failures are lifted, since each row set just one of them; an empty function removes
        // the hook.
        f.host.setThrowing({});
        QTest::mouseClick(f.card->toggle(), Qt::LeftButton);
        QCOMPARE(f.card->statusText(), kOn);
        QCOMPARE(f.statusColor(), AppColors::kGreen);
        QCOMPARE(f.messages->message(), kTurnedOn);
    }

    // While a change runs the spinner stands in the switch's place and a second change is not started.
    void oneChangeAtATime()
    {
        Fixture f;
        QVERIFY(f.show());
        bool spinnerShown = false;
        bool switchHidden = false;
        QString statusMeanwhile;
        // The hook need not throw. The host runs it in the middle of a call, which lets the test
        // look at the card while the change is under way.
        f.host.setThrowing([&] {
            spinnerShown = f.card->spinner()->isVisible();
            switchHidden = f.card->toggle()->isHidden();
            statusMeanwhile = f.card->statusText();
            // Both values are tried from inside the running change. A nested change that got
            // through would show up as a second kWrite or as a setLaunchAtStartup(false) call.
            f.card->updateSetting(false);
            f.card->updateSetting(true);
        });
        f.host.clearCalls();

        f.card->updateSetting(true);
        QCOMPARE(f.host.callCount(kWrite), 1);
        QCOMPARE(f.host.callCount(u"setLaunchAtStartup(false)"_s), 0);
        QVERIFY(spinnerShown);
        QVERIFY(switchHidden);
        // The old status stays until the outcome is known; the text does not run ahead of the
        // host.
        QCOMPARE(statusMeanwhile, kOff);
        QVERIFY(!f.card->isUpdating());
        QCOMPARE(f.card->statusText(), kOn);
    }

    // Tries a click, a forced accessible action and a direct updateSetting call; none of them may
    // reach the host, not even for a read.
    void unsupportedCannotBeFlipped()
    {
        Fixture f;
        f.host.setSupported(false);
        QVERIFY(f.show());
        // Drops the calls made by the first read, so that an empty list afterwards means the
        // attempts made none.
        f.host.clearCalls();
        QTest::mouseClick(f.card->toggle(), Qt::LeftButton);
        // A screen reader is offered no action on the inactive switch, and one forced changes nothing.
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(f.card->toggle())->actionInterface();
        QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        f.card->updateSetting(true);
        QVERIFY(f.host.calls().isEmpty());
        QVERIFY(!f.card->toggle()->isChecked());
        QCOMPARE(f.card->statusText(), kUnsupported);
        QVERIFY(!f.messages->hasMessage());
    }

    // A failed first read leaves the switch inactive: there is nothing it could change.
    void failedReadCannotBeFlipped()
    {
        Fixture f;
        f.host.setThrowing([] { throw std::runtime_error("broken host"); });
        QVERIFY(f.show());
        // The host would work again from here, so it is the card that turns the change down,
        // because of the failed read.
        f.host.setThrowing({});
        f.host.clearCalls();
        f.card->updateSetting(true);
        QVERIFY(f.host.calls().isEmpty());
        QCOMPARE(f.card->statusText(), kFailed);
    }

    // The card goes while the host is changing the setting: nothing is shown afterwards.
    void goneDuringAChange()
    {
        Fixture f;
        QVERIFY(f.show());
        // The card is destroyed while its own updateSetting is still on the stack, so after the
        // host call that method must check that the card lives before it uses a member. Deleting
        // the card also takes it out of the frame, which will not delete it again.
        f.host.setThrowing([&] { delete f.card.data(); });
        f.card->updateSetting(true);
        QVERIFY(!f.card);
        // The write had already been asked for when the card went, so it is recorded once; what is
        // dropped is the feedback.
        QCOMPARE(f.host.callCount(kWrite), 1);
        QVERIFY(!f.messages->hasMessage());
    }
};

// Supplies main() with the QApplication that widgets need before they can be created.
QTEST_MAIN(TestStartupSettingCard)
#include "tst_startup_setting_card.moc"
