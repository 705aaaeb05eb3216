#pragma once

#include "platform/selvane_method_call.h"
#include "platform/selvane_method_channel.h"
#include "platform/selvane_method_reply.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

// A host end of the window channel for tests of the application side. While it exists it is the
// handler of the window channel: it records every call and answers as scripted. A method without a
// script is answered "not implemented", like a host that lacks it.
class ScriptedWindowChannel : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<SelvaneMethodReply(const QVariant &argument)>;

    explicit ScriptedWindowChannel(SelvaneMessenger &messenger = SelvaneMessenger::process(),
                                   QObject *parent = nullptr);

    // Later calls of method get this reply, or the reply computed from their argument.
    void answer(const QString &method, const SelvaneMethodReply &reply);
    void answer(const QString &method, Answer answer);

    // While replies are held, calls are recorded at once but answered only by releaseReplies(), in the
    // order they came, with the answers scripted at that moment. Destroying the channel with calls
    // still held makes them fail.
    void holdReplies();
    void releaseReplies();
    qsizetype heldReplyCount() const { return m_held.size(); }

    const QList<SelvaneMethodCall> &calls() const { return m_calls; }
    QStringList methods() const;
    qsizetype callCount(const QString &method) const;

Q_SIGNALS:
    void called(const QString &method, const QVariant &argument);

private:
    void handle(const SelvaneMethodCall &call, const SelvaneMethodResponder &responder);
    SelvaneMethodReply replyTo(const SelvaneMethodCall &call) const;

    struct HeldCall
    {
        SelvaneMethodCall call;
        SelvaneMethodResponder responder;
    };

    SelvaneMethodChannel m_channel;
    QHash<QString, Answer> m_answers;
    QList<SelvaneMethodCall> m_calls;
    bool m_holding = false;
    QList<HeldCall> m_held;
};
