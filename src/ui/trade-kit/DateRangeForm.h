#pragma once
// DateRangeForm: the date form of a date-range list. Two rows, the start
// and the end date, edited by one date picker (a tapped row chooses
// which); "查看" checks their order and opens the list's screen, which
// reads the dates through getStart and getEnd. Every visit starts from the
// default range, 30 days ago to today, and the picker offers no day after
// today. On the desktop, Return or Enter outside a field is "查看"
// (tradekit::FormKeys). Each form names its title, the list's slot, the
// list type it is opened with and, where it differs, its look.
//
// Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTTableViewBaseController.h"
#include "ui/trade-kit/FormKeys.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>

// Where a date form's look differs from the others'.
struct DateRangeLook {
    // The table's ground.
    QColor ground = palette::kDateFormBackground;
    // The table spans the whole screen instead of the application frame.
    bool wholeScreen = false;
    // The picker's ground; invalid: the picker's own.
    QColor pickerGround;
    // The rows' labels lie on whole points (their height rounded up, their
    // top down).
    bool wholePointLabels = false;
    // The date label reaches to 10 points short of the row's right edge
    // (at least 40 % of the row); otherwise it is 40 % of the row.
    bool wideDateLabel = true;
};

class DateRangeForm : public WTTableViewBaseController, public WTDateRangeSource {
public:
    static constexpr qreal kRowHeight = 60;

    DateRangeForm(const QString& title, int listSlot, const QVariant& listType, const DateRangeLook& look = {});

    [[nodiscard]] QString getStart() const override { return m_strbegin; }
    [[nodiscard]] QString getEnd() const override { return m_strend; }
    [[nodiscard]] const QStringList& flagdatearray() const { return m_flagdatearray; }
    [[nodiscard]] DatePicker* pickerView() const { return m_pickerView; }
    [[nodiscard]] Button* enterBtn() const { return m_enterBtn.data(); }
    // The row the picker edits.
    [[nodiscard]] int nRowIndex() const { return m_nRowIndex; }
    [[nodiscard]] bool isBegin() const { return m_isBegin; }
    [[nodiscard]] bool isEnd() const { return m_isEnd; }

    // The picker moved to the date (yyyyMMdd).
    void changedDate(const QString& date);
    // The picker moved: its day.
    void changedDate();
    // "查看".
    void iconAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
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
    DateRangeLook m_look;
    int m_nRowIndex = 0;
    bool m_isBegin = true;
    bool m_isEnd = false;
    tradekit::FormKeys m_keys{[this] { iconAction(); }, [this] { return isviewupdate(); }};
};
