#pragma once
// NewSanBanMenuViewController: the NEEQ menu "股转系统" (trading slot 118),
// reached from the trading menu. Its eleven rows open, by their label:
// the limit and fixed-price form (slot 119, list types 0 to 3), the deal
// confirmation (120, 4 and 5; emptied of any declaration preset before),
// the mutual-report confirmation (121, 6 and 7), the fixed-price quote list
// (38, list type 4), and the two order lists made for each visit
// (WTNewSanBanListController: 0 the cancellable orders, 1 the orders).
//
// Main thread only.

#include "ui/trade-kit/LabelMenuController.h"

class NewSanBanMenuViewController : public LabelMenuController {
public:
    NewSanBanMenuViewController();

    void menuEnter(const QString& label) override;
};
