#pragma once

#include <QObject>

// Tells when the machine's network changes (reachability or the medium: Wi-Fi, cable…), where Qt has a
// backend for the system's network information; elsewhere it never does.
class NetworkWatch : public QObject
{
    Q_OBJECT

public:
    explicit NetworkWatch(QObject *parent = nullptr);

Q_SIGNALS:
    void changed();
};
