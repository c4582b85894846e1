#pragma once
// TransferMenuController: the ordinary account's bank-transfer menu
// "银证转账" (trading slot 1), shown by the manager's command 900. Its four
// numbered rows open the bank-transfer form (slot 11) with the list type
// of the row's title: 银行转证券 0, 证券转银行 1, 转账查询 3, 银行余额 2.
//
// Main thread only.

#include "ui/trade-framework/WTTableViewBaseController.h"

class TransferMenuController : public MenuTableController {
public:
    TransferMenuController();

    // The list type of a (numbered) row title; -1 for none.
    [[nodiscard]] static int listTypeOfTitle(const QString& title);

    void loadView() override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;
};
