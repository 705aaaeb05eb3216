/*
 * Runs the completion once per call, through a state shared by all copies of the responder: a
 * reply, a failure or the end of the last copy settles it, whichever comes first.
 */
#include "platform/selvane_method_responder.h"

#include "platform/selvane_method_codec.h"

struct SelvaneMethodResponder::Call
{
    explicit Call(Completion completion)
        : completion(std::move(completion))
    {}
    ~Call()
    {
        if (!replied)
            completion(SelvaneChannelException(QStringLiteral("The handler gave no reply")));
    }

    void complete(const SelvaneMethodOutcome &outcome)
    {
        if (replied)
            return;
        // Set before the completion runs, so that a reply made from inside it is ignored.
        replied = true;
        completion(outcome);
    }

    Completion completion;
    bool replied = false;
};

SelvaneMethodResponder::SelvaneMethodResponder(Completion completion)
    : m_call(std::make_shared<Call>(std::move(completion)))
{}

void SelvaneMethodResponder::reply(const SelvaneMethodReply &reply) const
{
    // Fields that the kind leaves unset are invalid variants and pass. A refused reply still uses
    // up the call.
    if (!isMethodCodecValue(reply.value()) || !isMethodCodecValue(reply.errorDetails())) {
        fail(QStringLiteral("The reply holds a value that cannot cross the channel"));
        return;
    }
    m_call->complete(reply);
}

bool SelvaneMethodResponder::hasReplied() const
{
    return m_call->replied;
}

void SelvaneMethodResponder::fail(const QString &reason) const
{
    m_call->complete(SelvaneChannelException(reason));
}
