#pragma once
// Logging category of the market home, navigation and menu screens.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHome)
