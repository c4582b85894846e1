/*
 * Defines the category whose messages logging rules select as "qnv.ui.home".
 */
#include "ui/home/HomeLog.h"

Q_LOGGING_CATEGORY(lcHome, "qnv.ui.home")
