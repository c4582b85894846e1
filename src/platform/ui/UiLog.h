#pragma once
// Logging categories of the view layer.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcUiFonts)
Q_DECLARE_LOGGING_CATEGORY(lcUiPhone)
