#pragma once
// Logging category of the market user's account screens. Messages never
// carry a user name, password or mobile number.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)
