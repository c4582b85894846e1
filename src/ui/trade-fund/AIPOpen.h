#pragma once
// AIPOpen: trading slot 104, "基金定时定额登记": the registration of a
// fixed-amount investment plan (12082).
//
// The customer names the fund by its code (looked up, 11916) or by a fund
// company and one of its funds (the lists of 11924 and 11916 by company),
// an investment mode of the login (its codes 1398 and day hints 1397), the
// cycle day, the dates and the amount. On appearance the form asks for the
// available funds (11104), then, while it holds none, the companies
// (11924), then the funds of the first company. The funds are awaited
// as an order form's maximum (MaximumWait): lost, they show "-" with the
// time-out notice, the companies are asked all the same, and the
// registration button asks for the funds again. The companies, the funds
// of a company and the code's look-up are awaited as a code's look-up
// (tradekit::LookUpWait): lost, the time-out notice shows and the
// registration button asks again. A fund row fills the code,
// the name, the company and the company code together; picking another
// company empties the fund and its company code until a fund of that
// company is chosen, so an order never carries the fund of one company
// under another company's code.
//
// The first sending asks the server to check the fund against the
// customer (1396 "1", 1515 "0"); a warning in the answer ("风险提示") is
// confirmed by sending again with 1396 "0" and 1515 "1". Lists and dates
// are chosen on wheels in a sheet (确定, 取消; Escape cancels).
//
// Main thread only.

#include "platform/ui/ActionSheet.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/PickerView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-fund/FundForm.h"
#include "ui/trade-kit/MaximumWait.h"
#include "ui/trade-kit/TextListPickerSource.h"

struct ListNormal;

class AIPOpen : public FundForm, public ActionSheetDelegate, public TextListPickerSource {
public:
    static constexpr int kSlot = tradeslot::kAIPOpen;

    // The wheels: the list of a field or a date.
    enum class Wheel { Company = 0, FundName = 1, Mode = 2, StartDate = 3, EndDate = 4 };

    AIPOpen();

    [[nodiscard]] TextField* fundCode() const { return m_fundCode; }
    [[nodiscard]] TextField* fundCompany() const { return m_fundCompany; }
    [[nodiscard]] const QString& fundCompanyCode() const { return m_fundCompanyCode; }
    [[nodiscard]] TextField* fundName() const { return m_fundName; }
    [[nodiscard]] TextField* aipType() const { return m_AIPType; }
    [[nodiscard]] const QString& aipTypeCode() const { return m_AIPTypeCode; }
    [[nodiscard]] TextField* cycleDay() const { return m_cycleDay; }
    [[nodiscard]] TextField* startDate() const { return m_startDate; }
    [[nodiscard]] TextField* endDate() const { return m_endDate; }
    [[nodiscard]] TextField* aipAmount() const { return m_AIPAmount; }
    [[nodiscard]] Label* availableAmount() const { return m_availableAmount; }
    [[nodiscard]] Button* detailButton() const { return m_btnDetail; }
    [[nodiscard]] const QStringList& companyNames() const { return m_companyNameArray; }
    [[nodiscard]] const QStringList& fundNames() const { return m_fundNameArray; }
    [[nodiscard]] ActionSheet* sheet() const { return m_sheet.data(); }
    [[nodiscard]] AlertView* warningAlert() const { return m_JJWarningAlert.data(); }
    [[nodiscard]] AlertView* fundInfoAlert() const { return m_Promsg.data(); }
    [[nodiscard]] bool isAwaitingFunds() const { return m_fundsWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingCompanies() const { return m_companiesWait.isAwaiting(); }
    [[nodiscard]] bool isAwaitingCompanyFunds() const { return m_companyFundsWait.isAwaiting(); }

    // Opens the wheel of a field, on the row of the field's text.
    void openWheel(Wheel wheel);
    // The field a wheel fills.
    [[nodiscard]] TextField* wheelField(Wheel wheel) const;
    // The wheel's 确定 (the pending row, or the date).
    void confirmWheel();
    // The pending row of a list wheel (the customer turned it).
    void selectWheelRow(int row) { m_selectrow = row; }
    // The fund information alert.
    void detailAction();

    void iconAction() override;
    void setClear();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void formReply(int number, const QVariant& userobj) override;
    bool shouldBeginEditing(TextField& field) override;
    void clickedButtonAtIndex(ActionSheet& sheet, int index) override;
    using FundForm::clickedButtonAtIndex;

protected:
    void buildForm(View* content) override;
    bool sendOrder() override;
    void resultClosed() override {}
    void otherAlertTapped(AlertView& alert, int index) override;

private:
    TextField* addPlanField(View* parent, const QString& caption, qreal x, qreal y);
    void fillFundList(bool fillForm);
    void fillForm(int row);
    bool sendPlan(bool confirmed);
    void stopEditing();
    // The available funds (11104).
    void requestFunds();
    void fundsTimedOut();
    // The companies (11924), while the form holds none.
    void requestCompanies();
    // The funds of the company chosen (11916 by company): of the first
    // company (kFundInfoPlanCompany, listed only), or of one picked on the
    // wheel (kFundInfoPlanCode, its first fund filling the form).
    void requestCompanyFunds(int infoType);
    // The registration button: what was lost is asked again.
    void askAgainIfLost();

    QPointer<ScrollView> m_mainView;
    QPointer<TextField> m_fundCode;
    QPointer<TextField> m_fundCompany;
    QPointer<TextField> m_fundName;
    QPointer<TextField> m_AIPType;
    QPointer<TextField> m_cycleDay;
    QPointer<TextField> m_startDate;
    QPointer<TextField> m_endDate;
    QPointer<TextField> m_AIPAmount;
    QPointer<Label> m_availableAmount;
    QPointer<Button> m_btnDetail;
    QPointer<ActionSheet> m_sheet;
    QPointer<PickerView> m_pickerView;
    QPointer<DatePicker> m_datePickerView;
    QPointer<AlertView> m_JJWarningAlert;
    QPointer<AlertView> m_Promsg;
    QString m_fundCompanyCode;
    QString m_AIPTypeCode;
    QStringList m_companyNameArray;
    QStringList m_companyCodeArray;
    QList<ListNormal> m_fundArray;
    QStringList m_fundNameArray;
    int m_selectedDateRow = -1;
    Wheel m_wheel = Wheel::Company;
    QString m_strBeginDate;
    QString m_strEndDate;
    QString m_tempCode;
    QString m_tempAmount;
    QString m_tempCycle;
    tradekit::MaximumWait m_fundsWait{this, [this] { fundsTimedOut(); }};
    tradekit::LookUpWait m_companiesWait{this};
    tradekit::LookUpWait m_companyFundsWait{this};  // the first company's
    // m_infoWait (kFundInfoPlanCode) awaits the funds of a company picked
    // on the wheel, not a code's look-up.
    bool m_infoByCompany = false;
};
