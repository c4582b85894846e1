#pragma once
// StockPoolListView: the members of one stock pool as a paged grid list,
// ten a page: name, entry time, entry price, latest price, return since
// entry and change of the day. The stock-pool screen shows it for pools
// whose display type is 1 (the panel for the others), sends the first
// request (2950) and after each answer copies the paging state in and
// rebuilds the header and rows. "-无记录-" lies over the rows when the
// engine reports that the pool has no members. Main thread only.
#include "ui/lists/QuoteGridList.h"

class Label;

class StockPoolListView : public QuoteGridList {
public:
    StockPoolListView(const RectF& frame, ViewBaseController* controller);

    void reset() override;
    void buildListHeader() override;
    // Rows from the engine's last 2950 answer.
    void FillRows() override;
    // The base's bookkeeping, then the page (pool id, start, count).
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    [[nodiscard]] QString getTitle() const override;
    void reloadContents() override;
    void responseNoData() override;

    bool bNoData = false;
    [[nodiscard]] Label* labelNoData() const { return m_labelNoData; }

private:
    Label* m_labelNoData;
};
