#pragma once
// The monthly cash product's screens and the product registration:
//
//   CashRegister             slot 95: registers a product with a reserved
//                            amount (12296 with 1737); the products list
//                            (12294) below, the withdrawable funds (11104)
//   CqtKaiTong               slot 133, "开通汀兰盈": opens the product with
//                            or without automatic subscription (12296, 1026
//                            1 or 0, no amount); asks for the products itself
//                            when the engine holds none
//   CqtStatusMainten         slot 134, "修改汀兰盈": sets a contract's status
//                            (12304, 1026 0 normal, 1 suspended) above the
//                            contracts list, five a page
//   CashInfomationTable      slot 135, "查询汀兰盈": the contracts list, ten a
//                            page; a row's every field in an alert
//   CashCancelMonthContract  slot 136, "取消汀兰盈": cancels a contract (12306
//                            of the type 2) above the contracts list
//
// The contracts list (CashContractListView) is the kit's configured-column
// list of the reply 12301: it pages forward only while the total lies beyond
// the page, never wraps, and tells its screen of a tapped row. The forms fill
// their choices from the engine's records of the list reply they see while
// shown. Amounts are typed as exact decimals (digits, at most one point
// after a digit). Replies reach a form only while it shows, except a
// cancellation's result, which the contract screen takes by its request type
// wherever the customer is.
//
// Main thread only.

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/TradeForm.h"
#include "ui/trade-kit/WTStockListView.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

// The 12301 contracts list, `pageRows` records a page.
class CashContractListView : public WTStockListView {
public:
    CashContractListView(const RectF& frame, ViewController* controller, int pageRows);

    [[nodiscard]] int getCanShowRowCount() const override { return m_pageRows; }
    void pageUp() override;
    void pageDown() override;

private:
    int m_pageRows;
};

// The products list of the registration (12294), a page of 14.
class CashProductListView : public WTStockListView {
public:
    CashProductListView(const RectF& frame, ViewController* controller);
};

class CashRegister : public tradekit::TradeForm {
public:
    static constexpr int kSlot = tradeslot::kCashRegister;

    CashRegister();

    [[nodiscard]] EntrustDropDownList* productList() const { return m_product.data(); }
    [[nodiscard]] Label* nameLabel() const { return m_name.data(); }
    [[nodiscard]] TextField* companyField() const { return m_company.data(); }
    [[nodiscard]] TextField* fundsField() const { return m_funds.data(); }
    [[nodiscard]] TextField* amountField() const { return m_amount.data(); }
    [[nodiscard]] Button* registerButton() const { return m_submit.data(); }
    [[nodiscard]] CashProductListView* listView() const { return m_list.data(); }
    [[nodiscard]] AlertView* confirmation() const { return m_AlertMsg.data(); }

    // "登记".
    void submit();

    void iconAction() override { submit(); }
    void showSelfView() override;
    void viewWillDisappear(bool animated) override;
    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void fillProducts();
    void showProduct(const QString& code);

    QStringList m_codeList;
    QStringList m_nameList;
    QStringList m_companynameList;
    QPointer<EntrustDropDownList> m_product;
    QPointer<Label> m_name;
    QPointer<TextField> m_company;
    QPointer<TextField> m_funds;
    QPointer<TextField> m_amount;
    QPointer<CashProductListView> m_list;
    bool m_awaitingFunds = false;
};

class CqtKaiTong : public tradekit::TradeForm, public LOGINDropDownListDelegate {
public:
    static constexpr int kSlot = tradeslot::kCashOpening;

    CqtKaiTong();

    [[nodiscard]] LOGINDropDownList* productList() const { return m_product.data(); }
    [[nodiscard]] TextField* nameField() const { return m_name.data(); }
    [[nodiscard]] Button* checkBox() const { return m_check.data(); }
    [[nodiscard]] bool isSelected() const { return m_isSelected; }
    [[nodiscard]] Button* openButton() const { return m_submit.data(); }
    [[nodiscard]] AlertView* confirmation() const { return m_AlertMsg.data(); }
    [[nodiscard]] int selectrow() const { return m_selectrow; }

    void checkBtnAction();
    // "开  通".
    void item0pressed();

    void iconAction() override { item0pressed(); }
    void showSelfView() override;
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath) override;

