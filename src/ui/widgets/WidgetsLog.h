#pragma once
// Logging category of the market widgets.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
