#pragma once

#include "platform/selvane_channel_exception.h"
#include "platform/selvane_method_call.h"
#include "platform/selvane_method_reply.h"

#include <functional>
#include <memory>
#include <variant>

// What reaches the caller of a method: the handler's reply, or the reason no reply could be delivered.
using SelvaneMethodOutcome = std::variant<SelvaneMethodReply, SelvaneChannelException>;

// A handler's means of answering one call, now or later. Copies share the call: the first reply is the
// one delivered and later ones are ignored. When the last copy goes away without a reply, the caller
// gets a failure instead of waiting forever.
class SelvaneMethodResponder
{
public:
    using Completion = std::function<void(const SelvaneMethodOutcome &outcome)>;

    explicit SelvaneMethodResponder(Completion completion);

    void reply(const SelvaneMethodReply &reply) const;
    bool hasReplied() const;

private:
    friend class SelvaneMessenger;
    void fail(const QString &reason) const;

    struct Call;
    std::shared_ptr<Call> m_call;
};

using SelvaneMethodCallHandler =
    std::function<void(const SelvaneMethodCall &call, const SelvaneMethodResponder &responder)>;
