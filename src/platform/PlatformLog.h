#pragma once
// Logging categories of the platform layer. Messages name files and keys,
// never values that could be secrets (proxy passwords in particular).

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlist)
Q_DECLARE_LOGGING_CATEGORY(lcRunLoop)
Q_DECLARE_LOGGING_CATEGORY(lcDefaults)
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)
Q_DECLARE_LOGGING_CATEGORY(lcBundle)
Q_DECLARE_LOGGING_CATEGORY(lcNetworkSettings)
Q_DECLARE_LOGGING_CATEGORY(lcAddressBook)
Q_DECLARE_LOGGING_CATEGORY(lcLocation)
