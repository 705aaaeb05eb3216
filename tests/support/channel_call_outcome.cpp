/*
 * Turns call outcomes into readable text for QtTest's failure messages, and startup states into
 * maps that compare by value.
 */
#include "channel_call_outcome.h"

#include <QDebug>

char *toString(const ChannelCallOutcome &outcome)
{
    QString text;
    QDebug debug(&text);
    // Without this, QDebug puts spaces between the parts. Strings still come out quoted, as in
    // error("code", "text").
    debug.nospace();
    switch (outcome.kind) {
    case ChannelCallOutcome::Kind::Pending:
        debug << "pending";
        break;
    case ChannelCallOutcome::Kind::Completed:
        debug << "completed(" << outcome.value << ")";
        break;
    case ChannelCallOutcome::Kind::NoHandler:
        debug << "no handler";
        break;
    case ChannelCallOutcome::Kind::ErrorReply:
        debug << "error(" << outcome.code << ", " << outcome.message << ")";
        break;
    case ChannelCallOutcome::Kind::Failure:
        debug << "failure";
        break;
    }
    // The UTF-8 buffer is a temporary, so the text is copied; the caller owns the copy and frees
    // it with delete[].
    return qstrdup(text.toUtf8().constData());
}

QVariant startupStateValue(const SelvaneStartupState &state)
{
    return QVariantMap{{QStringLiteral("supported"), state.supported()},
                       {QStringLiteral("enabled"), state.enabled()}};
}
