#pragma once
// Logging category of the application shell.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
