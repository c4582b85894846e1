/*
 * Defines the logging category that the header declares for its users.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "qnv.app")
