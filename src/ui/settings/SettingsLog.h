#pragma once
// The settings screens' log category.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)
