/*
 * Defines the chat's logging category; filter rules match it as qnv.chat.
 */
#include "chat/ChatLog.h"

Q_LOGGING_CATEGORY(lcChat, "qnv.chat")
