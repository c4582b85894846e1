#pragma once
// The fund query screen (trading slot 44, FundQueriesCOntroller) and its
// paged list (WTFundCollectionView).
//
// One list serves twenty view types, one row each of the table in
// FundQueries.cpp (FundListKind): the host's title and its stem after a
// reply, whether a date range is asked for, the page request, the reply,
// the engine's records and total, the typed columns of the three lists
// that have them without a column configuration, whether a failure is
// shown, and what a row tap does:
//
//   0 基金信息, 5 基金账户, 10-16, 18, 19   the row's detail
//   3 基金撤单                            the cancel of the fund order (11902)
//   17 (the host never opens it)          the cancel through 12008
//   4 份额明细                            the redemption form with the fund
//   8 申购新股                            the new-share subscription form on
//                                         the subscription day
//   1, 2, 6 委托查询, 7 历史成交, 9        nothing
//
// The list shows the configured columns of its reply (codes by name,
// first column yellow, "--" for a missing tag), 14 rows a page with
// wrap-around (the pager alone sets the page the title shows), the
// waiting view, the empty tip and the failure alert. It takes a list reply
// only for its own request, and the fund information and holdings replies
// only under its own types (other screens send those functions too).
// A cancel runs under a waiting alert titled "基金信息" with a 15-second
// time-out, which its link's end brings forward; "返回" on that alert only
// closes it. The time-out's notice tells the customer to look the order
// up, until the cancel's answer, come late, shows and closes it. An
// accepted cancel asks for the list again (its first 50 rows). Cancel
// values go out as the catalogue's GB18030, cut between characters.
//
// The screen lays the list out under the date header of the date-range
// types (6, 7, 10-15: begin and end date fields, a picker in a sheet, and
// "确定", which asks for the first page again), keeps the dates the list
// reads (beginDate, endDate) and titles itself "stem page / pages" after
// every reply. Every appearance rebuilds the list and the header for the
// list type handed over; a type it has no list for (1, 2, 17, above 19)
// shows nothing.
//
// Main thread only.

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextField.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/RequestWait.h"
#include "ui/trade-framework/WTListView.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <QtCore/QPointer>

#include <memory>

class Button;
class Timer;
struct FundListKind;
struct ListNormal;

class WTFundCollectionView : public WTListView, public AlertViewDelegate {
public:
    WTFundCollectionView(const RectF& frame, ViewController* controller, int type);
    ~WTFundCollectionView() override;

    // The kind of a view type; nullptr for the types without a list.
    [[nodiscard]] static const FundListKind* kindOf(int type);

    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int selectRow() const { return m_selectRow; }
    [[nodiscard]] bool isAwaitingReply() const { return m_awaiting; }
    [[nodiscard]] const QString& strCode() const { return m_strCode; }
    // The alerts of the row actions.
    [[nodiscard]] AlertView* rowAlert() const { return m_rowAlert.data(); }
    [[nodiscard]] AlertView* waitingAlert() const { return m_message.data(); }
    [[nodiscard]] AlertView* resultAlert() const { return m_result.data(); }
    [[nodiscard]] bool isCancelTimerRunning() const;
    // The engine record of a row (the list shows the first records).
    [[nodiscard]] const ListNormal* engineRow(int row) const;
    // The columns shown: the reply's configuration (tags, titles); empty
    // for the typed layout.
    [[nodiscard]] QStringList columnTags() const;
    [[nodiscard]] QStringList columnTitles() const;
    // Whether the rows show the typed layout (no configuration).
    [[nodiscard]] bool typedLayout() const;

    // requestList<N>:num: of the view type: the page request, the page
    // number left as it is.
    void requestList(int start, int num);
    // The pager's request: the page number follows the start.
    void requestListData(int start, int num) override;
    void clearOffset() {}

    void buildListHeader() override;
    void FillRows() override;
    void responseC(int number, const QVariant& userobj) override;
    void tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath) override;
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    // The cancel's time-out (tests call it directly).
    void getResults();

private:
    void showRow(int row);
    void submitCancel();
    void cancelAnswered(bool accepted);
    void stopTimer();

    const FundListKind* m_kind;
    QPointer<AlertView> m_rowAlert;
    QPointer<AlertView> m_message;
    QPointer<AlertView> m_result;
    std::unique_ptr<Timer> m_timer;
    RequestWait m_cancelRequest{[this] { getResults(); }};
    tradekit::UnansweredNotice m_unanswered;
    QString m_strCode;
    int m_selectRow = -1;
    bool m_awaiting = false;
    bool m_cancelAwaiting = false;
};

class FundQueriesCOntroller : public WTViewBaseController, public TextFieldDelegate, public ActionSheetDelegate {
public:
    static constexpr int kSlot = tradeslot::kFundQueries;

    FundQueriesCOntroller();
    ~FundQueriesCOntroller() override;

    void setListType(const QVariant& type) override { m_listType = type; }
    [[nodiscard]] int listType() const { return m_listType.toInt(); }
    [[nodiscard]] const QString& beginDate() const { return m_beginDate; }
    [[nodiscard]] const QString& endDate() const { return m_endDate; }
    void setBeginDate(const QString& date) { m_beginDate = date; }
    void setEndDate(const QString& date) { m_endDate = date; }
    [[nodiscard]] WTFundCollectionView* listRowView() const { return m_list.data(); }
    [[nodiscard]] TextField* beginTextField() const { return m_beginField.data(); }
    [[nodiscard]] TextField* endTextField() const { return m_endField.data(); }
    [[nodiscard]] Button* queryButton() const { return m_query.data(); }
    [[nodiscard]] ActionSheet* dateSheet() const { return m_sheet.data(); }
    [[nodiscard]] DatePicker* pickerView() const { return m_picker.data(); }
    [[nodiscard]] int pageCount() const { return m_pagecount; }

    // The header's "确定": the first page again.
    void iconAction();
    // A picked date goes into the field being chosen.
    void changedDate();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setViewTitleV(int total, int page) override;
    bool shouldBeginEditing(TextField& field) override;
    void clickedButtonAtIndex(ActionSheet& sheet, int index) override;

private:
    void buildDateHeader(View* root);
    void closeChooser();

    QVariant m_listType;
    QString m_beginDate;
    QString m_endDate;
    QString m_stem;
    QPointer<WTFundCollectionView> m_list;
    QPointer<TextField> m_beginField;
    QPointer<TextField> m_endField;
    QPointer<Button> m_query;
    QPointer<ActionSheet> m_sheet;
    QPointer<DatePicker> m_picker;
    int m_pagecount = 0;
    bool m_isBegin = false;
    bool m_isEnd = false;
};
