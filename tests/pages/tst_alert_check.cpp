// "Tester l’alerte": the real media player rings on the PulseAudio null sink (recorded from its monitor)
// and the card names the output; with the program's output silenced, or on a machine without any audio
// output, the card and the top bar warn. The
// machine without output is a copy of this program started with a PulseAudio server address that leads
// nowhere.

#include "data/audio_output_check.h"
#include "data/qt_audio_player.h"
#include "pages/profile/alert_check_card.h"
#include "pages/shell/audio_output_warning.h"
#include "support/sink_recorder.h"
#include "support/test_paths.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"

#include <QAccessible>
#include <QApplication>
#include <QAudioDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const char *const kChildVariable = "SELVANE_ALERT_CHECK_WITHOUT_OUTPUT";

// The real player, whose output the program has turned down to nothing.
class SilencedPlayer : public QtAudioPlayer
{
public:
    QCoro::Task<> play(const QString &asset, double) override { co_await QtAudioPlayer::play(asset, 0.0); }
};

// The card and the top bar's warning side by side, as the portal shows them.
struct Screen
{
    QWidget window;
    AlertCheckCard *card;
    AudioOutputWarning *warning;

    explicit Screen(AudioOutputCheck::PlayerFactory makePlayer = {})
    {
        auto *column = new QVBoxLayout(&window);
        warning = new AudioOutputWarning(&window);
        column->addWidget(warning);
        card = new AlertCheckCard(std::move(makePlayer), AlertCheckCard::kRingDuration, &window);
        column->addWidget(card);
        window.resize(760, 260);
        window.show();
    }
};

} // namespace

class TestAlertCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void ringsOnTheOutputAndNamesIt()
    {
        if (qEnvironmentVariableIsSet(kChildVariable))
            QSKIP("Runs in the parent process");
        if (!pulseAudioRuns())
            QSKIP("No PulseAudio server to listen to; scripts/lib/headless-session.sh starts one with a null "
                  "sink");
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        const QString device = QMediaDevices::defaultAudioOutput().description();
        QVERIFY(!device.isEmpty());
        QCOMPARE(screen.card->statusText(), u"Sortie audio\u00A0: «\u202F"_s + device + u"\u202F»."_s);
        QVERIFY(!screen.card->isWarning());
        QVERIFY(screen.warning->isHidden());

        SinkRecorder recorder;
        QVERIFY(recorder.start());
        QTest::mouseClick(screen.card->testButton(), Qt::LeftButton);
        QVERIFY(screen.card->check()->isRinging());
        QVERIFY(screen.card->testButton()->isBusy());
        QCOMPARE(screen.card->statusText(), u"Sonnerie en cours sur «\u202F"_s + device + u"\u202F»…"_s);
        QTRY_VERIFY_WITH_TIMEOUT(screen.card->lastResult().has_value(), 15000);
        const std::optional<int> peak = recorder.stop();
        QVERIFY2(peak, "parec recorded nothing");
        QVERIFY2(*peak > 8000, qPrintable(u"peak %1"_s.arg(*peak)));

        QCOMPARE(screen.card->lastResult()->failure, QString());
        QCOMPARE(screen.card->lastResult()->output.deviceName, device);
        QCOMPARE(screen.card->statusText(), u"La sonnerie a été jouée sur «\u202F"_s + device + u"\u202F»."_s);
        QCOMPARE(screen.card->statusLabel()->text(), screen.card->statusText());
        QVERIFY(!screen.card->testButton()->isBusy());
        QVERIFY(screen.warning->isHidden());

        // The ringing stopped with the check: the sink is silent again.
        QTest::qWait(300);
        SinkRecorder after;
        QVERIFY(after.start());
        QTest::qWait(800);
        // A sink with nothing to play may give no samples at all.
        const std::optional<int> silent = after.stop();
        QVERIFY2(!silent || *silent < 100, qPrintable(u"peak %1"_s.arg(silent.value_or(0))));

        screen.window.grab().save(testOutputPath(u"alert_check_card.png"_s));
    }

    // The program's own output silenced: the ring reaches nobody, and both places say so until a ring
    // is heard again.
    void aSilencedOutputWarns()
    {
        if (qEnvironmentVariableIsSet(kChildVariable))
            QSKIP("Runs in the parent process");
        if (!pulseAudioRuns())
            QSKIP("No PulseAudio server; scripts/lib/headless-session.sh starts one with a null sink");
        Screen screen([] { return std::make_unique<SilencedPlayer>(); });
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        QVERIFY(screen.warning->isHidden());
        SinkRecorder recorder;
        QVERIFY(recorder.start());
        screen.card->runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(screen.card->lastResult().has_value(), 15000);
        const std::optional<int> peak = recorder.stop();
        QVERIFY2(!peak || *peak < 100, qPrintable(u"peak %1"_s.arg(peak.value_or(0))));
        QVERIFY(screen.card->lastResult()->output.muted);
        QCOMPARE(screen.card->statusText(), AudioOutputCheck::kNoOutputWarning);
        QVERIFY(screen.card->isWarning());
        QVERIFY(screen.warning->isVisible());

        // A card shown later says it too; its own ring is heard, and every warning goes.
        Screen later;
        QVERIFY(later.warning->isVisible());
        later.card->runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(later.card->lastResult().has_value(), 15000);
        QVERIFY(!later.card->isWarning());
        QVERIFY(later.warning->isHidden());
        QVERIFY(screen.warning->isHidden());
    }

    // No audio output at all: this program again, in a process whose PulseAudio address leads nowhere.
    void withoutAnyOutputBothWarn()
    {
        if (qEnvironmentVariableIsSet(kChildVariable)) {
            checkWithoutOutput();
            return;
        }
        QTemporaryDir nowhere;
        QVERIFY(nowhere.isValid());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), u"1"_s);
        environment.insert(u"PULSE_SERVER"_s, u"unix:"_s + nowhere.filePath(u"none"_s));
        environment.insert(u"PULSE_RUNTIME_PATH"_s, nowhere.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {u"withoutAnyOutputBothWarn"_s});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(u"PASS   : TestAlertCheck::withoutAnyOutputBothWarn()"_s),
                 qPrintable(output));
    }

private:
    static void checkWithoutOutput()
    {
        QVERIFY2(QMediaDevices::audioOutputs().isEmpty(), "this process still sees an audio output");
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        QCOMPARE(screen.card->statusText(), AudioOutputCheck::kNoOutputWarning);
        QVERIFY(screen.card->isWarning());
        QCOMPARE(screen.card->statusLabel()->text(), AudioOutputCheck::kNoOutputWarning);
        QVERIFY(screen.warning->isVisible());
        QCOMPARE(screen.warning->toolTip(), AudioOutputCheck::kNoOutputWarning);
        QCOMPARE(QAccessible::queryAccessibleInterface(screen.warning)->text(QAccessible::Name),
                 AudioOutputCheck::kNoOutputWarning);
        // Trying anyway changes nothing of the warning, and ends.
        screen.card->runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(screen.card->lastResult().has_value(), 15000);
        QVERIFY(!screen.card->lastResult()->output.hasDevice);
        QCOMPARE(screen.card->statusText(), AudioOutputCheck::kNoOutputWarning);
        QVERIFY(screen.warning->isVisible());
        screen.window.grab().save(testOutputPath(u"alert_check_card_without_output.png"_s));
    }
};

QTEST_MAIN(TestAlertCheck)
#include "tst_alert_check.moc"
