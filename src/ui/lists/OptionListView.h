#pragma once
// OptionListView: the stock-option chain, the options of one underlying
// security or the exchange's whole option list, with thirty columns of
// prices, values and risk figures for the side (call or put) the owning
// screen picks.
//
// A StockListView whose option kind (view type 10018) asks the market
// engine for option lists (packet 2987) instead of sorted stock lists; any
// other view type shows that StockListView kind's header and rows, while
// requests and paging stay the option list's. The request state lives in
// the view: the owning screen sets the request kind (m_row: 1 by code text,
// 2 by list number), field mask, sort, position, side and code, calls
// refresh() inside its request group and, on the answer,
// setRequestParameters(), FillRows() and reloadContents().
//
// Pages do not wrap: offsetpos stops at 0 and at the last page.
// Main thread only.

#include "ui/lists/StockListView.h"

class OptionListView : public StockListView {
public:
    static constexpr int kViewOption = 10018;
    // The first column shows no code line under this list title.
    static const QString kIndexOptionTitle;

    OptionListView(const RectF& frame, ViewBaseController* controller);

    // 0 call, 1 put; the owning screens start with 2 and the view sends
    // whatever it holds.
    [[nodiscard]] int optionBuyType() const { return m_optionBuyType; }
    void setOptionBuyType(int type) { m_optionBuyType = type; }
    [[nodiscard]] QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }

    // Dynamic columns off, then the option header (which turns them on) or
    // the StockListView kind's.
    void buildListHeader() override;
    void FillRows() override;
    // Asks for the option list; the list-id argument is not used (the
    // request kind is m_row).
    void refresh(int row, int typeId, int direction, int pos, int num) override;
    // A header tap or a page turn: the new sort shows at once, then the
    // request with `row` as the request kind. Neither the request queue nor
    // the owning screen's refresh interval is touched.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    // The header again and the answer's total; the request state stays.
    void setRequestParameters() override;
    void pageUp() override { optionListPageUp(); }
    void pageDown() override { optionListPageDown(); }

    void loadOptionListHeader();
    void fillOptionList();
    void optionListPageUp();
    void optionListPageDown();

private:
    void sendOptionRequest(int kind, int typeId, int direction, int pos, int num);

    int m_optionBuyType = 0;
    QString m_stockCode;
};
