/*
 * Runs the bundled ringtone through an alert that takes over the player, and checks it from two
 * sides: the state of the media player, and the sound captured from the default output by the
 * parec program. A fresh player and alert are built before each test and disposed of after it. The
 * two tests that start the loop skip themselves where no media back-end can run, and the one that
 * listens also needs a PulseAudio server.
 */
#include "data/qt_audio_player.h"
#include "data/selvane_order_alert.h"

#include "support/await_task.h"
#include "support/log_recorder.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Loudest sample of what the default output played during `seconds`, 0 to 32767.
std::optional<int> recordPeak(double seconds)
{
    QProcess recorder;
    recorder.start(u"parec"_s, {u"--device=@DEFAULT_MONITOR@"_s, u"--raw"_s, u"--format=s16le"_s,
                                u"--rate=8000"_s, u"--channels=1"_s, u"--latency-msec=50"_s});
    if (!recorder.waitForStarted(5000))
        return std::nullopt;
    QTest::qWait(int(seconds * 1000));
    recorder.terminate();
    recorder.waitForFinished(5000);
    const QByteArray pcm = recorder.readAllStandardOutput();
    // At 8000 samples a second of 2 bytes each, 1000 bytes are about 62 ms of sound. Less than
    // that counts as a failed recording, not as silence.
    if (pcm.size() < 1000)
        return std::nullopt;
    int peak = 0;
    // The low byte comes first: 0x18 0xFC makes 0xFC18, which is -1000 as a qint16 and counts as
    // 1000. The bound on i + 1 leaves out an odd last byte.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qint16(quint8(pcm[i]) | (quint8(pcm[i + 1]) << 8)))));
    return peak;
}

bool pulseAudioRuns()
{
    QProcess pactl;
    pactl.start(u"pactl"_s, {u"info"_s});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

} // namespace

// The ringtone shipped in the resources, played by Qt Multimedia.
class TestQtAudioPlayer : public QObject
{
    Q_OBJECT

    QtAudioPlayer *m_player = nullptr;
    std::unique_ptr<SelvaneOrderAlert> m_alert;

private Q_SLOTS:
    void init()
    {
        auto player = std::make_unique<QtAudioPlayer>();
        // Taken before the move below, which leaves `player` empty. The pointer owns nothing and
        // is good only until cleanup() resets the alert.
        m_player = player.get();
        m_alert = std::make_unique<SelvaneOrderAlert>(std::move(player));
    }

    void cleanup()
    {
        awaitTask(m_alert->dispose());
        m_alert.reset();
    }

    void loopsTheShippedRingtone()
    {
        LogRecorder log;
        awaitTask(m_alert->startLoop());
        const QMediaPlayer *media = m_player->mediaPlayer();
        QVERIFY(media);
        if (!media->isAvailable())
            QSKIP("No Qt Multimedia back-end can run on this machine");
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.entries().value(0).message));
        QCOMPARE(media->source(), QUrl(u"qrc:/audio/new_delivery_notification.mp3"_s));
        QCOMPARE(media->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(media->loops(), int(QMediaPlayer::Infinite));
        QCOMPARE(media->audioOutput()->volume(), 1.0f);

        // The end of the sound leads back to its beginning, twice over.
        qint64 last = 0;
        int restarts = 0;
        // Context of the connection, declared after the counters the lambda writes to, so it is
        // destroyed first and no later position change can reach them.
        QObject watching;
        connect(media, &QMediaPlayer::positionChanged, &watching, [&](qint64 position) {
            // Only a step back of more than 500 ms is a restart: 1900 then 40 counts, 1900 then
            // 1850 does not.
            if (position + 500 < last)
                ++restarts;
            last = position;
        });
        QTRY_VERIFY_WITH_TIMEOUT(restarts >= 2, 10000);
        QCOMPARE(media->playbackState(), QMediaPlayer::PlayingState);

        awaitTask(m_alert->stop());
        QCOMPARE(media->playbackState(), QMediaPlayer::StoppedState);
    }

    void soundReachesTheOutput()
    {
        if (!pulseAudioRuns())
            QSKIP("No PulseAudio server to listen to; scripts/lib/headless-session.sh starts one with a null "
                  "sink");
        awaitTask(m_alert->startLoop());
        if (!m_player->mediaPlayer()->isAvailable())
            QSKIP("No Qt Multimedia back-end can run on this machine");

        // One recording covers a whole chime (2 s apart).
        const auto ringing = recordPeak(2.5);
        QVERIFY2(ringing, "parec recorded nothing");
        QVERIFY2(*ringing > 8000, qPrintable(u"peak %1"_s.arg(*ringing)));

        awaitTask(m_alert->stop());
        // Lets sound already buffered run out, so that the next recording holds only what follows
        // the stop.
        QTest::qWait(300);
        const auto silent = recordPeak(0.8);
        QVERIFY(silent);
        QVERIFY2(*silent < 100, qPrintable(u"peak %1"_s.arg(*silent)));
    }

    void missingAssetFailsToPlay()
    {
        QVERIFY_THROWS_EXCEPTION(AudioPlayerError, awaitTask(m_player->play(u"audio/absent.mp3"_s, 1.0)));
    }
};

QTEST_GUILESS_MAIN(TestQtAudioPlayer)
#include "tst_qt_audio_player.moc"
