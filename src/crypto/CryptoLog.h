#pragma once
// Logging category of the crypto routines. Lengths only: never key or data
// bytes.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCrypto)
