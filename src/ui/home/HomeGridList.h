#pragma once
// HomeGridList: the home screen's compact quote list (three columns, two
// lines a cell, ten rows a page, no header), filled from the market
// engine's list answers. It stands in for the home-page quote list of the
// market lists until that lands and offers the same operations the home
// screen drives (viewType, offsetpos, isShowSelfSelList, the request state,
// clearViewData, reloadTableViewData, reset, changeStock).
//
// Main thread only.

#include "ui/shell/ScrollTableListViewBase.h"

class HomeGridList : public ScrollTableListViewBase {
public:
    static constexpr int kRowsPerPage = 10;

    HomeGridList(const RectF& frame, ViewBaseController* controller);

    // Start of the next list request (the home screen sends it).
    int offsetpos = 0;
    // The list takes part in the home screen's refreshes.
    bool isShowSelfSelList = false;

    // The request state the home screen stores before a request.
    void setRequestState(int row, int property, int typeId, int direct);
    [[nodiscard]] int property() const { return m_property; }
    void setPos(int pos) { m_pos = pos; }

    // Rows again from the engine's answer of the list kind, redrawn.
    void reloadTableViewData();
    // Highlights the row and makes its security the engine's current one.
    void changeStock(int row);

    int getCanShowRowCount() const override { return kRowsPerPage; }
    int getTitleRowHeight() const override { return 0; }
    int getonecolWidth(bool dynamic) const override;
    void buildListHeader() override;
    void FillRows() override;
};
