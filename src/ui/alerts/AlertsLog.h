#pragma once
// The price-alert screens' log category.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAlerts)
