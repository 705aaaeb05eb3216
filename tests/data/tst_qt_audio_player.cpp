#include "data/decoded_sound.h"
#include "data/qt_audio_player.h"
#include "data/ringtones.h"
#include "data/selvane_order_alert.h"
#include "data/sound_stream.h"

#include "harness/await_task.h"
#include "support/log_recorder.h"
#include "support/sink_recorder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>

#include <QElapsedTimer>
#include <QScopeGuard>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Loudest sample of what the default output played during `seconds`, 0 to 32767.
std::optional<int> recordPeak(double seconds)
{
    SinkRecorder recorder;
    if (!recorder.start())
        return std::nullopt;
    QTest::qWait(int(seconds * 1000));
    return recorder.stop();
}

// The streams this process has open on the sound server, and whether each one is corked (paused).
QList<bool> ownServerStreams()
{
    QProcess pactl;
    pactl.start(u"pactl"_s, {u"list"_s, u"sink-inputs"_s});
    pactl.waitForFinished(5000);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QList<bool> streams;
    bool corked = false;
    for (const QByteArray &line : pactl.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u"Corked:"_s))
            corked = text.endsWith(u"yes"_s);
        if (text == u"application.process.id = \"%1\""_s.arg(pid))
            streams.append(corked);
    }
    return streams;
}

