#pragma once

#include "platform/selvane_messenger.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

// A named channel on a messenger. The calling end invokes methods on it; the answering end installs a
// handler, which stays installed until it is replaced or the channel object is destroyed.
class SelvaneMethodChannel
{
public:
    explicit SelvaneMethodChannel(QString name, SelvaneMessenger &messenger = SelvaneMessenger::process());
    ~SelvaneMethodChannel();
    Q_DISABLE_COPY_MOVE(SelvaneMethodChannel)

    const QString &name() const { return m_name; }

    // The success value of the reply. Throws SelvaneNoHandlerException when no handler answered (none
    // installed, or "not implemented"), SelvaneChannelErrorException for an error reply, and
    // SelvaneChannelException when the messaging itself failed.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant argument = {}) const;

    // An empty handler removes the one installed by this channel.
    void setMethodCallHandler(SelvaneMethodCallHandler handler);

private:
    void removeHandler();

    QString m_name;
    SelvaneMessenger &m_messenger;
    SelvaneMessenger::HandlerId m_handlerId = 0;
};