protected:
    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* content) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void setProductName();

    QStringList m_codeList;
    QStringList m_nameList;
    QPointer<LOGINDropDownList> m_product;
    QPointer<TextField> m_name;
    QPointer<Button> m_check;
    int m_selectrow = 0;
    bool m_isSelected = true;
    bool m_askedProducts = false;
};

// What the two contract forms share: the grey form over the contracts list,
// the choices from the list's records.
class CashContractForm : public tradekit::TradeForm, public LOGINDropDownListDelegate {
public:
    [[nodiscard]] LOGINDropDownList* codeList() const { return m_code.data(); }
    [[nodiscard]] CashContractListView* listView() const { return m_list.data(); }
    [[nodiscard]] AlertView* confirmation() const { return m_AlertMsg.data(); }
    [[nodiscard]] int selectrow() const { return m_selectrow; }

    // The submit button.
    virtual void item0pressed() = 0;
    void iconAction() override { item0pressed(); }

    void showSelfView() override;
    void viewDidDisappear(bool animated) override;

protected:
    CashContractForm(const QString& name, const QString& title, int pageRows);
    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* root) override;
    // A drop-down list of the form's choices at the frame.
    LOGINDropDownList* addPicker(View* form, const RectF& frame);
    // The contract records as the engine keeps them.
    [[nodiscard]] static QList<const ListNormal*> records();
    // The record of a row's tag (the last occurrence counts); empty outside.
    [[nodiscard]] static QString recordValue(int row, QStringView tag);
    // The form's own rows (the list below), once.
    virtual void buildFields(View* form) = 0;

    QString m_title;
    int m_pageRows;
    QPointer<LOGINDropDownList> m_code;
    QPointer<CashContractListView> m_list;
    int m_selectrow = 0;
};

class CqtStatusMainten : public CashContractForm {
public:
    static constexpr int kSlot = tradeslot::kCashContractStatus;

    CqtStatusMainten();

    [[nodiscard]] TextField* nameField() const { return m_name.data(); }
    [[nodiscard]] LOGINDropDownList* statusList() const { return m_status.data(); }

    void item0pressed() override;
    void onClicked(View* sender, const QVariant& userdata) override;
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath) override;
    void viewDidDisappear(bool animated) override;

protected:
    void buildFields(View* form) override;
    bool sendOrder() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void fillForm();

    QStringList m_codeList;
    QStringList m_nameList;
    QPointer<TextField> m_name;
    QPointer<LOGINDropDownList> m_status;
};

class CashInfomationTable : public WTViewBaseController {
public:
    static constexpr int kSlot = tradeslot::kCashContractInfo;
    static constexpr int kPageRows = 10;

    CashInfomationTable();

    [[nodiscard]] CashContractListView* listRowView() const { return m_list.data(); }
    [[nodiscard]] AlertView* detailAlert() const { return m_detail.data(); }

    void loadSelfView() override;
    void showSelfView() override;
    void viewDidDisappear(bool animated) override;
    void setViewTitleV(int total, int page) override;
    void onClicked(View* sender, const QVariant& userdata) override;

private:
    QPointer<CashContractListView> m_list;
    QPointer<AlertView> m_detail;
};

class CashCancelMonthContract : public CashContractForm {
public:
    static constexpr int kSlot = tradeslot::kCashContractCancel;
    // The request type of its cancellation (12306).
    static constexpr int kCancelType = 2;

    CashCancelMonthContract();

    [[nodiscard]] TextField* companyField() const { return m_company.data(); }
    [[nodiscard]] Label* nameLabel() const { return m_name.data(); }
    [[nodiscard]] TextField* shareField() const { return m_share.data(); }
    [[nodiscard]] AlertView* sendmsg() const { return m_okmsg.data(); }
    [[nodiscard]] bool isPending() const { return isOrderPending(); }

    void item0pressed() override;
    void setViewTitleV(int total, int page) override;
    void onClicked(View* sender, const QVariant& userdata) override;
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath) override;

protected:
    void buildFields(View* form) override;
    bool sendOrder() override;
    // The result's "返回": the contracts page again.
    void resultClosed() override;
    void formReply(int number, const QVariant& userobj) override;

private:
    void setProductName();
    void showContract(int row);

    QStringList m_companyNameList;
    QStringList m_productCodeList;
    QStringList m_productNameList;
    QStringList m_productShareList;
    QPointer<TextField> m_company;
    QPointer<Label> m_name;
    QPointer<TextField> m_share;
};
