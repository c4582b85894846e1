/*
 * Defines the platform layer's logging categories in one place; Qt's logging rules can switch each
 * of them by its string name.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlist, "qnv.platform.plist")
Q_LOGGING_CATEGORY(lcRunLoop, "qnv.platform.runloop")
Q_LOGGING_CATEGORY(lcDefaults, "qnv.platform.defaults")
Q_LOGGING_CATEGORY(lcDocuments, "qnv.platform.documents")
Q_LOGGING_CATEGORY(lcBundle, "qnv.platform.bundle")
Q_LOGGING_CATEGORY(lcNetworkSettings, "qnv.platform.network")
Q_LOGGING_CATEGORY(lcAddressBook, "qnv.platform.addressbook")
Q_LOGGING_CATEGORY(lcLocation, "qnv.platform.location")
