/*
 * Stands in for a real audio output by logging each call, waiting out the scripted latency and
 * then updating a few fields. The four operations share complete(), which either throws the
 * scripted failure or lets the caller go on to change state. Indexes into the call log serve as
 * timestamps, so play() and stop() can tell which was issued first even when they finish in
 * another order.
 */
#include "scripted_audio_player.h"

#include <QPointer>

#include <QCoroTimer>

using namespace Qt::StringLiterals;

ScriptedAudioPlayer::ScriptedAudioPlayer(QObject *parent)
    : AudioPlayer(parent)
{}

// The sound is cleared before the signal goes out, so a slot connected to failed() already sees
// isPlaying() as false.
void ScriptedAudioPlayer::breakOutput(const QString &reason)
{
    m_soundingCall = -1;
    Q_EMIT failed(reason);
}

int ScriptedAudioPlayer::record(const QString &call)
{
    const int index = int(m_calls.size());
    m_calls.append(call);
    Q_EMIT called(call);
    return index;
}

QCoro::Task<bool> ScriptedAudioPlayer::complete(Operation operation)
{
    // The player may be destroyed during the wait, which would leave `this` dangling, so callers
    // must touch no member after a false result.
    QPointer<ScriptedAudioPlayer> self(this);
    co_await QCoro::sleepFor(m_latency);
    if (!self)
        co_return false;
    // Looked up after the wait, so a failOn() or succeedOn() made meanwhile still decides this
    // call.
    if (const auto failure = m_failures.constFind(operation); failure != m_failures.cend())
        throw AudioPlayerError(*failure);
    co_return true;
}

QCoro::Task<> ScriptedAudioPlayer::stop()
{
    const int call = record(u"stop"_s);
    // Set before the wait, so a play already in flight finds out that it was overtaken.
    m_lastStopCall = call;
    const bool completed = co_await complete(Operation::Stop);
    if (!completed)
        co_return;
    // With stop as call 1 and play as call 2, a play that finishes first sets m_soundingCall to 2;
    // 2 < 1 is false, so the newer sound survives.
    if (m_soundingCall < call)
        m_soundingCall = -1;
    Q_EMIT stopped();
}

QCoro::Task<> ScriptedAudioPlayer::setReleaseMode(AudioReleaseMode mode)
{
    record(mode == AudioReleaseMode::Loop ? u"setReleaseMode(loop)"_s : u"setReleaseMode(stop)"_s);
    const bool completed = co_await complete(Operation::SetReleaseMode);
    if (completed)
        m_releaseMode = mode;
}

QCoro::Task<> ScriptedAudioPlayer::play(const QString &asset, double volume)
{
    const int call = record(u"play(%1, %2)"_s.arg(asset).arg(volume));
    const bool completed = co_await complete(Operation::Play);
    // A play logged as call 0 and followed by a stop logged as call 1 ends here, since 1 > 0: no
    // sound, no count, no signal.
    if (!completed || m_lastStopCall > call)
        co_return;
    m_asset = asset;
    m_volume = volume;
    m_soundingCall = call;
    ++m_playCount;
    Q_EMIT playStarted();
}

QCoro::Task<> ScriptedAudioPlayer::release()
{
    record(u"release"_s);
    const bool completed = co_await complete(Operation::Release);
    if (!completed)
        co_return;
    m_soundingCall = -1;
    m_released = true;
}

AlertAudio scriptedAlertAudio()
{
    AlertAudio audio;
    audio.ringtonePlayer = std::make_unique<ScriptedAudioPlayer>();
    audio.warningPlayer = std::make_unique<ScriptedAudioPlayer>();
    return audio;
}
