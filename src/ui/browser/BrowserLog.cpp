/*
 * Defines the logging category lcBrowser, which log filter rules address as "qnv.ui.browser".
 */
#include "ui/browser/BrowserLog.h"

Q_LOGGING_CATEGORY(lcBrowser, "qnv.ui.browser")
