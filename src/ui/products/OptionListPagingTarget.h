#pragma once
// The screen that pages through an option list handed to it: the detail
// screen (entry 2 of the screen manager's table). The option list screens
// hand it their kept rows before they open it on one of them, so its paging
// walks the option list. Main thread only.

#include "market/model/OptionList.h"

#include <QtCore/QList>

class OptionListPagingTarget {
public:
    virtual ~OptionListPagingTarget() = default;
    virtual void setCurOptionStockList(const QList<OptionList>& rows) = 0;
};
