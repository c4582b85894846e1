#pragma once
// Logging category of the trading UI framework.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTradeUi)
