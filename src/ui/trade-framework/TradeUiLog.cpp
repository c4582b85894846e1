/*
 * Defines the one category object behind the header's declaration.
 */
#include "ui/trade-framework/TradeUiLog.h"

Q_LOGGING_CATEGORY(lcTradeUi, "qnv.ui.trade")
