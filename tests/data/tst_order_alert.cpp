#include "data/selvane_order_alert.h"

#include "harness/await_task.h"
#include "support/log_recorder.h"
#include "support/scripted_audio_player.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(ScriptedAudioPlayer::Operation)

namespace {

const auto kAudio = u"selvane.audio"_s;
const auto kPlayRingtone = u"play(audio/new_delivery_notification.mp3, 1)"_s;

} // namespace

// The order in which overlapping startLoop() and stop() calls reach the player, with a scripted player
// whose every operation takes a few milliseconds.
class TestOrderAlert : public QObject
{
    Q_OBJECT

    ScriptedAudioPlayer *m_player = nullptr;
    std::unique_ptr<SelvaneOrderAlert> m_alert;

private Q_SLOTS:
    void init()
    {
        auto player = std::make_unique<ScriptedAudioPlayer>();
        player->setLatency(5ms);
        m_player = player.get();
        m_alert = std::make_unique<SelvaneOrderAlert>(std::move(player));
    }

    void cleanup() { m_alert.reset(); }

    void startLoopRingsTheRingtoneInALoop()
    {
        LogRecorder log;
        awaitTask(m_alert->startLoop());
        QCOMPARE(m_player->calls(), (QStringList{u"stop"_s, u"setReleaseMode(loop)"_s, kPlayRingtone}));
        QVERIFY(m_player->isPlaying());
        QVERIFY(m_player->isLooping());
        QCOMPARE(m_player->asset(), u"audio/new_delivery_notification.mp3"_s);
        QCOMPARE(m_player->volume(), 1.0);

        awaitTask(m_alert->stop());
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_player->isLooping());
        QVERIFY(log.entries().isEmpty());
    }

    // Calls are made back to back; "after X" runs the rest of the row as soon as the player is asked X.
    void overlappingCalls_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("plays");
        QTest::addColumn<bool>("ringingAtTheEnd");
        QTest::newRow("start then stop at once") << QStringList{u"start"_s, u"stop"_s} << 0 << false;
        QTest::newRow("stop then start at once") << QStringList{u"stop"_s, u"start"_s} << 1 << true;
        QTest::newRow("two starts") << QStringList{u"start"_s, u"start"_s} << 1 << true;
        QTest::newRow("stop while the release mode is set")
            << QStringList{u"start"_s, u"after setReleaseMode(loop)"_s, u"stop"_s} << 0 << false;
        QTest::newRow("start again while the first one starts playing")
            << QStringList{u"start"_s, u"after "_s + kPlayRingtone, u"start"_s} << 1 << true;
        QTest::newRow("stop while it starts playing")
            << QStringList{u"start"_s, u"after "_s + kPlayRingtone, u"stop"_s} << 0 << false;
    }
    void overlappingCalls()
    {
        QFETCH(QStringList, script);
        QFETCH(int, plays);
        QFETCH(bool, ringingAtTheEnd);

        std::vector<QCoro::Task<>> calls;
        QObject waiting;
        std::function<void(qsizetype)> run = [&](qsizetype from) {
            for (qsizetype i = from; i < script.size(); ++i) {
                const QString &step = script.at(i);
                if (step == u"start"_s) {
                    calls.push_back(m_alert->startLoop());
                } else if (step == u"stop"_s) {
                    calls.push_back(m_alert->stop());
                } else {
                    connect(m_player, &ScriptedAudioPlayer::called, &waiting,
                            [&, i, step](const QString &call) {
                                if (u"after "_s + call == step) {
                                    QObject::disconnect(m_player, nullptr, &waiting, nullptr);
                                    run(i + 1);
                                }
                            });
                    return;
                }
            }
        };
        run(0);
        QTRY_COMPARE(qsizetype(calls.size()), script.count(u"start"_s) + script.count(u"stop"_s));
        for (auto &call : calls)
            awaitTask(std::move(call));
        QCOMPARE(m_player->playCount(), plays);
        QCOMPARE(m_player->isPlaying(), ringingAtTheEnd);
    }

    void audioFailuresAreLoggedOnce_data()
    {
        QTest::addColumn<ScriptedAudioPlayer::Operation>("failing");
        QTest::addColumn<bool>("whileStopping");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ringtoneFailed"); // the screens are to say that it does not ring
        const auto starting = u"Lecture en boucle de la sonnerie impossible: haut-parleur absent"_s;
        QTest::newRow("play") << ScriptedAudioPlayer::Operation::Play << false << starting << true;
        QTest::newRow("release mode")
            << ScriptedAudioPlayer::Operation::SetReleaseMode << false << starting << true;
        QTest::newRow("stop before playing")
            << ScriptedAudioPlayer::Operation::Stop << false << starting << true;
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
        QCOMPARE(log.entries().size(), 1);
        QVERIFY(!m_player->isPlaying());
        QCOMPARE(m_alert->ringtoneFailed(), ringtoneFailed);

        // Nothing is stuck: once the player works again, so does the alert.
        m_player->succeedOn(failing);
        awaitTask(m_alert->startLoop());
        QVERIFY(m_player->isPlaying());
        QVERIFY(!m_alert->ringtoneFailed());
    }

    // The device goes away in the middle of an alert: the alert tells it until the ringing ends.
    void aRingtoneThatStopsByItselfIsTold()
    {
        QSignalSpy told(m_alert.get(), &SelvaneOrderAlert::ringtoneFailedChanged);
        awaitTask(m_alert->startLoop());
        QVERIFY(!m_alert->ringtoneFailed());
        QVERIFY(told.isEmpty());

        LogRecorder log;
        m_player->breakOutput(u"périphérique retiré"_s);
        QVERIFY(m_alert->ringtoneFailed());
        QCOMPARE(log.messages(kAudio, QtWarningMsg),
                 QStringList{u"La sonnerie s'est arrêtée: périphérique retiré"_s});

        awaitTask(m_alert->stop());
        QVERIFY(!m_alert->ringtoneFailed());
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.at(0).at(0).toBool(), true);
        QCOMPARE(told.at(1).at(0).toBool(), false);
    }

    void disposeStopsThenReleases()
    {
        awaitTask(m_alert->startLoop());
        awaitTask(m_alert->dispose());
        QCOMPARE(m_player->calls().mid(3), (QStringList{u"stop"_s, u"release"_s}));
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_player->isReleased());
    }

    void releaseFailureReachesTheCaller()
    {
        m_player->failOn(ScriptedAudioPlayer::Operation::Release, u"occupé"_s);
        QVERIFY_THROWS_EXCEPTION(AudioPlayerError, awaitTask(m_alert->dispose()));
    }
};

QTEST_GUILESS_MAIN(TestOrderAlert)
#include "tst_order_alert.moc"
