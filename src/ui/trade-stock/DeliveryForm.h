#pragma once
// DeliveryForm: the date form of the delivery statement (trading screen 99,
// "交割单查询"). Two rows, the start and the end date, edited by one date
// picker (a tapped row chooses which); "查看" checks their order and opens
// the margin query host's delivery statement list (screen 33, list type
// 22), which reads the dates through getStart and getEnd. Every visit
// starts from the default range: 30 days ago to today.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>


class DeliveryForm : public WTTableViewBaseController, public WTDateRangeSource {
public:
    static constexpr int kSlot = 99;
    static constexpr int kListHost = 33;
    static constexpr int kListType = 22;

    DeliveryForm();

    [[nodiscard]] QString getStart() const override { return m_strbegin; }
    [[nodiscard]] QString getEnd() const override { return m_strend; }
    [[nodiscard]] const QStringList& flagdatearray() const { return m_flagdatearray; }
    [[nodiscard]] DatePicker* pickerView() const { return m_pickerView; }

    // The picker moved to the date (yyyyMMdd).
    void changedDate(const QString& date);
    // "查看".
    void iconAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    qreal heightForRow(TableView& table, const IndexPath& indexPath) override;
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

private:
    void setDates(const QString& begin, const QString& end);
    void showInPicker(const QString& date);

    QPointer<DatePicker> m_pickerView;
    QPointer<Button> m_enterBtn;
    QStringList m_array;
    QStringList m_datearray;
    QStringList m_flagdatearray;
    QString m_strbegin;
    QString m_strend;
    int m_nRowIndex = 0;
    bool m_isBegin = true;
    bool m_isEnd = false;
};
