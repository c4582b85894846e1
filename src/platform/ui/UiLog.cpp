/*
 * Defines the logging categories, whose dotted names serve in Qt's filter rules.
 */
#include "platform/ui/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "qnv.ui")
Q_LOGGING_CATEGORY(lcUiFonts, "qnv.ui.fonts")
Q_LOGGING_CATEGORY(lcUiPhone, "qnv.ui.phone")
