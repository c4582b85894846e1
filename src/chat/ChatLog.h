#pragma once
// Logging category of the chat (protocol, connection, engine). Messages
// carry commands, sub-commands and lengths only: never packet bytes,
// addresses with their queries, passwords, message texts or mobile numbers.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcChat)
