/*
 * Defines lcSettings, whose messages can be filtered under the name qnv.ui.settings.
 */
#include "ui/settings/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "qnv.ui.settings")
