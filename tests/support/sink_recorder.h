#pragma once

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <optional>

// Whether a sound server answers in this session.
inline bool pulseAudioRuns()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// Records what the default output plays, from start() until stop(): the loudest sample, 0 to 32767. Empty
// when the recorder could not run or heard too little to judge.
class SinkRecorder
{
public:
    bool start()
    {
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=8000"),
                          QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
        return m_recorder.waitForStarted(5000);
    }

    std::optional<int> stop()
    {
        m_recorder.terminate();
        m_recorder.waitForFinished(5000);
        const QByteArray pcm = m_recorder.readAllStandardOutput();
        if (pcm.size() < 1000)
            return std::nullopt;
        int peak = 0;
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
            peak = std::max(peak, std::abs(int(qint16(quint8(pcm[i]) | (quint8(pcm[i + 1]) << 8)))));
        return peak;
    }

private:
    QProcess m_recorder;
};
