#pragma once
// Logging category of the market UI framework.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
