#pragma once
// TransferInquiry: the intention-quote query form of the share quotation
// transfer business (trading screen 83, "意向行情查询"). It takes a security
// code and a business flag and opens the intention-quote list filtered by
// them (the query host, slot 13, list type 7). The intention-quote menu
// (slot 82) opens it with the quote's code, which the screen manager hands
// over through setCode().
//
// Every appearance shows the handed code and puts the flag back on its
// first entry ("意向买入"). The form sends no request of its own.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>

class TransferInquiry : public WTTableViewBaseController, public EntrustDropDownListDelegate {
public:
    static constexpr int kSlot = tradeslot::kTransferInquiry;
    // The list type of the query host that lists the quotes of one code
    // and flag.
    static constexpr int kFilteredListType = 7;

    TransferInquiry();

    void setCode(const QVariant& code) override;
    [[nodiscard]] QString code() const { return m_code; }

    // The flag titles in list order, and the flag code each sends ("" for
    // "全部": every flag).
    [[nodiscard]] static const QStringList& flagTitles();
    [[nodiscard]] static QString flagCode(int row);

    [[nodiscard]] TextField* codeField() const { return m_codeField.data(); }
    [[nodiscard]] EntrustDropDownList* flagList() const { return m_flagList.data(); }
    [[nodiscard]] Button* queryButton() const { return m_queryButton.data(); }

    // "查询": the quotes of the field's code and the chosen flag.
    void query();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

private:
    QString m_code;
    QPointer<TextField> m_codeField;
    QPointer<EntrustDropDownList> m_flagList;
    QPointer<Button> m_queryButton;
};
