#pragma once
// Logging category of the trading engine core. Messages never carry
// passwords, keys, session ids or the customer's numbers.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTradeEngine)
