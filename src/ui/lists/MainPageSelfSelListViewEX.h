#pragma once
// MainPageSelfSelListViewEX: the small quote list beside the home page's
// minute chart. It offers the list kinds of StockListView (chosen by the
// same view types) in a compact form: no header row, three columns, and two
// lines in every cell (the name over the code; the price over the change
// rate; the change amount, or the kind's own figure, in the third column).
// Ten rows make a page; pulling past the top or the end turns the page.
//
// The home screen creates it once, chooses the kind, sets the list state and
// sends the first and the periodic list requests itself; on each list answer
// it calls reloadTableViewData(). The view turns pages (by asking the
// engine, or by moving its window over a list the engine holds) and, through
// changeStock(), makes one of its rows the engine's current security.
//
// Main thread only.

#include "ui/lists/MainPageSelfSelListView.h"

class StockList;

class MainPageSelfSelListViewEX : public MainPageSelfSelListView {
public:
    static constexpr int kFontSize = 12;

    // Font 12, no scroll tips, two right-hand columns of fixed width, the
    // pull strips laid out for the narrow list; the header built.
    MainPageSelfSelListViewEX(const RectF& frame, ViewBaseController* controller);

    // Three columns that only the base's bookkeeping sees.
    void buildListHeader() override;
    // The header laid out 0 points high and hidden.
    void reloadTitle() override;
    [[nodiscard]] int getTitleRowHeight() const override { return 0; }
    // 5 characters whatever the argument.
    [[nodiscard]] int getonecolWidth(bool dynamic) const override;
    // The rows of the kind (view types as StockListView's).
    void FillRows() override;
    // Right-hand cells whose first line may run over two columns.
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;

    // Takes the engine's list id, rebuilds header and rows and redraws,
    // while the owning screen updates (or once when it forces an update);
    // nothing without an owning screen.
    void reloadTableViewData();

    // Requests of a page turn: view type 1010 asks with the period-statistics
    // rule, others with the normal one.
    void requestListData(int row, int typeId, int direction, int pos, int num) override;
    void requestNormalList(int row, int typeId, int direction, int pos, int num);
    void requestJDTJList(int row, int typeId, int direction, int pos, int num);

    void pageUp() override;
    void pageDown() override;
    void selfSelPageUp();
    void selfSelPageDown();
    void historyPageUp();
    void historyPageDown();
    void grailIndexPageUp();
    void grailIndexPageDown();
    void normalListPageUp();
    void normalListPageDown();
    void ZF5MinPageUp();
    void ZF5MinPageDown();

    // Makes row n the engine's current security (code, name, type and the
    // row's rowId as stk_homePageSelfSelIndex); nothing for a row number
    // outside the rows.
    void changeStock(int n);

private:
    // Right-hand column width.
    [[nodiscard]] int rightColumnWidth() const;
    void selfSelPage(bool up);
    void historyPage(bool up);
    void grailIndexPage(bool up);
    void serverPage(bool up);
    // Rows from source[first] while i < end, with the kind's cells.
    void appendRows(QList<StockList>& source, int first, qsizetype end,
                    void (*cells)(StockList&, ITEM_ROW&, int dspType));
};
