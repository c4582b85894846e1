#pragma once
// DateRangeForm: the date form of a date-range list. Two rows, the start
// and the end date, edited by one date picker (a tapped row chooses
// which); "查看" checks their order and opens the list's screen, which
// reads the dates through getStart and getEnd. Every visit starts from the
// default range: 30 days ago to today. Each form names its title, the
// list's slot and the list type it is opened with.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class DateRangeForm : public WTTableViewBaseController, public WTDateRangeSource {
public:
    DateRangeForm(const QString& title, int listSlot, const QVariant& listType);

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
    int m_listSlot = 0;
    QVariant m_listType;
    int m_nRowIndex = 0;
    bool m_isBegin = true;
    bool m_isEnd = false;
};
