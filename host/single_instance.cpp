#include "single_instance.h"

#include "host_logging.h"

#include <QDeadlineTimer>
#include <QThread>

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    while (true) {
        if (const std::optional<Role> role = takeLock())
            return *role;
        if (askToShow())
            return Role::HandedOver;
        // The holder may still be starting (not answering yet), or it may just have ended.
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    qCWarning(lcHost) << "Selvane is already running but does not answer";
    return Role::Unanswered;
}
