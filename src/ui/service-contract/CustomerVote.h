#pragma once
// CustomerVote (trading screen 109, "网上投票"): a shareholder vote through
// the trading server (12246). The customer types the 6-character vote code,
// sees the security's name (11102), gets the shareholder account of that
// market (preferring the account flagged 1394 "1"; "选择" picks another),
// types the motion ("委托价格") and the choice ("委托数量"), confirms, and
// the screen sends the texts as typed. The answer is shown; closing a
// success returns to the previous screen, a failure leaves the cleared form.
//
// Fields accept letters, digits and "." only. Checks, in order: a code, a
// quantity, a code of exactly six characters, the code's security found
// (its look-up is awaited, tradekit::LookUpWait: while out, "正在查询";
// lost, the notice, and the vote button asks again). One vote at a time (the
// kit's form base): the screen sets no time-out, the waiting alert stays
// until a reply or "返回", and the answer of a vote shows also after
// "返回".
//
// Main thread only.

#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "ui/trade-kit/LookUpWait.h"
#include "ui/trade-kit/TextListPickerSource.h"
#include "ui/trade-kit/TradeForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class LoginBG;

class CustomerVote : public tradekit::TradeForm, public TextListPickerSource {
public:
    static constexpr int kCodeLength = 6;
    static constexpr qreal kEditOffset = 35;

    CustomerVote();
    ~CustomerVote() override;

    [[nodiscard]] ScrollView* mainView() const { return m_mainView.data(); }
    [[nodiscard]] TextField* tx0() const { return m_tx0.data(); }
    [[nodiscard]] TextField* tx1() const { return m_tx1.data(); }
    [[nodiscard]] Label* tsname() const { return m_tsname.data(); }
    [[nodiscard]] TextField* tx2() const { return m_tx2.data(); }
    [[nodiscard]] TextField* tx3() const { return m_tx3.data(); }
    [[nodiscard]] Button* chooseButton() const { return m_choose.data(); }
    [[nodiscard]] Button* okButton() const { return m_ok.data(); }
    [[nodiscard]] Button* clearButton() const { return m_clear.data(); }
    [[nodiscard]] PickerView* pickerView() const { return m_pickerView.data(); }
    [[nodiscard]] AlertController* accountSheet() const { return m_sheet.data(); }
    [[nodiscard]] const QStringList& mArray() const { return m_mArray; }
    [[nodiscard]] int getSelectRow() const { return m_selectrow; }
    [[nodiscard]] QString str1036() const { return m_str1036; }
    [[nodiscard]] AlertView* AlertMsg() const { return alertMsg(); }

    // The code field changed.
    void stopEditing();
    // "选择": the account picker.
    void done();
    // "确定" (tag 0) and "清空" (tag 1).
    void iconAction(int tag);
    // "确定".
    void iconAction() override { iconAction(0); }
    // The security information of the code: its name and the account of
    // its market.
    void showSecurity();

    void showCloseKeyBoard(const QVariantMap& userInfo) override;
    void hideCloseKeyBoard(const QVariantMap& userInfo) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    View* makeBackground(const RectF& bounds) override;
    void buildForm(View* content) override;
    bool sendOrder() override;
    [[nodiscard]] int quoteType() const override;
    [[nodiscard]] tradekit::LookUpWait* quoteWait() override { return &m_quoteWait; }
    void quoteArrived() override { showSecurity(); }
    void formReply(int number, const QVariant& userobj) override;

private:
    void clearForm(bool fromButton);
    PickerView* makePicker();
    // Asks the security (11102) of the code m_str1036.
    void lookUp();

    QPointer<ScrollView> m_mainView;
    QPointer<LoginBG> m_loginBG1;
    QPointer<TextField> m_tx0;
    QPointer<TextField> m_tx1;
    QPointer<Label> m_tsname;
    QPointer<TextField> m_tx2;
    QPointer<TextField> m_tx3;
    QPointer<Button> m_choose;
    QPointer<Button> m_ok;
    QPointer<Button> m_clear;
    QPointer<PickerView> m_pickerView;
    QPointer<AlertController> m_sheet;
    QString m_str1036;
    QString m_quotedCode;  // the code whose security came; empty: none
    tradekit::LookUpWait m_quoteWait{this};
    bool m_watchingCode = false;
    // The account sheet covers the screen: its coming and going is no
    // leaving and no fresh showing of the form.
    bool m_sheetShown = false;
};
