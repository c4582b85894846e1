#include "ui/shell/ITEM_ROW.h"

ITEM_ROW::ITEM_ROW(int count)
{
    if (count <= 0)
        return;
    m_items.reserve(count);
    for (int i = 0; i < count; ++i)
        m_items.append(std::make_shared<ITEM>());
}

ItemRowPtr ITEM_ROW::copy() const
{
    auto row = std::make_shared<ITEM_ROW>();
    // QString copies detach on write: the copy's code and name are its own.
    // A missing code stays missing (not the text "(null)").
    row->code = code;
    row->name = name;
    row->pid = pid;
    row->stk_type = stk_type;
    row->isDetailInfo = isDetailInfo;
    row->m_items = m_items;
    return row;
}
