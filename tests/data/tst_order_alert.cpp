#include "data/selvane_order_alert.h"

#include "harness/await_task.h"
#include "support/log_recorder.h"
#include "support/scripted_audio_player.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Gives the enum a meta-type, through which addColumn() and QFETCH carry the "failing" column of
// audioFailuresAreLoggedOnce().
Q_DECLARE_METATYPE(ScriptedAudioPlayer::Operation)

namespace {

// Log category by which the tests pick out the alert's own warnings.
const auto kAudio = u"selvane.audio"_s;
// How the scripted player spells this call in calls() and in its called() signal: the asset, then
// the volume. The tests compare it as text, so the spelling must match exactly.
const auto kPlayRingtone = u"play(audio/new_delivery_notification.mp3, 1)"_s;

} // namespace

// The order in which overlapping startLoop() and stop() calls reach the player, and how a lost ringtone
// comes back, with scripted players whose every operation takes a few milliseconds and scripted outputs.
class TestOrderAlert : public QObject
{
    Q_OBJECT

    ScriptedAudioPlayer *m_player = nullptr;
    // Like m_player, a borrowed pointer: the alert owns the object, so it is valid only between
    // init() and cleanup().
    ScriptedAudioPlayer *m_warningPlayer = nullptr;
    // The system's default output as the alert sees it, and the watch that tells of changes.
    std::optional<QString> m_output;
    // Also borrowed from the alert. The tests emit its signal themselves, in changeOutputs().
    AudioOutputWatch *m_outputs = nullptr;
    // Owns both players and the watch once init() has moved them in, so resetting it leaves the
    // three pointers above dangling until the next init().
    std::unique_ptr<SelvaneOrderAlert> m_alert;

