#pragma once
// The account-opening appointment forms, made new for each opening by the
// 预约开户 menu:
//  - AppointOpenAccountCounterDetailController ("预约柜台开户"): name and
//    sex, mobile number, identity-card number, date, city and branch; the
//    customer comes to the branch;
//  - AppointOpenAccountDoorDetailController ("预约上门开户"): name, mobile
//    number, home address, city and branch; staff visit.
// City and branch come from the branch service (1004, view type 1 or 2)
// and are picked in the bottom panel (PickerActionView; Enter confirms,
// Escape cancels); a city confirmed asks for its branches unless the form
// holds them already. The booking goes out as the 3006 appointment (service
// 301) and its answer's booking id is shown. The fields are checked in a
// fixed order and only the first failure is reported. The booking's
// waiting alert ends after the loading overlay's time-out (20 s) without an
// answer, with its time-out notice over the form. The rows last
// confirmed are kept in the user defaults CitySelectedRow and
// DepartmentSelectedRow. Clearing the form after a booking forgets the
// choices with the texts: what the buttons show is what a booking sends.
//
// Main thread only.

#include "market/model/SaleDepartmentInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/branches/PickerActionView.h"
#include "ui/shell/KeyboardCloseButton.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QPointer>

#include <memory>

class BarButtonItem;

class AppointOpenAccountFormBase : public ViewBaseController,
                                   public TextFieldDelegate,
                                   public PickerViewDataSource,
                                   public PickerViewDelegate {
public:
    static constexpr int kCityTag = 1;
    static constexpr int kDepartmentTag = 2;
    static constexpr int kDateTag = 3;
    static constexpr int kSuccessTag = 1;
    static constexpr int kAnswerTagKind = 1;
    static constexpr int kLongBranchName = 8;

    ~AppointOpenAccountFormBase() override;

    [[nodiscard]] ScrollView* findView() const { return m_findView.data(); }
    [[nodiscard]] TextField* nameTextField() const { return m_nameTextField.data(); }
    [[nodiscard]] TextField* phoneTextField() const { return m_phoneTextField.data(); }
    [[nodiscard]] Button* cityDropDownListBtn() const { return m_cityBtn.data(); }
    [[nodiscard]] Button* departmentDropDownListBtn() const { return m_departmentBtn.data(); }
    [[nodiscard]] Button* submitButton() const { return m_submitBtn.data(); }
    [[nodiscard]] PickerActionView* pickerActionView() const { return m_panel.data(); }
    [[nodiscard]] PickerView* myPickerView() const { return m_pickerView.data(); }
    [[nodiscard]] BarButtonItem* cancelBarButton() const { return m_cancelBar; }
    [[nodiscard]] BarButtonItem* okBarButton() const { return m_okBar; }
    [[nodiscard]] KeyboardCloseButton* closeBtn() const { return m_closeBtn.get(); }
    [[nodiscard]] AlertView* waitingAlertView() const { return m_waitingAlert.data(); }
    [[nodiscard]] const QStringList& cityarray() const { return m_cityarray; }
    [[nodiscard]] const QList<SaleDepartmentInfo>& mySalesDepartmentArray() const { return m_departments; }
    [[nodiscard]] int citySelectedRow() const { return m_citySelectedRow; }
    [[nodiscard]] int departmentSelectedRow() const { return m_departmentSelectedRow; }
    // The view type of this form's 1004 requests.
    [[nodiscard]] virtual int viewType1004() const = 0;

    void requestSales1004(int row);
    void setValueOnDepartmentDropDownListBtn();
    // The drop-down buttons (tags 1 city, 2 branch, 3 date).
    virtual void pickerViewSelect(int tag);
    void cancelSelected();
    void confirmSelected();
    // Submit: the checks, then the request.
    void btnAction();
    // Ends the editing of every field and scrolls the form to the top.
    void closeAction();
    virtual void setClear();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void responseSalesDepartmentInfo() override;
    // A city list or branch list asked for got no answer in its time: the
    // form on screen says so; choosing the city again asks again.
    void responseSalesDepartmentTimeout(int cityNo, int viewType) override;
    void response3006CommData(const QVariant& jsonData, int reqType) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;

    bool shouldReturn(TextField& field) override;
    int numberOfComponents(PickerView& picker) override;
    int numberOfRows(PickerView& picker, int component) override;
    QString titleForRow(PickerView& picker, int row, int component) override;
    void didSelectRow(PickerView& picker, int row, int component) override;
    qreal widthForComponent(PickerView& picker, int component) override;

protected:
    AppointOpenAccountFormBase();
    // Builds the form's rows into findView.
    virtual void buildFields() = 0;
    // The first failing check's message, or a null QString.
    virtual QString firstFault() = 0;
    virtual void sendAppointment() = 0;
    virtual void showSuccess(const QString& bookingId) = 0;
    // Text changes (any field).
    virtual void stopEditing() = 0;
    // The confirmed date picker (counter form only).
    virtual void confirmDate() {}

    TextField* addField(View* parent, const QString& label, qreal y, qreal fieldWidth, KeyboardType keyboard);
    Button* addDropDown(View* parent, const QString& label, qreal y, int tag);
    void addSubmitButton(View* parent, qreal y);
    void showWaiting();
    // No city or branch chosen: both rows 0, saved so.
    void resetChoices();
    // The common checks: name, then the mobile number.
    QString nameAndMobileFault() const;
    // City and branch as chosen (empty when none).
    QString chosenCity() const;
    QString chosenDepartment() const;
    [[nodiscard]] bool isShownScreen();
    void parse3006Service301(const QVariantMap& data, const QVariantMap& header);
    static QString checkText(const QString& text) { return QStringLiteral("  ") + text; }

    QPointer<ScrollView> m_findView;
    QPointer<TextField> m_nameTextField;
    QPointer<TextField> m_phoneTextField;
    QPointer<Button> m_cityBtn;
    QPointer<Button> m_departmentBtn;
    QPointer<Button> m_submitBtn;
    QPointer<PickerActionView> m_panel;
    QPointer<PickerView> m_pickerView;
    BarButtonItem* m_cancelBar = nullptr;
    BarButtonItem* m_okBar = nullptr;
    std::unique_ptr<KeyboardCloseButton> m_closeBtn;
    QPointer<AlertView> m_waitingAlert;
    QPointer<AlertView> m_successAlert;
    QStringList m_cityarray;
    QList<SaleDepartmentInfo> m_departments;
    // The city (1-based) whose branches the branch picker offers or waits for.
    int m_askedCity = 0;
    int m_citySelectedRow = 0;
    int m_departmentSelectedRow = 0;
    QString m_phoneStringUsedShow;
    QString m_departmentNameStringUsedShow;
    QList<QPointer<TextField>> m_fields;
};

