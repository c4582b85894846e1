#pragma once
// The stock menus that switch to a screen of the trading screen manager
// with a list type per row:
//
//   StockSlotMenu   the base: a title and a table of rows, shown as they
//                   stand or numbered ("1.历史委托")
//   StockTransfer   screen 25, "股份报价转让": the intention and fixed-price
//                   orders (screen 26, list types 1 to 4), the deal
//                   confirmations (screen 27, list types 5 and 6) and the
//                   intention-quote list (the query host, list type 6);
//                   a menu of plain labels, each opening its row's screen
//                   by the label's text
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-kit/LabelMenuController.h"

#include <span>

struct StockMenuRow {
    const char16_t* title;
    int slot;
    int listType;
};

class StockSlotMenu : public MenuTableController {
public:
    void loadView() override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    StockSlotMenu(const QString& title, std::span<const StockMenuRow> rows, bool numbered = false);

private:
    QString m_menuTitle;
    std::span<const StockMenuRow> m_rows;
    bool m_numbered;
};

class StockTransfer : public LabelMenuController {
public:
    static constexpr int kSlot = tradeslot::kStockTransfer;

    StockTransfer();
    void menuEnter(const QString& label) override;
};
