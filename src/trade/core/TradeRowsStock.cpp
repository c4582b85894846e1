#include "trade/core/TradeRowsStock.h"

void ITEM12234::wipePassword()
{
    // fill() writes into this row's own buffer (a shared one is detached
    // first, so copies held elsewhere are theirs to wipe).
    str1030.fill(QChar(u'\0'));
    str1030.clear();
}
