/*
 * Keeps a begin and an end date as yyyyMMdd text and lets one picker edit whichever end the flags
 * m_isBegin and m_isEnd point at. Each appearance resets the range; a row tap moves the flags and
 * the picker, a picker move goes through changedDate, and accepted dates go through setDates,
 * which refreshes the rows. The button and the key handler both end in iconAction, which fixes the
 * two dates and switches to the list's screen.
 */
#include "ui/trade-kit/DateRangeForm.h"

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableView.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-framework/WTcustomerLabelCell.h"
#include "util/Util.h"

#include <cmath>

DateRangeForm::DateRangeForm(const QString& title, int listSlot, const QVariant& listType, const DateRangeLook& look)
    : WTTableViewBaseController(TableView::Style::Grouped), m_listSlot(listSlot), m_listType(listType), m_look(look)
{
    setTitle(title);
    m_array = {QStringLiteral("起始日期"), QStringLiteral("结束日期")};
}

void DateRangeForm::setDates(const QString& begin, const QString& end)
{
    // The same range is held three times and must change together: the two ends for getStart and
    // getEnd, the pair iconAction reads back, and the display texts for the rows. The order is not
    // checked here; callers do that.
    m_strbegin = begin;
    m_strend = end;
    m_datearray = {begin, end};
    const TradeHelper* helper = TradeHelper::Instance();
    m_flagdatearray = {helper->flagDate(begin), helper->flagDate(end)};
    if (TableView* table = tableView())
        table->reloadData();
}

void DateRangeForm::showInPicker(const QString& date)
{
    // Noon in the exchange's zone leaves hours on both sides of the day, so a small time shift
    // does not turn the picked day into its neighbour.
    if (m_pickerView)
        m_pickerView->setDate(QDateTime(QDate::fromString(date, QStringLiteral("yyyyMMdd")), QTime(12, 0),
                                        Util::exchangeTimeZone()));
}

void DateRangeForm::loadView()
{
    WTTableViewBaseController::loadView();
    TableView* table = tableView();
    table->setRowHeight(kRowHeight);
    if (m_look.wholeScreen)
        table->setFrame(Screen::main().bounds());
    table->setBackgroundColor(m_look.ground);
    // The picker and the button are subviews of the table at fixed places (the picker from 140 to
    // 356, the button from 360 to 405), so scrolling would move them along with the rows.
    table->setScrollEnabled(false);
    m_pickerView = new DatePicker(RectF(0, 140, 320, 216));
    m_pickerView->setDatePickerMode(DatePicker::Mode::Date);
    m_pickerView->setTimeZone(Util::exchangeTimeZone());
    if (m_look.pickerGround.isValid())
        m_pickerView->setBackgroundColor(m_look.pickerGround);
    m_pickerView->addTarget(Control::ValueChanged, [this](Control&) { changedDate(); });
    table->addSubview(m_pickerView);
    m_enterBtn = new Button(Button::Type::RoundedRect, RectF(0, 360, 320, 45));
    m_enterBtn->setTitle(QStringLiteral("查看"));
    m_enterBtn->setTitleColor(palette::kDateButtonText);
    // The standard button draws no face here: a light one keeps the black
    // title readable on the dark table behind it.
    m_enterBtn->setBackgroundColor(palette::kDateButtonFace);
    m_enterBtn->addTarget(Control::TouchDown, [this](Control&) { iconAction(); });
    table->addSubview(m_enterBtn);
}

void DateRangeForm::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    // The keys work between appearing and disappearing, so Return pressed on another screen does
    // not run this form's action.
    m_keys.setActive(true);
    m_nRowIndex = 0;
    const TradeHelper* helper = TradeHelper::Instance();
    // Today moves on while the application runs: the picker's last day
    // with it.
    m_pickerView->setMaximumDate(Clock::currentDateTime());
    // Reloads the table, and cellForRow marks the selected row from m_nRowIndex, so that index is
    // reset first.
    setDates(helper->getBeginDate(), helper->getEndDate());
    showInPicker(m_strbegin);
    m_isBegin = true;
    m_isEnd = false;
}

void DateRangeForm::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_keys.setActive(false);
}

