#pragma once
// WTDateBaseController: the base of the date-range history screens. Its
// panel holds a start date (30 days ago) and an end date (today), both
// read-only and filled by a sliding date picker opened by touching the
// field, and a confirm button that checks the order of the two dates
// before the subclass's queryData() runs (an equal start and end pass;
// a start after the end shows "开始日期不能大于结束日期").
//
// The date fields are the kit's form fields (tradekit::makeFormField).
//
// Subclasses build their list below the panel after calling the base's
// loadSelfView(), put getBeginDate()/getEndDate() (yyyyMMdd) into their
// requests and answer queryData().
//
// Main thread only.

#include "ui/trade-framework/CustomDatePicker.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include <QtCore/QPointer>

class Button;
class TextField;
class WT_BG;

class WTDateBaseController : public WTViewBaseController, public CustomDatePickerDelegate {
public:
    WTDateBaseController();
    // The captions of the two dates ("开始日期" and "终止日期" by default).
    WTDateBaseController(const QString& beginCaption, const QString& endCaption);

    [[nodiscard]] int listType() const { return m_listType; }
    void setListType(int type) { m_listType = type; }
    void setListType(const QVariant& type) override { m_listType = type.toInt(); }

    [[nodiscard]] TextField* beginDate() const;
    [[nodiscard]] TextField* endDate() const;
    [[nodiscard]] CustomDatePicker* datePicker() const;
    [[nodiscard]] Button* confirmButton() const;
    [[nodiscard]] WT_BG* panel() const;
    [[nodiscard]] int selectedDateType() const { return m_selectedDateType; }

    // The fields' texts without the dashes (yyyyMMdd).
    [[nodiscard]] QString getBeginDate() const;
    [[nodiscard]] QString getEndDate() const;

    // The confirm button.
    void doQuery();
    // Hook: clear the list and ask for the first page.
    virtual void queryData() {}
    // Opens the picker for the field under the button (tag 0 start, 1 end).
    void selectDate(Button& sender);
    void getSelectedDate(CustomDatePicker& picker, const QString& date) override;

    void loadSelfView() override;

private:
    QPointer<TextField> m_beginDate;
    QPointer<TextField> m_endDate;
    QPointer<CustomDatePicker> m_datePicker;
    QPointer<Button> m_confirm;
    QPointer<WT_BG> m_panel;
    QString m_beginCaption = QStringLiteral("开始日期");
    QString m_endCaption = QStringLiteral("终止日期");
    int m_selectedDateType = 0;
    int m_listType = 0;
};
