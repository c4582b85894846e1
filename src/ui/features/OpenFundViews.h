#pragma once
// The fund lists and fund tables:
// - OpenFundStockView: the fund list in two kinds by view type, open-end
//   funds (1021, answer 2300) and money-market funds (1022, answer 2301),
//   ten funds a page from the server.
// - OpenFundHolderStockView, OpenFundSharesView, OpenFundStructView: one
//   fund's stock holdings (2312), share changes (2313) and holder structure
//   (2314), each holding the whole answer and paging through it on the phone.
// - OpenFundDetailView: the fund's overview text (2315), one block that grows
//   with its length (whole lines, rounded up).
// Main thread only.
#include "ui/lists/QuoteGridList.h"

class OpenFundStockView : public QuoteGridList {
public:
    static constexpr int kOpenFunds = 1021;
    static constexpr int kMoneyFunds = 1022;

    OpenFundStockView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] bool isMoneyFunds() const { return viewType() == kMoneyFunds; }
    void setcolcount() override;
    void buildListHeader() override;
    void FillRows() override;
    [[nodiscard]] QString getTitle() const override;
    // The base's bookkeeping, then the page of the kind; restarts the
    // owner's refresh interval.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    void responseOpenFundStockList() override;
    void responseOpenFundMemList() override;
    // The first page of the kind: open-end funds sorted by field 9,
    // money-market funds by field 2, descending, ten funds.
    void requestFirstPage();

private:
    void takeAnswer(int row, int typeId, int direct, int pos, int num, int total);
};

// The three detail tables: the whole engine list, paged on the phone.
class OpenFundTableView : public QuoteGridList {
public:
    OpenFundTableView(const RectF& frame, ViewBaseController* controller, int pageRows, bool detailRows);

    void FillRows() override;
    void pageUp() override;
    void pageDown() override;
    [[nodiscard]] int getCanShowRowCount() const override { return m_pageRows; }
    void reset() override;
    void responseNoData() override;
    [[nodiscard]] int offsetpos() const { return m_offsetpos; }

protected:
    // Length of the engine's list; -1 when there is none.
    [[nodiscard]] virtual int listLength() const = 0;
    // The row of record `index`.
    [[nodiscard]] virtual ItemRowPtr makeRow(int index) = 0;
    // The data callback's work.
    void takeAnswer();

private:
    void showPage();

    int m_pageRows;
    int m_offsetpos = 0;
};

class OpenFundHolderStockView : public OpenFundTableView {
public:
    OpenFundHolderStockView(const RectF& frame, ViewBaseController* controller);
    void buildListHeader() override;
    void responseOpenFundHolderStock() override { takeAnswer(); }

protected:
    [[nodiscard]] int listLength() const override;
    [[nodiscard]] ItemRowPtr makeRow(int index) override;
};

class OpenFundSharesView : public OpenFundTableView {
public:
    OpenFundSharesView(const RectF& frame, ViewBaseController* controller);
    void buildListHeader() override;
    void responseOpenFundShares() override { takeAnswer(); }

protected:
    [[nodiscard]] int listLength() const override;
    [[nodiscard]] ItemRowPtr makeRow(int index) override;
};

class OpenFundStructView : public OpenFundTableView {
public:
    OpenFundStructView(const RectF& frame, ViewBaseController* controller);
    void buildListHeader() override;
    void responseOpenFundStruct() override { takeAnswer(); }

protected:
    [[nodiscard]] int listLength() const override;
    [[nodiscard]] ItemRowPtr makeRow(int index) override;
};

class OpenFundDetailView : public ViewBase {
public:
    OpenFundDetailView(const RectF& frame, ViewBaseController* controller);

    // The area the text needs, at (0, 0) and 320 wide: with the no-data flag
    // 320 high; otherwise whole lines of 21 characters (15 pt), the last
    // partial line included, 1.6 line heights each.
    RectF getRealRect();
    void responseOpenFundDetail() override;
    void clearViewData() override { setNeedsDisplay(); }
    [[nodiscard]] int getRowHeight() const;
    [[nodiscard]] int getWordWidth() const;
    [[nodiscard]] RectF rtreal() const { return m_rtreal; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    RectF m_rtreal;
};
