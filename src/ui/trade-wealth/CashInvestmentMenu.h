#pragma once
// CashInvestmentMenu: trading screen 94, "汀兰盈", the cash-management
// product menu the trading menu opens for 澈泉通, 蔚禾通, 现金理财 and 汀兰盈.
// One section of labels (the kit's label menu); which labels, by the build's
// firm code (DataEngine::flag) through a build setting mapping firm codes
// to the row sets A to G (QNV_CASH_MENU_VARIANTS, "code=letter,..."): a
// code the mapping does not name gets the set D, the firm's own; "none"
// gives an empty menu. A label opens its screen by its text (a product
// form, the repurchase and cash-product host 49 or the fund query host 44
// with a list type); "基金账户开户" first asks to accept the fund-account
// agency agreement, then opens 49 with the list type 26. The labels without
// a function open nothing.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-kit/LabelMenuController.h"

#include <QtCore/QPointer>

class CashInvestmentMenu : public LabelMenuController, public AlertViewDelegate {
public:
    static constexpr int kSlot = tradeslot::kCashProductMenu;

    enum class Variant { None, A, B, C, D, E, F, G };

    CashInvestmentMenu();

    // The variant of a firm code under a mapping "code=letter,...".
    [[nodiscard]] static Variant variantOf(const QString& firmCode, const QString& mapping);
    // The mapping of this build; tests replace it (menus made afterwards follow it).
    [[nodiscard]] static QString& variantMapping();
    [[nodiscard]] static QStringList rowsOf(Variant variant);

    [[nodiscard]] AlertView* newalert() const { return m_newalert.data(); }

    // FundMenuEnter: opens a label's function.
    void menuEnter(const QString& label) override;
    // The fund-account agency agreement.
    void startAlert();
    void clickedButtonAtIndex(AlertView& alert, int index) override;

private:
    QPointer<AlertView> m_newalert;
};
