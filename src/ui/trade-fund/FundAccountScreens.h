#pragma once
// Fund account opening:
//
//   FundCompanyTable  slot 58, "选择基金公司": the fund companies of the last
//                     11925 reply; a tap keeps the company for the form
//                     (FundCompanyChoice) under a reading alert that the
//                     customer data (12053) closes, and opens the form;
//                     their link ended, the alert gives way to the
//                     time-out notice
//   FundOpenForm      slot 59, "基金开户": the customer data (12052) in
//                     editable fields, the kind of opening (a new account,
//                     or one the customer holds at the company), and the
//                     opening (11918)
//
// Each contact field takes what it is for (an address any text, the
// postcode and the mobile number digits, the telephone digits and "-",
// the e-mail address the characters of one); values go out whole, and a
// request too long for the catalogue is refused with an alert. Every
// appearance starts with a new account: the kind, its field and the value
// 1293 follow the drop-down. One opening at a time.
//
// Main thread only.

#include "platform/ui/ScrollView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/RequestWait.h"
#include "ui/trade-fund/FundForm.h"
#include "ui/trade-fund/FundMenus.h"


// The company the customer chose in the list, for the form; cleared when
// the session ends.
struct FundCompanyChoice {
    QString code;
    QString name;
    int row = -1;

    static FundCompanyChoice& current();
    void clear() { *this = FundCompanyChoice(); }
};

class FundCompanyTable : public FundLabelMenu {
public:
    static constexpr int kSlot = tradeslot::kFundCompanies;

    FundCompanyTable();

    [[nodiscard]] const QStringList& companies() const { return m_rows; }
    [[nodiscard]] AlertView* readingAlert() const { return m_reading.data(); }
    // A tap on a row (or its accessory).
    void CompanyMenuEnter(int row);
    void rowTapped(int row) override { CompanyMenuEnter(row); }

    void responseC(int number, const QVariant& userobj) override;
    // The form sent the customer data request the reading alert waits for.
    void awaitReading();

protected:
    QStringList buildRows() const override;

private:
    void closeReading();
    // The customer data can no longer come: the alert gives way to the
    // time-out notice over the form.
    void readingLost();

    QPointer<AlertView> m_reading;
    RequestWait m_readingRequest{[this] { readingLost(); }};
};

class FundOpenForm : public FundForm {
public:
    static constexpr int kSlot = tradeslot::kFundOpen;

    FundOpenForm();

    [[nodiscard]] TextField* companyField() const { return m_company; }
    [[nodiscard]] EntrustDropDownList* kindList() const { return m_kind; }
    [[nodiscard]] TextField* accountField() const { return m_account; }
    [[nodiscard]] TextField* addressField() const { return m_address; }
    [[nodiscard]] TextField* postcodeField() const { return m_postcode; }
    [[nodiscard]] TextField* telephoneField() const { return m_telephone; }
    [[nodiscard]] TextField* mobileField() const { return m_mobile; }
    [[nodiscard]] TextField* emailField() const { return m_email; }
    // 0 a new account, 1 an account held.
    [[nodiscard]] int openKind() const { return m_openKind; }

    void iconAction() override;
    void viewWillAppear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list, const IndexPath& indexPath) override;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;

private:
    // Where the content goes while the lowest fields are edited.
    static constexpr qreal kEditOffset = 120;

    void setKind(int kind);

    QPointer<ScrollView> m_scroll;
    QPointer<TextField> m_company;
    QPointer<EntrustDropDownList> m_kind;
    QPointer<TextField> m_account;
    QPointer<TextField> m_address;
    QPointer<TextField> m_postcode;
    QPointer<TextField> m_telephone;
    QPointer<TextField> m_mobile;
    QPointer<TextField> m_email;
    QString m_1018;
    QString m_1183;
    QString m_1184;
    int m_openKind = 0;
    bool m_isFirstEnter = true;
};
