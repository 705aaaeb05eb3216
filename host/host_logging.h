#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHost) // "selvane.host": start-up and the main window; debug lines off by default