class AppointOpenAccountCounterDetailController : public AppointOpenAccountFormBase {
public:
    AppointOpenAccountCounterDetailController();
    ~AppointOpenAccountCounterDetailController() override;

    [[nodiscard]] TextField* IDTextField() const { return m_idTextField.data(); }
    [[nodiscard]] Switch* sexSwitch() const { return m_sexSwitch.data(); }
    [[nodiscard]] Button* dateDropDownBtn() const { return m_dateBtn.data(); }
    [[nodiscard]] DatePicker* datePickerView() const { return m_datePicker.data(); }
    [[nodiscard]] QString selectedDateStringUsedShow() const { return m_selectedDate; }
    int viewType1004() const override { return 1; }

    [[nodiscard]] QString valueOfSexSwitch() const;
    QString valueOnDateBtn();
    // The date wheel moved.
    void selectedDate();
    void pickerViewSelect(int tag) override;
    void setClear() override;
    // Today in Asia/Shanghai as "yyyy-MM-dd".
    [[nodiscard]] static QString today();

protected:
    void buildFields() override;
    QString firstFault() override;
    void sendAppointment() override;
    void showSuccess(const QString& bookingId) override;
    void stopEditing() override;
    void confirmDate() override;

private:
    QPointer<TextField> m_idTextField;
    QPointer<Switch> m_sexSwitch;
    QPointer<Button> m_dateBtn;
    QPointer<DatePicker> m_datePicker;
    QString m_selectedDate;
};

class AppointOpenAccountDoorDetailController : public AppointOpenAccountFormBase {
public:
    AppointOpenAccountDoorDetailController();

    [[nodiscard]] TextField* addressTextField() const { return m_addressTextField.data(); }
    int viewType1004() const override { return 2; }
    void setClear() override;

protected:
    void buildFields() override;
    QString firstFault() override;
    void sendAppointment() override;
    void showSuccess(const QString& bookingId) override;
    void stopEditing() override;

private:
    QPointer<TextField> m_addressTextField;
};
