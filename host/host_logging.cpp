/*
 * Defines the lcHost category, with info as its lowest default level.
 */
#include "host_logging.h"

Q_LOGGING_CATEGORY(lcHost, "selvane.host", QtInfoMsg)
