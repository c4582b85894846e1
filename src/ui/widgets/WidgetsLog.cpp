/*
 * Defines the lcWidgets category object, whose messages are filtered as qnv.ui.widgets.
 */
#include "ui/widgets/WidgetsLog.h"

Q_LOGGING_CATEGORY(lcWidgets, "qnv.ui.widgets")