void DateRangeForm::changedDate()
{
    if (m_pickerView)
        changedDate(m_pickerView->date().date().toString(QStringLiteral("yyyyMMdd")));
}

void DateRangeForm::changedDate(const QString& date)
{
    // Both flags are down after iconAction, until a row is tapped or the form appears again. A
    // picker move in that state changes no date.
    if (!m_isBegin && !m_isEnd) {
        if (TableView* table = tableView())
            table->reloadData();
        return;
    }
    // The picked date takes the end being edited; a range that would end
    // before it begins keeps the old date in the picker.
    const QString begin = m_isBegin ? date : m_strbegin;
    const QString end = m_isBegin ? m_strend : date;
    // yyyyMMdd texts read as numbers sort by date, so the sign of the difference is enough:
    // 20260301 - 20260228 is 73, which is not a day count but is positive. Equal dates pass,
    // giving a range of one day.
    if (end.toLongLong() - begin.toLongLong() >= 0) {
        setDates(begin, end);
        return;
    }
    // setDates was not called, so the stored range and the rows are still the old ones and the
    // picker alone has to go back.
    showInPicker(m_isBegin ? m_strbegin : m_strend);
    auto* alert = new AlertView(QString(), QStringLiteral("起始日期不能比结束日期晚！"), nullptr, QStringLiteral("OK"));
    alert->show();
}

void DateRangeForm::iconAction()
{
    m_isBegin = false;
    m_isEnd = false;
    // The ends are set before the switch below because the list's screen reads them through
    // getStart and getEnd.
    m_strbegin = m_datearray.value(0);
    m_strend = m_datearray.value(1);
    // changedDate refuses a reversed range, but the default dates reach setDates without that
    // check, so the order is tested again before leaving.
    if (m_strbegin.toLongLong() > m_strend.toLongLong()) {
        tradekit::showNotice(QStringLiteral("  起始日期，不能比结束日期晚。"));
        return;
    }
    WTViewControllerMgr::Instance()->switchCurView(m_listSlot, m_listType);
}

int DateRangeForm::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return 1;
}

int DateRangeForm::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* DateRangeForm::cellForRow(TableView& table, const IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("Cell");
    // A reused cell may still carry another row's state, so fonts, frames, texts and selection are
    // all set again on every call.
    auto* cell = reusableCell(table, identifier,
                              [&] { return new WTcustomerLabelCell(RectF(0, 0, 300, kRowHeight), identifier); });
    const QFont font = Fonts::boldSystemFont(17);
    cell->setLeftLabelFont(font);
    cell->setRightLabelFont(font);
    qreal height = Fonts::xHeight(font) + Fonts::capHeight(font);
    qreal y = (kRowHeight - height) / 2;
    if (m_look.wholePointLabels) {
        // With a text height of 22.4 the label becomes 23 high, and its top goes from 18.5 down to
        // 18.
        height = std::ceil(height);
        y = std::floor((kRowHeight - height) / 2);
    }
    // The date ("2026年11月13日" in bold 17) is wider than 40 % of the row:
    // it takes the row up to a margin at the right edge.
    const qreal width = table.bounds().width();
    // On a row 320 wide the date label gets max(128, 150) = 150 points. Below about 283 points the
    // 40 % share is the larger and wins.
    const qreal dateWidth = m_look.wideDateLabel ? qMax(width * 0.4, width - 160 - 10) : width * 0.4;
    cell->setLeftLabelFrame(RectF(20, y, width * 0.4, height));
    cell->setRightLabelFrame(RectF(160, y, dateWidth, height));
    cell->setLeftLabelText(m_array.value(indexPath.row));
    cell->setRightLabelText(m_flagdatearray.value(indexPath.row));
    cell->setSelected(indexPath.row == m_nRowIndex);
    return cell;
}

void DateRangeForm::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_array.size())
        return;
    m_nRowIndex = indexPath.row;
    m_isBegin = indexPath.row == 0;
    m_isEnd = indexPath.row == 1;
    // The picker must show the tapped end's date, or the next move would start from the other
    // end's day. The reload then moves the selection mark.
    showInPicker(indexPath.row == 0 ? m_strbegin : m_strend);
    table.reloadData();
}
