#pragma once
// DJRProductSubscribeViewController: "银行理财认购", the bank-wealth product
// subscription, made by the trading menu for each visit (view type 2). The
// form above: a six-character product code typed (or a row of the product
// list below tapped) asks for the product (12604 of the type 1) and then the
// available funds for it (12612 of the type 29); the customer's kind
// (individual, institution) picks the minimum and additional amounts; the
// amount and "确认" send the subscription (12606) after a confirmation.
// Below, the subscribable products (the bank-wealth list type 7).
//
// Replies count only while the screen shows; a refusal of its own requests
// (12604, 12606, 12612) shows the server's text under "详细信息". A code
// typed empties what the form showed of the product before, and only an
// answer of that code's product shows. The product's look-up and the funds
// asked after it are awaited (tradekit::LookUpWait): either lost, the
// notice shows and "确认" looks the product up again; while one is out
// "确认" waits for it.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-wealth/BankWealthLists.h"

#include <QtCore/QPointer>

class DJRProductSubscribeViewController : public tradekit::TradeForm {
public:
    static const QString kClassName;
    // The request types of this screen: a page of products, one product, the funds.
    static constexpr int kProductList = 2;
    static constexpr int kOneProduct = 1;
    static constexpr int kFunds = 29;

    DJRProductSubscribeViewController();
    ~DJRProductSubscribeViewController() override;

    void setViewType(const QVariant& type) override { m_viewType = type; }
    [[nodiscard]] int viewTypeFlag() const { return m_viewTypeFlag; }

    [[nodiscard]] TextField* productCode() const { return m_productCode.data(); }
    [[nodiscard]] TextField* amountMoney() const { return m_amountMoney.data(); }
    [[nodiscard]] Label* productName() const { return m_productName.data(); }
    [[nodiscard]] Label* increaseMoney() const { return m_increaseMoney.data(); }
    [[nodiscard]] Label* upperLimit() const { return m_upperLimit.data(); }
    [[nodiscard]] Label* lowerLimit() const { return m_lowerLimit.data(); }
    [[nodiscard]] Label* availableMoney() const { return m_availableMoney.data(); }
    [[nodiscard]] QString companyCode() const { return m_companyCode; }
    [[nodiscard]] Button* confirmBtn() const { return m_submit.data(); }
    [[nodiscard]] WTMultiFinancialListView* listView() const { return m_list.data(); }
    [[nodiscard]] AlertView* confirmation() const { return m_AlertMsg.data(); }

    // "确认" and "重置".
    void submit();
    void reset();

    void iconAction() override { submit(); }
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void onClicked(View* sender, const QVariant& userdata) override;

protected:
    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void codeChanged();
    void requestProduct(const QString& code);
    void showProduct();
    void clearFields(bool withCode);

    QVariant m_viewType;
    int m_viewTypeFlag = 0;
    QPointer<TextField> m_productCode;
    QPointer<TextField> m_amountMoney;
    QPointer<Label> m_productName;
    QPointer<Label> m_increaseMoney;
    QPointer<Label> m_upperLimit;
    QPointer<Label> m_lowerLimit;
    QPointer<Label> m_availableMoney;
    QPointer<Button> m_resetBtn;
    QPointer<WTMultiFinancialListView> m_list;
    QString m_companyCode;
    tradekit::LookUpWait m_lookUpWait{this};
};
