/*
 * Defines the category under the name "qnv.trade", which logging filter rules match.
 */
#include "trade/core/TradeLog.h"

Q_LOGGING_CATEGORY(lcTradeEngine, "qnv.trade")
