/*
 * Defines the category that the header declares; filter rules match "qnv.ui.shell".
 */
#include "ui/shell/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "qnv.ui.shell")
