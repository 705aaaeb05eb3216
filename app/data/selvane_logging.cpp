/*
 * Defines the logging categories, whose names serve in Qt's filter rules.
 */
#include "data/selvane_logging.h"

Q_LOGGING_CATEGORY(lcSession, "selvane.session")
Q_LOGGING_CATEGORY(lcSocket, "selvane.socket")
Q_LOGGING_CATEGORY(lcAudio, "selvane.audio")
