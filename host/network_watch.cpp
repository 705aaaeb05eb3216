/*
 * Merges Qt's reachability and transport-medium signals into one changed() that carries no value.
 */
#include "network_watch.h"

#include "host_logging.h"

#include <QNetworkInformation>

NetworkWatch::NetworkWatch(QObject *parent)
    : QObject(parent)
{
    // instance() is null until a backend is loaded, so the connections can only follow a success.
    if (!QNetworkInformation::loadDefaultBackend()) {
        qCInfo(lcHost) << "No word of network changes: Qt has no network information backend here";
        return;
    }
    QNetworkInformation *network = QNetworkInformation::instance();
    connect(network, &QNetworkInformation::reachabilityChanged, this, &NetworkWatch::changed);
    connect(network, &QNetworkInformation::transportMediumChanged, this, &NetworkWatch::changed);
}
