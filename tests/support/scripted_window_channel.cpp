/*
 * Plays the host side of the window channel: each incoming call is logged, announced by called(),
 * then answered from a table of functions keyed by method name. While replies are held, calls are
 * queued with their responders, and releaseReplies() answers them later through the same lookup.
 */
#include "scripted_window_channel.h"

#include "platform/window_channel_contract.h"

#include <algorithm>

ScriptedWindowChannel::ScriptedWindowChannel(SelvaneMessenger &messenger, QObject *parent)
    : QObject(parent)
    , m_channel(WindowChannel::kName, messenger)
{
    m_channel.setMethodCallHandler(
        [this](const SelvaneMethodCall &call, const SelvaneMethodResponder &responder) {
            handle(call, responder);
        });
}

void ScriptedWindowChannel::answer(const QString &method, const SelvaneMethodReply &reply)
{
    // A fixed reply becomes a function that ignores its argument, so replyTo() has one kind of
    // answer to deal with.
    answer(method, [reply](const QVariant &) { return reply; });
}

void ScriptedWindowChannel::answer(const QString &method, Answer answer)
{
    // Scripting a method again replaces its earlier answer.
    m_answers.insert(method, std::move(answer));
}

void ScriptedWindowChannel::holdReplies()
{
    m_holding = true;
}

void ScriptedWindowChannel::releaseReplies()
{
    m_holding = false;
    // Holding ends and the queue is emptied before the first reply, so a call made in response to
    // one is answered directly and cannot alter the list being walked.
    const QList<HeldCall> held = std::exchange(m_held, {});
    for (const HeldCall &call : held)
        call.responder.reply(replyTo(call.call));
}

QStringList ScriptedWindowChannel::methods() const
{
    QStringList methods;
    for (const SelvaneMethodCall &call : m_calls)
        methods.append(call.method);
    return methods;
}

qsizetype ScriptedWindowChannel::callCount(const QString &method) const
{
    return std::count_if(m_calls.cbegin(), m_calls.cend(),
                         [&method](const SelvaneMethodCall &call) { return call.method == method; });
}

void ScriptedWindowChannel::handle(const SelvaneMethodCall &call, const SelvaneMethodResponder &responder)
{
    m_calls.append(call);
    // Emitted before the reply is looked up, so a slot can still script the answer or start
    // holding replies for this very call.
    Q_EMIT called(call.method, call.argument);
    if (m_holding)
        m_held.append(HeldCall{call, responder});
    else
        responder.reply(replyTo(call));
}

SelvaneMethodReply ScriptedWindowChannel::replyTo(const SelvaneMethodCall &call) const
{
    const auto answer = m_answers.constFind(call.method);
    return answer == m_answers.cend() ? SelvaneMethodReply::notImplemented() : (*answer)(call.argument);
}
