#pragma once
// MainPageSelfSelListView: the fields, set-up and page size of the home
// page's quote list. Only its subclass MainPageSelfSelListViewEX is ever
// created; it replaces every header, row, paging and reload operation.
//
// offsetpos: the start of the shown page. For the self-selected, history
// and national-index kinds the index, in the list the engine holds, of the
// first row shown; for the other server lists the start the owning screen
// sends with its refresh requests (the pagers keep it equal to m_pos). The
// owning screen sets it to 0 when the user picks another kind.
// isShowSelfSelList: set by the owning screen after creating the view and
// tested before its refresh requests. Main thread only.

#include "ui/lists/QuoteGridList.h"

class MainPageSelfSelListView : public QuoteGridList {
public:
    static constexpr int kPageRows = 10;

    MainPageSelfSelListView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] int getCanShowRowCount() const override { return kPageRows; }

    [[nodiscard]] int offsetpos() const { return m_offsetpos; }
    void setOffsetpos(int pos) { m_offsetpos = pos; }
    [[nodiscard]] bool isShowSelfSelList() const { return m_isShowSelfSelList; }
    void setIsShowSelfSelList(bool show) { m_isShowSelfSelList = show; }

protected:
    int m_offsetpos = 0;
    bool m_isShowSelfSelList = false;
};
