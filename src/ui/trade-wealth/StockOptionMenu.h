#pragma once
// StockOptionMenu, slot 124, "个股期权": the main menu of the stock-option
// mode, six collapsible sections (option trading, cancel, queries, bank
// transfers, settings, exit). A row opens its screen by its title; the two
// sections without rows act on their header: "撤单" opens the cancellable
// option orders (query host 13, list 20) and "退出" asks to leave trading.
//
// Every row first forgets the contract picked in the contract search, so
// the order form opens without one. Locking and unlocking need the
// ordinary account too: the form (128) opens at once when the login's tag
// 1831 says the option account speaks for itself or when this trading
// login has made its second login; otherwise the second login (92) comes
// first and continues to the form. The second login belongs to the
// trading login that made it and goes at logout.
//
// The account switch and the exit end the session through the engine's
// one logout() (AccordionMenu). After a login the trading and query
// sections are open and the others closed.
//
// Main thread only.

#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/AccordionMenu.h"

class StockOptionMenu : public AccordionMenu {
public:
    static constexpr int kSlot = tradeslot::kStockOptionMenu;

    StockOptionMenu();
    ~StockOptionMenu() override;

    void loadView() override;
    void loadListData() override;
    void menuEnter(const QString& rowText, const QString& sectionName) override;
    // stockOptionMenuEnter:, the router by row title.
    void stockOptionMenuEnter(const QString& title);

    void sectionOpened(SectionHeaderView& header, int section) override;

protected:
    [[nodiscard]] bool opensAfterLogin(int section) const override { return section == 0 || section == 2; }
};