// Runs pactl with `arguments`; its standard output, trimmed, or none when it failed.
std::optional<QString> pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(u"pactl"_s, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The module that made the null sink `sink`; none when no module made it.
std::optional<QString> nullSinkModule(const QString &sink)
{
    const QString modules = pactl({u"list"_s, u"short"_s, u"modules"_s}).value_or(QString());
    for (const QString &line : modules.split(u'\n')) {
        if (line.contains(u"module-null-sink"_s) && line.contains(u"sink_name="_s + sink))
            return line.section(u'\t', 0, 0);
    }
    return std::nullopt;
}

QByteArray shippedRingtone()
{
    QFile file(u":/audio/new_delivery_notification.mp3"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The ringtone shipped in the resources, decoded once and played from memory on the default output.
class TestQtAudioPlayer : public QObject
{
    Q_OBJECT

    QtAudioPlayer *m_player = nullptr;
    std::unique_ptr<SelvaneOrderAlert> m_alert;

    bool hasOutput() const { return !QMediaDevices::defaultAudioOutput().isNull(); }

private Q_SLOTS:
    void init()
    {
        auto player = std::make_unique<QtAudioPlayer>();
        m_player = player.get();
        AlertAudio audio;
        audio.ringtonePlayer = std::move(player);
        m_alert = std::make_unique<SelvaneOrderAlert>(std::move(audio));
    }

    void cleanup()
    {
        awaitTask(m_alert->dispose());
        m_alert.reset();
    }

    void decodesMp3_data()
    {
        QTest::addColumn<QByteArray>("mp3");
        QTest::addColumn<int>("minimumMs"); // -1: nothing to play
        QTest::addColumn<int>("maximumMs");

        const QByteArray ringtone = shippedRingtone();
        QTest::newRow("shipped ringtone") << ringtone << 1900 << 2200;
        // A cut file still gives what it holds.
        QTest::newRow("first half") << ringtone.left(ringtone.size() / 2) << 800 << 1200;
        QTest::newRow("empty") << QByteArray() << -1 << -1;
        QTest::newRow("not a sound") << QByteArray("ID3? no, plain text that only looks like a file").repeated(40)
                                     << -1 << -1;
    }

    void decodesMp3()
    {
        QFETCH(QByteArray, mp3);
        QFETCH(int, minimumMs);
        QFETCH(int, maximumMs);

        const std::optional<DecodedSound> sound = decodeMp3(mp3);
        QCOMPARE(sound.has_value(), minimumMs >= 0);
        if (!sound)
            return;
        QCOMPARE(sound->sampleRate, 44100);
        QCOMPARE(sound->channelCount, 1);
        const qint64 ms = sound->duration().count();
        QVERIFY2(ms >= minimumMs && ms <= maximumMs, qPrintable(u"%1 ms"_s.arg(ms)));
        // Not silence: the chime is loud.
        int peak = 0;
        const auto *samples = reinterpret_cast<const qint16 *>(sound->samples.constData());
        for (qsizetype i = 0; i < sound->samples.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        QVERIFY2(peak > 8000, qPrintable(u"peak %1"_s.arg(peak)));
    }

    void streamLoopsOrEnds_data()
    {
        QTest::addColumn<bool>("loops");
        QTest::addColumn<qint64>("read");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("restarts");

        QTest::newRow("loop, within the sound") << true << qint64(3) << QByteArray("abc") << 0;
        QTest::newRow("loop, across the end twice") << true << qint64(13) << QByteArray("abcdeabcdeabc") << 2;
        QTest::newRow("once, past the end") << false << qint64(13) << QByteArray("abcde") << 0;
    }

    void streamLoopsOrEnds()
    {
        QFETCH(bool, loops);
        QFETCH(qint64, read);
        QFETCH(QByteArray, expected);
        QFETCH(int, restarts);

        SoundStream stream("abcde", loops);
        QCOMPARE(stream.read(read), expected);
        QCOMPARE(stream.restarts(), restarts);
        QCOMPARE(stream.atEnd(), !loops);
        QCOMPARE(stream.bytesAvailable() > 0, loops);
    }

    void loopsTheShippedRingtone()
    {
        if (!hasOutput())
            QSKIP("No audio output on this machine; scripts/lib/headless-session.sh starts one with a null sink");
        LogRecorder log;
        awaitTask(m_alert->startLoop());
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.entries().value(0).message));
        QVERIFY(m_player->isPlaying());
        const QAudioSink *output = m_player->output();
        QCOMPARE(output->volume(), 1.0);
        QCOMPARE(output->format().sampleRate(), 44100);

        // The end of the sound leads back to its beginning, twice over.
        QTRY_VERIFY_WITH_TIMEOUT(m_player->stream()->restarts() >= 2, 10000);
        QVERIFY(m_player->isPlaying());

        awaitTask(m_alert->stop());
        QVERIFY(!m_player->isPlaying());
        QVERIFY(!m_player->output());
    }

    void playsOnceWhenNotLooping()
    {
        if (!hasOutput())
            QSKIP("No audio output on this machine; scripts/lib/headless-session.sh starts one with a null sink");
        awaitTask(m_player->setReleaseMode(AudioReleaseMode::Stop));
        awaitTask(m_player->play(QString::fromLatin1(SelvaneOrderAlert::kRingtoneAsset), 0.5));
        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_player->output()->volume(), 0.5);
        // A two-second chime, then the output closes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!m_player->output(), 8000);
    }

    void soundReachesTheOutputAndLetsItGo()
    {
        if (!pulseAudioRuns())
            QSKIP("No PulseAudio server to listen to; scripts/lib/headless-session.sh starts one with a null "
                  "sink");
        QVERIFY(ownServerStreams().isEmpty());
        awaitTask(m_alert->startLoop());
        QCOMPARE(ownServerStreams(), QList<bool>{false});

        // One recording covers a whole chime (2 s apart).
        const auto ringing = recordPeak(2.5);
        QVERIFY2(ringing, "parec recorded nothing");
        QVERIFY2(*ringing > 8000, qPrintable(u"peak %1"_s.arg(*ringing)));

        // Silent means no stream at all on the server, not a paused one. With nothing playing, an idle
        // sink may give its monitor nothing to record: silence too.
        awaitTask(m_alert->stop());
        QVERIFY(ownServerStreams().isEmpty());
        QTest::qWait(300);
        const auto silent = recordPeak(0.8);
        QVERIFY2(!silent || *silent < 100, qPrintable(u"peak %1"_s.arg(silent.value_or(-1))));

        // And it rings again after that.
        awaitTask(m_alert->startLoop());
        QCOMPARE(ownServerStreams(), QList<bool>{false});
    }

    // Every ringtone on offer decodes and rings, and the volume chosen reaches the output: at 40 % the
    // loudest sample of a whole ring is about 40 % of its loudest at full volume.
    void ringtonesPlayAtTheChosenVolume_data()
    {
        QTest::addColumn<QString>("asset");
        for (const Ringtone &ringtone : ringtones())
            QTest::newRow(qPrintable(ringtone.id)) << ringtone.asset;
    }

    void ringtonesPlayAtTheChosenVolume()
    {
        QFETCH(QString, asset);
        if (!pulseAudioRuns())
            QSKIP("No PulseAudio server to listen to; scripts/lib/headless-session.sh starts one with a null "
                  "sink");
        QFile file(u":/"_s + asset);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<DecodedSound> sound = decodeMp3(file.readAll());
        QVERIFY(sound);
        const double seconds = sound->duration().count() / 1000.0;
        QVERIFY2(seconds > 1.0 && seconds < 4.0, qPrintable(QString::number(seconds)));

        const auto ringAt = [&](double volume) {
            m_alert->setRingtone(asset, volume);
            awaitTask(m_alert->startLoop());
            // Recorded once the server plays the stream, so that a whole ring is heard.
            if (!QTest::qWaitFor([] { return ownServerStreams() == QList<bool>{false}; }, 5000))
                return std::optional<int>();
            const std::optional<int> peak = recordPeak(seconds + 0.4);
            awaitTask(m_alert->stop());
            return peak;
        };
        const std::optional<int> full = ringAt(1.0);
        QVERIFY2(full, "the stream never played, or parec recorded nothing");
        QVERIFY2(*full > 8000, qPrintable(u"peak %1"_s.arg(*full)));
        const std::optional<int> quiet = ringAt(0.4);
        QVERIFY2(quiet, "the stream never played, or parec recorded nothing");
        const double ratio = double(*quiet) / *full;
        QVERIFY2(ratio > 0.3 && ratio < 0.5, qPrintable(u"peaks %1 and %2"_s.arg(*full).arg(*quiet)));
    }

    // The sound system ends the ringtone while the alert rings: the stream is killed while the output
    // stays, or the only output is removed and then comes back. The alert rings again on its own, on the
    // output that is there, and the sound reaches it.
    void aLostRingtoneRingsAgain_data()
    {
        QTest::addColumn<bool>("outputRemoved"); // else only the stream is killed
        QTest::newRow("stream killed") << false;
        QTest::newRow("only output removed, then back") << true;
    }
    void aLostRingtoneRingsAgain()
    {
        QFETCH(bool, outputRemoved);
        if (!pulseAudioRuns() || !hasOutput())
            QSKIP("No PulseAudio sink to take away; scripts/lib/headless-session.sh starts one with a null "
                  "sink");
        const QString sink = pactl({u"get-default-sink"_s}).value_or(QString());
        const std::optional<QString> module = nullSinkModule(sink);
        if (!module)
            QSKIP("The default output is not a null sink this test may take away");
        // Whatever happens, the session's sink is there again for the tests that follow.
        const auto restore = qScopeGuard([&] {
            if (!nullSinkModule(sink))
                pactl({u"load-module"_s, u"module-null-sink"_s, u"sink_name="_s + sink});
            pactl({u"set-default-sink"_s, sink});
        });

        awaitTask(m_alert->startLoop());
        QTRY_COMPARE(ownServerStreams(), QList<bool>{false});
        const QString stream =
            pactl({u"list"_s, u"short"_s, u"sink-inputs"_s}).value_or(QString()).section(u'\t', 0, 0);
        QElapsedTimer lost;
        lost.start();
        if (!outputRemoved) {
            // pactl cannot kill a stream; pacmd can, through the server's command-line module.
            const std::optional<QString> cli = pactl({u"load-module"_s, u"module-cli-protocol-unix"_s});
            QVERIFY(cli);
            const auto unloadCli = qScopeGuard([&] { pactl({u"unload-module"_s, *cli}); });
            QProcess pacmd;
            pacmd.start(u"pacmd"_s, {u"kill-sink-input"_s, stream});
            QVERIFY(pacmd.waitForFinished(5000) && pacmd.exitCode() == 0);
        } else {
            QVERIFY(pactl({u"unload-module"_s, *module}));
            QTRY_COMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::NoOutput);
            QCOMPARE(ownServerStreams(), QList<bool>{});
            // Nothing to ring on: it waits for an output, and tries nothing meanwhile.
            QTest::qWait(1500);
            QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::NoOutput);
            QVERIFY(pactl({u"load-module"_s, u"module-null-sink"_s, u"sink_name="_s + sink}));
            lost.restart();
        }
        QTRY_VERIFY_WITH_TIMEOUT(ownServerStreams() == QList<bool>{false}, 5000);
        const qint64 back = lost.elapsed();
        qInfo().noquote() << u"Rings again %1 ms after the %2"_s.arg(back).arg(
            outputRemoved ? u"output came back"_s : u"stream was killed"_s);
        QCOMPARE(m_alert->ringtoneTrouble(), RingtoneTrouble::None);
        QVERIFY(m_player->isPlaying());
        // Heard: one recording covers a whole chime.
        const auto ringing = recordPeak(2.5);
        QVERIFY2(ringing, "parec recorded nothing");
        QVERIFY2(*ringing > 8000, qPrintable(u"peak %1"_s.arg(*ringing)));
    }

    void missingAssetFailsToPlay()
    {
        try {
            awaitTask(m_player->play(u"audio/absent.mp3"_s, 1.0));
            QFAIL("played");
        } catch (const AudioPlayerError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"fichier introuvable\u00A0: audio/absent.mp3"_s);
        }
        QVERIFY(!m_player->output());
    }
};

QTEST_GUILESS_MAIN(TestQtAudioPlayer)
#include "tst_qt_audio_player.moc"