    // Plays the part of the system when its outputs change; nullopt means that no output is left.
    void changeOutputs(std::optional<QString> output)
    {
        // Set before the signal, because a slot that asks for the default output while the signal
        // is being emitted must already get the new one.
        m_output = std::move(output);
        Q_EMIT m_outputs->outputsChanged();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so call lists, play counts
    // and trouble start afresh every time.
    void init()
    {
        auto player = std::make_unique<ScriptedAudioPlayer>();
        // Without some latency the operations would leave no gap in which another startLoop() or
        // stop() could overlap them.
        player->setLatency(5ms);
        // Taken before the move below, after which the unique_ptr no longer holds the player.
        m_player = player.get();
        auto warningPlayer = std::make_unique<ScriptedAudioPlayer>();
        m_warningPlayer = warningPlayer.get();
        auto outputs = std::make_unique<AudioOutputWatch>();
        m_outputs = outputs.get();
        // The output each test begins with. Plugging this same name later is therefore no change
        // of default, which one row of aLostRingtoneComesBack() relies on.
        m_output = u"Haut-parleurs"_s;
        // The defaultOutput callback reads m_output at the moment it is called, so a test can
        // change the answer while the alert is running.
        m_alert = std::make_unique<SelvaneOrderAlert>(AlertAudio{.ringtonePlayer = std::move(player),
                                                                 .warningPlayer = std::move(warningPlayer),
                                                                 .defaultOutput = [this] { return m_output; },
                                                                 .outputWatch = std::move(outputs)});
    }

    // Destroys the alert after each row, along with the players and the watch, so nothing it had
    // pending reaches the next row.
    void cleanup() { m_alert.reset(); }

    void startLoopRingsTheRingtoneInALoop()
    {
        LogRecorder log;
        awaitTask(m_alert->startLoop());
        // A start begins with a stop, even on a fresh player, and sets the release mode before it
        // plays. Other tests lean on these three calls in this order.
        QCOMPARE(m_player->calls(), (QStringList{u"stop"_s, u"setReleaseMode(loop)"_s, kPlayRingtone}));
        QVERIFY(m_player->isPlaying());
        QVERIFY(m_player->isLooping());
        QCOMPARE(m_player->asset(), u"audio/new_delivery_notification.mp3"_s);
        QCOMPARE(m_player->volume(), 1.0);

        awaitTask(m_alert->stop());
        QVERIFY(!m_player->isPlaying());
        // Stopping leaves the release mode as it was: only the sound ends.
        QVERIFY(m_player->isLooping());
        QVERIFY(log.entries().isEmpty());
    }

    // Calls are made back to back; "after X" runs the rest of the row as soon as the player is asked X.
    void overlappingCalls_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("plays");
        QTest::addColumn<bool>("ringingAtTheEnd");
        // The later call wins: the start is overtaken before it gets as far as playing, hence 0
        // plays.
        QTest::newRow("start then stop at once") << QStringList{u"start"_s, u"stop"_s} << 0 << false;
        QTest::newRow("stop then start at once") << QStringList{u"stop"_s, u"start"_s} << 1 << true;
        // The second start joins or replaces the first without a second ring being heard, hence 1
        // play for 2 calls.
        QTest::newRow("two starts") << QStringList{u"start"_s, u"start"_s} << 1 << true;
        QTest::newRow("stop while the release mode is set")
            << QStringList{u"start"_s, u"after setReleaseMode(loop)"_s, u"stop"_s} << 0 << false;
        QTest::newRow("start again while the first one starts playing")
            << QStringList{u"start"_s, u"after "_s + kPlayRingtone, u"start"_s} << 1 << true;
        // Play has been asked for here, yet 0 is expected: playCount() leaves out a play that is
        // stopped while it is still starting.
        QTest::newRow("stop while it starts playing")
            << QStringList{u"start"_s, u"after "_s + kPlayRingtone, u"stop"_s} << 0 << false;
    }
    void overlappingCalls()
    {
        QFETCH(QStringList, script);
        QFETCH(int, plays);
        QFETCH(bool, ringingAtTheEnd);

        // Keeps every task until it is awaited below, since the calls are made without waiting for
        // one another.
        std::vector<QCoro::Task<>> calls;
        // Context object of the connections made below: they can be dropped through it, and they
        // end with it if the test returns early.
        QObject waiting;
        // Runs the script from a given step. It is a std::function so that the slot below can call
        // it again for the remaining steps.
        std::function<void(qsizetype)> run = [&](qsizetype from) {
            for (qsizetype i = from; i < script.size(); ++i) {
                const QString &step = script.at(i);
                if (step == u"start"_s) {
                    calls.push_back(m_alert->startLoop());
                } else if (step == u"stop"_s) {
                    calls.push_back(m_alert->stop());
                } else {
                    // The slot outlives this pass of the loop, so the index and the step are
                    // captured by value; the rest lives as long as the test function.
                    connect(m_player, &ScriptedAudioPlayer::called, &waiting,
                            [&, i, step](const QString &call) {
                                if (u"after "_s + call == step) {
                                    // Disconnected before going on, so that a later call with the
                                    // same text cannot run the rest of the script twice.
                                    QObject::disconnect(m_player, nullptr, &waiting, nullptr);
                                    run(i + 1);
                                }
                            });
                    // The slot takes over from here. Going on with the loop would make the next
                    // call at once instead of in the middle of the awaited operation.
                    return;
                }
            }
        };
        run(0);
        // Steps behind an "after" run only once the event loop turns. Waiting for the full number,
        // such as 1 start + 1 stop = 2, keeps the vector from growing while it is walked below.
        QTRY_COMPARE(qsizetype(calls.size()), script.count(u"start"_s) + script.count(u"stop"_s));
        for (auto &call : calls)
            awaitTask(std::move(call));
        // Read only after every call has finished, so this is the settled outcome and not a
        // passing state.
        QCOMPARE(m_player->playCount(), plays);
        QCOMPARE(m_player->isPlaying(), ringingAtTheEnd);
    }

