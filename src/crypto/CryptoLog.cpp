/*
 * Defines the logging category through which the crypto routines report.
 */
#include "crypto/CryptoLog.h"

Q_LOGGING_CATEGORY(lcCrypto, "qnv.crypto")
