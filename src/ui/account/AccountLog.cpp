/*
 * Defines the lcAccount logging category under the name "qnv.ui.account".
 */
#include "ui/account/AccountLog.h"

Q_LOGGING_CATEGORY(lcAccount, "qnv.ui.account")