    void audioFailuresAreLoggedOnce_data()
    {
        QTest::addColumn<ScriptedAudioPlayer::Operation>("failing");
        QTest::addColumn<bool>("whileStopping");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ringtoneFailed"); // the screens are to say that it does not ring
        // The alert's own wording followed by the player's error text, which failOn() sets in the
        // test. All three ways a start can fail share it.
        const auto starting = u"Lecture en boucle de la sonnerie impossible: haut-parleur absent"_s;
        QTest::newRow("play") << ScriptedAudioPlayer::Operation::Play << false << starting << true;
        QTest::newRow("release mode")
            << ScriptedAudioPlayer::Operation::SetReleaseMode << false << starting << true;
        // startLoop() stops the player first, so a failing stop also makes a start fail, with the
        // line for starting.
        QTest::newRow("stop before playing")
            << ScriptedAudioPlayer::Operation::Stop << false << starting << true;
        // A failed stop is logged but is no ringtone trouble, as nobody is waiting for a ring at
        // that point.
        QTest::newRow("stop") << ScriptedAudioPlayer::Operation::Stop << true
                              << u"Arrêt de la sonnerie impossible: haut-parleur absent"_s << false;
    }
    void audioFailuresAreLoggedOnce()
    {
        QFETCH(ScriptedAudioPlayer::Operation, failing);
        QFETCH(bool, whileStopping);
        QFETCH(QString, line);
        QFETCH(bool, ringtoneFailed);

        m_player->failOn(failing, u"haut-parleur absent"_s);
        LogRecorder log;
        awaitTask(whileStopping ? m_alert->stop() : m_alert->startLoop());
        QCOMPARE(log.messages(kAudio, QtWarningMsg), QStringList{line});
        // Counts entries of every category and level, so a second report of the same failure
        // elsewhere would show up here.
        QCOMPARE(log.entries().size(), 1);
        QVERIFY(!m_player->isPlaying());
        QCOMPARE(m_alert->ringtoneTrouble(),
                 ringtoneFailed ? RingtoneTrouble::Failed : RingtoneTrouble::None);

        // Nothing is stuck: once the player works again, so does the alert.
        m_player->succeedOn(failing);
        awaitTask(m_alert->startLoop());
        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::None);
    }

    // The device goes away in the middle of an alert: the alert tells it until the ringing ends.
    void aRingtoneThatStopsByItselfIsTold()
    {
        // Created before the start, so that it would also catch a needless signal from a start
        // that goes well.
        QSignalSpy told(m_alert.get(), &SelvaneOrderAlert::ringtoneTroubleChanged);
        awaitTask(m_alert->startLoop());
        QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::None);
        QVERIFY(told.isEmpty());

        LogRecorder log;
        // Changed without emitting outputsChanged(): the alert has to ask for the default output
        // itself when the stream ends, or it would report Failed instead of NoOutput.
        m_output.reset();
        m_player->breakOutput(u"périphérique retiré"_s);
        QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::NoOutput);
        QCOMPARE(SelvaneOrderAlert::troubleText(m_alert->ringtoneTrouble()),
                 u"Aucune sortie audio\u00A0: branchez un haut-parleur pour entendre les commandes."_s);
        QCOMPARE(log.messages(kAudio, QtWarningMsg),
                 QStringList{u"La sonnerie s'est arrêtée: périphérique retiré"_s});

        awaitTask(m_alert->stop());
        QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::None);
        // One signal for the loss and one for the stop. The successful start added none, as the
        // trouble stayed None.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.at(0).at(0).value<RingtoneTrouble>(), RingtoneTrouble::NoOutput);
        QCOMPARE(told.at(1).at(0).value<RingtoneTrouble>(), RingtoneTrouble::None);
    }

    // How a ringtone that was lost comes back, one script per row. Steps:
    //   start / stop        the shell's calls, each awaited
    //   break               the sound system ends the stream (a killed stream, a removed output)
    //   refuse / accept     from now on the player refuses every play, or plays again
    //   unplug              the last output goes: the system has none, and says the outputs changed
    //   plug NAME           an output NAME becomes the default one, and the system says the outputs changed
    //   wait MS             time goes by
    //   rings MS            the ringtone is heard again within MS of the step (and was not before it)
    //   silent / ringing    whether a ringtone is heard now
    //   trouble T           what the screens are told: none, no output, failed
    //   plays N             how many plays have sounded so far
    //   logged N            how many warnings of the audio log were written since the row began
    void aLostRingtoneComesBack_data()
    {
        // A single column holds the whole script, one string per step, in the small language
        // described above.
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("the stream ended while an output remains: again shortly")
            << QStringList{u"start"_s,      u"break"_s,        u"silent"_s,  u"trouble failed"_s,
                           u"rings 1500"_s, u"trouble none"_s, u"plays 2"_s, u"logged 1"_s};
        QTest::newRow("the only output removed: silent until one is back, then at once")
            << QStringList{u"start"_s,     u"unplug"_s,       u"break"_s,   u"trouble no output"_s,
                           u"wait 1200"_s, u"silent"_s,       u"plays 1"_s, u"plug Casque USB"_s,
                           u"rings 400"_s, u"trouble none"_s, u"plays 2"_s};
        QTest::newRow("the stream ends before the outputs are told: no retry on nothing") << QStringList{
            u"start"_s,     u"break"_s,   u"trouble failed"_s,     u"unplug"_s,   u"trouble no output"_s,
            u"wait 1200"_s, u"plays 1"_s, u"plug Haut-parleurs"_s, u"rings 400"_s};
        // "refuse" goes with "unplug" because the scripted player knows nothing of m_output and
        // would otherwise play without an output.
        QTest::newRow("no output as the alert opens: it rings once one is plugged in")
            << QStringList{u"unplug"_s,    u"refuse"_s,
                           u"start"_s,     u"trouble no output"_s,
                           u"accept"_s,    u"plug Haut-parleurs"_s,
                           u"rings 400"_s, u"trouble none"_s};
        // The plug arrives while a retry is still pending. Exactly 2 plays shows that the early
        // restart rang once, not in addition to the first play twice over.
        QTest::newRow("an output back while a restart waits: at once")
            << QStringList{u"start"_s, u"break"_s, u"plug Casque USB"_s, u"rings 300"_s, u"plays 2"_s};
        // "refuse" comes before "break" so that the first retry already fails. The 2 warnings are
        // one for the lost stream and one for the refusals, however many retries fit in the 2000
        // ms.
        QTest::newRow("an output that keeps refusing: tried again, later each time, one log line")
            << QStringList{u"start"_s,    u"refuse"_s, u"break"_s,      u"wait 2000"_s,   u"trouble failed"_s,
                           u"logged 2"_s, u"accept"_s, u"rings 2600"_s, u"trouble none"_s};
        QTest::newRow("a new default output while it rings: it moves there")
            << QStringList{u"start"_s, u"plug Casque USB"_s, u"wait 300"_s, u"ringing"_s, u"plays 2"_s};
        // The same name as in init(), so the change signal alone must not restart a ringtone that
        // rings: plays stays at 1.
        QTest::newRow("outputs changing around the one it rings on: nothing moves")
            << QStringList{u"start"_s, u"plug Haut-parleurs"_s, u"wait 300"_s, u"ringing"_s, u"plays 1"_s};
        QTest::newRow("stop cancels the restart to come") << QStringList{
            u"start"_s, u"break"_s, u"stop"_s, u"wait 1000"_s, u"silent"_s, u"plays 1"_s, u"trouble none"_s};
        QTest::newRow("after stop, an output lost and back rings nothing")
            << QStringList{u"start"_s,    u"stop"_s,   u"unplug"_s,  u"plug Casque USB"_s,
                           u"wait 600"_s, u"silent"_s, u"plays 1"_s, u"trouble none"_s};
    }
    void aLostRingtoneComesBack()
    {
        QFETCH(QStringList, steps);

        LogRecorder log;
        for (const QString &step : std::as_const(steps)) {
            // The first word is the verb and all the rest is the argument, spaces included: "plug
            // Casque USB" gives "plug" and "Casque USB".
            const QString verb = step.section(u' ', 0, 0);
            const QString argument = step.section(u' ', 1);
            if (verb == u"start"_s) {
                awaitTask(m_alert->startLoop());
            } else if (verb == u"stop"_s) {
                awaitTask(m_alert->stop());
            } else if (verb == u"break"_s) {
                m_player->breakOutput(u"flux arrêté par le serveur de son"_s);
            } else if (verb == u"refuse"_s) {
                m_player->failOn(ScriptedAudioPlayer::Operation::Play, u"sortie refusée"_s);
            } else if (verb == u"accept"_s) {
                m_player->succeedOn(ScriptedAudioPlayer::Operation::Play);
            } else if (verb == u"unplug"_s) {
                changeOutputs(std::nullopt);
            } else if (verb == u"plug"_s) {
                changeOutputs(argument);
            } else if (verb == u"wait"_s) {
                // Keeps the event loop turning, so retry timers go on firing during the wait.
                QTest::qWait(argument.toInt());
            } else if (verb == u"rings"_s) {
                // Without this check a ringtone that had never stopped would pass as one that came
                // back.
                QVERIFY2(!m_player->isPlaying(), qPrintable(step));
                QTRY_VERIFY_WITH_TIMEOUT(m_player->isPlaying(), argument.toInt());
            } else if (verb == u"silent"_s || verb == u"ringing"_s) {
                QVERIFY2(m_player->isPlaying() == (verb == u"ringing"_s), qPrintable(step));
            } else if (verb == u"trouble"_s) {
                // Any argument other than "failed" and "no output" is taken as None.
                const RingtoneTrouble expected = argument == u"failed"_s      ? RingtoneTrouble::Failed
                                                 : argument == u"no output"_s ? RingtoneTrouble::NoOutput
                                                                              : RingtoneTrouble::None;
                QVERIFY2(m_alert->ringtoneTrouble() == expected, qPrintable(step));
            } else if (verb == u"plays"_s) {
                QCOMPARE(m_player->playCount(), argument.toInt());
            } else if (verb == u"logged"_s) {
                QCOMPARE(log.messages(kAudio, QtWarningMsg).size(), argument.toInt());
            } else {
                // Fails the row on a misspelt verb, which would otherwise be skipped and leave the
                // row checking less than it says.
                QFAIL(qPrintable(u"unknown step "_s + step));
            }
        }
    }

    // The warning plays once, on its own player, beside a ringtone that goes on ringing.
    void theWarningPlaysOnceBesideTheRingtone()
    {
        // A low ringtone volume, to show below that the warning is played at kLeastWarningVolume
        // and does not follow the ringtone down to 0.2.
        m_alert->setRingtone(QString::fromLatin1(SelvaneOrderAlert::kRingtoneAsset), 0.2);
        awaitTask(m_alert->startLoop());
        awaitTask(m_alert->playWarning());
        QCOMPARE(m_warningPlayer->calls(), (QStringList{u"stop"_s, u"setReleaseMode(stop)"_s,
                                                        u"play(audio/orders_cut_off_warning.mp3, %1)"_s.arg(
                                                            SelvaneOrderAlert::kLeastWarningVolume)}));
        QVERIFY(m_player->isPlaying());
        // Still 1: the ringtone went on through the warning and was not restarted after it.
        QCOMPARE(m_player->playCount(), 1);

        // A failing warning is logged and swallowed.
        m_warningPlayer->failOn(ScriptedAudioPlayer::Operation::Play, u"aucune sortie audio"_s);
        LogRecorder log;
        // awaitTask() passes on what a task throws, so an error escaping playWarning() would fail
        // the test here.
        awaitTask(m_alert->playWarning());
        QCOMPARE(log.messages(kAudio, QtWarningMsg),
                 QStringList{u"Lecture de l’avertissement impossible: aucune sortie audio"_s});
    }

    void disposeStopsThenReleases()
    {
        awaitTask(m_alert->startLoop());
        awaitTask(m_alert->dispose());
        // mid(3) skips the stop, setReleaseMode and play calls of startLoop(), leaving only what
        // dispose() asked for.
        QCOMPARE(m_player->calls().mid(3), (QStringList{u"stop"_s, u"release"_s}));
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_player->isReleased());
        QVERIFY(m_warningPlayer->isReleased());
    }

    // Unlike failures to play or stop, which are logged and kept inside, a failing release is
    // thrown to whoever awaits dispose().
    void releaseFailureReachesTheCaller()
    {
        m_player->failOn(ScriptedAudioPlayer::Operation::Release, u"occupé"_s);
        QVERIFY_THROWS_EXCEPTION(AudioPlayerError, awaitTask(m_alert->dispose()));
    }
};

// Runs the tests with a QCoreApplication: timers and signals get an event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(TestOrderAlert)
#include "tst_order_alert.moc"
