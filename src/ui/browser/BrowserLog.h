#pragma once
// Logging category of the embedded browser and its in-page links.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
