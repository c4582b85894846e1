#pragma once
// The quote-repurchase menu and the new order:
//
//   RepurchaseMenu   slot 85, "报价回购": ten rows, each opening screen 49
//                    with the list type its title names (more titles are
//                    known than shown: the trading menu's dispatcher uses
//                    them); "报价回购电子签约" opens nothing
//   PriceRepurchase  slot 50, "新开回购": the product of the touched row of
//                    the product list (LIST12190) with the shareholder
//                    account of its market, the available funds (12328),
//                    the amount and the automatic renewal of a product
//                    that may renew; the order (12192) under a waiting
//                    alert with a 15-second time-out, its contract number
//                    or refusal; the success alert's button goes back to
//                    the product list (on the kit's form base)
//
// Each appearance of the form clears every product field before filling
// it from the row, so no value of the previous product stays.
//
// Main thread only.

#include "platform/ui/Label.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/PriceTextField.h"
#include "ui/trade-kit/LabelMenuController.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"

#include <QtCore/QPointer>

class Button;
class TextField;

class RepurchaseMenu : public LabelMenuController {
public:
    static constexpr int kSlot = tradeslot::kRepurchaseMenu;

    RepurchaseMenu();
    // The list type of screen 49 a title opens; -1 for none.
    [[nodiscard]] static int listTypeOf(const QString& title);
    void menuEnter(const QString& label) override;
};

class PriceRepurchase : public tradekit::TradeForm, public PriceTextFieldDelegate {
public:
    static constexpr int kSlot = tradeslot::kPriceRepurchase;
    static constexpr double kResultSeconds = 15;

    PriceRepurchase();
    ~PriceRepurchase() override;

    void setIndexSelectedRow(const QVariant& row) override;
    [[nodiscard]] int indexSelectedRow() const { return m_index; }

    [[nodiscard]] TextField* codeField() const { return m_code.data(); }
    [[nodiscard]] EntrustDropDownList* accountList() const { return m_accounts.data(); }
    [[nodiscard]] TextField* fundsField() const { return m_funds.data(); }
    [[nodiscard]] Label* unitLabel() const { return m_unit.data(); }
    [[nodiscard]] PriceTextField* amountField() const { return m_amount.data(); }
    [[nodiscard]] Button* renewBox() const { return m_renew.data(); }
    [[nodiscard]] Button* confirmButton() const { return submitButton(); }
    [[nodiscard]] Label* nameLabel() const { return m_name.data(); }
    [[nodiscard]] Label* termLabel() const { return m_term.data(); }
    [[nodiscard]] Label* rateLabel() const { return m_rate.data(); }
    [[nodiscard]] Label* earlyRateLabel() const { return m_early.data(); }
    [[nodiscard]] AlertView* confirmAlert() const { return alertMsg(); }
    [[nodiscard]] AlertView* resultAlert() const { return okmsg(); }
    [[nodiscard]] bool isTimerRunning() const { return m_submission.isTimerRunning(); }

    // The "确定" button.
    void iconAction() override;
    void submitAction() { iconAction(); }
    void toggleRenewal();

    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    void priceTextField(PriceTextField& field, int updown) override;
    PriceTextField* getPriceTextField() override { return m_amount.data(); }

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    QString refusalText() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void fillProduct();

    QPointer<TextField> m_code;
    QPointer<EntrustDropDownList> m_accounts;
    QPointer<TextField> m_funds;
    QPointer<Label> m_unit;
    QPointer<PriceTextField> m_amount;
    QPointer<Button> m_renew;
    QPointer<Label> m_name;
    QPointer<Label> m_term;
    QPointer<Label> m_rate;
    QPointer<Label> m_early;
    QString m_str1021;
    int m_index = 0;
};
