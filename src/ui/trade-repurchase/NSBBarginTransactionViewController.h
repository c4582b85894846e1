#pragma once
// NSBBarginTransactionViewController: the NEEQ deal-confirmation order form
// (trading slot 120): list type 4 "成交确认买入" (order 85, maximum 48, the
// declarations of business 90), 5 "成交确认卖出" (86, 49, 89).
//
// Besides the quote order form's rows it takes the deal agreement number
// (1347) of the fixed-price declaration it answers, and lists below the
// form the declarations of the code being traded (the margin query list,
// show type 26), asked after each maximum. Touching a declaration copies
// its code, price and agreement number into the form. The NEEQ menu opens
// it empty; the fixed-price quote list (slot 38) presets the declaration
// (code and agreement number are used) before opening it.
//
// The success alert's button shows the trading menu of the current mode.
//
// Main thread only.

#include "ui/trade-framework/WTViewBase.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-margin/WTMarginCollectionView.h"
#include "ui/trade-repurchase/NeeqOrderForm.h"

class NSBBarginTransactionViewController : public NeeqOrderForm, public WTViewOperation {
public:
    static constexpr int kQuoteType = replytype::kQuoteNeeqDealConfirm;
    // The margin query list's show type of the fixed-price declarations.
    static constexpr int kQuoteListType = 26;

    NSBBarginTransactionViewController();
    ~NSBBarginTransactionViewController() override;

    void setCodeFromPreviousView(const QString& code) override { m_codeFromPreviousView = code; }
    void setPrice1041String(const QString& price) override { m_price1041String = price; }
    void setNumber1040String(const QString& quantity) override { m_number1040String = quantity; }
    void setAppointNumber1347String(const QString& agreement) override { m_appointNumber1347String = agreement; }

    [[nodiscard]] TextField* appointNumberTextField() const { return m_appointNumberTextField.data(); }
    [[nodiscard]] WTMarginCollectionView* listRowView() const { return m_listRowView.data(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void priceTextField(PriceTextField& field, int updown) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void onClicked(View* sender, const QVariant& userdata) override;

protected:
    bool applyListType(int type) override;
    [[nodiscard]] bool isSell() const override { return m_type == 5; }
    [[nodiscard]] QByteArray orderBusiness() const override { return isSell() ? "86" : "85"; }
    [[nodiscard]] QByteArray maximumBusiness() const override { return isSell() ? "49" : "48"; }
    [[nodiscard]] QString checkEntries() const override;
    [[nodiscard]] QString confirmationMessage() const override;
    [[nodiscard]] QString agreement() const override;
    void succeeded() override { showModeMenuWhenOnTop(); }
    void maximumArrived() override;
    void codeCleared() override;

private:
    QPointer<TextField> m_appointNumberTextField;
    QPointer<WTMarginCollectionView> m_listRowView;
    QString m_codeFromPreviousView;
    QString m_price1041String;
    QString m_number1040String;
    QString m_appointNumber1347String;
};
