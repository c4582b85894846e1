#pragma once
// MarginMenu: the main menu of margin trading (trading slot 28, "融资融券"):
// eight collapsible sections (collateral orders, credit orders, cancels,
// queries, collateral transfer, bank transfers, other business, settings)
// whose row labels open the margin screens. The label dispatch also takes the wordings of
// other menu layouts for the same functions. Before an order form opens,
// its preset security (and, for the credit and repayment forms, the
// contract strings) is cleared, so the form opens without one.
//
// The menu sends nothing itself. After a login the collateral, credit and
// query sections are open and the others closed.
//
// Main thread only.

#include "ui/trade-framework/AccordionMenu.h"

class MarginMenu : public AccordionMenu {
public:
    MarginMenu();
    ~MarginMenu() override;

    void loadView() override;
    void loadListData() override;
    void menuEnter(const QString& rowText, const QString& sectionName) override;
    // marginMenuEnter:, the label dispatch.
    void marginMenuEnter(const QString& label) { menuEnter(label, QString()); }

protected:
    [[nodiscard]] bool opensAfterLogin(int section) const override
    {
        return section == 0 || section == 1 || section == 3;
    }
};
