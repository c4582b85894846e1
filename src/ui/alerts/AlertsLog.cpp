/*
 * Defines the category once; logging rules address it as qnv.ui.alerts.
 */
#include "ui/alerts/AlertsLog.h"

Q_LOGGING_CATEGORY(lcAlerts, "qnv.ui.alerts")
