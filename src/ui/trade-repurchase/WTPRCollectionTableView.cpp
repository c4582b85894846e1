/*
 * Drives one of the repurchase lists, chosen by a show type that picks a table entry with its
 * request, reply number and row readers. A list request starts a wait, and responseC offers each
 * reply first to the pending row action and then to the list. Tapping a row opens a detail alert
 * and remembers a Kind; that Kind and the button index decide what act() does. m_pendingAction
 * holds the request number of an action until its answer or its loss clears it. Some results stay
 * tied to the view, so that closing them reloads the list or leaves the screen.
 */
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

#include "platform/Timer.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-fund/FundAccountScreens.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

namespace {

using PRCat = TradeCatalogue;
using PRReq = StockListRequest;

using tradekit::numberArg;

// The limit counts bytes, not characters: a Chinese character takes at least two bytes in GB18030,
// so the default of 19 holds at most nine of them. Longer values, such as the serial in tag 1800,
// need a larger limit from the caller.
QByteArray prText(const QString& text, int bytes = 19)
{
    return tradekit::fitGB18030Bytes(text, bytes);
}

// The request type of the repurchase screen's agreement list (12376) and
// of its fund-company list (11924, the form with the companies' rows).
constexpr int kPRAgreementsType = replytype::kAgreementsRepurchaseList;
// Sent with 11924 and compared again in takesReply; both places must use this one constant, or the
// list would refuse its own reply.
constexpr int kPRCompaniesType = 3;
// Sent with 12052 and compared with TYPE12052 when 12053 arrives.
constexpr int kPRCompanyReadType = 1;   // 12052
// Sent with 12306 and compared with TYPE12306 when 12307 arrives.
constexpr int kPRTerminationType = 0;   // 12306
// The row count for the reloads that clickedButtonAtIndex sends itself, without going through
// requestListData.
constexpr int kPRRefreshRows = 10;

// Maps a show type to its list. An entry gives, in order, show type, reply, title, row action,
// detail title, request, rows and total. Each reply number is its request's plus one, which
// responseC relies on to recognise a failure. The show types have gaps (8, 23, 24 and 27 are
// absent), so an entry must be found by its number and not by its position.
const QList<StockListKind>& prListTable()
{
    using A = StockRowAction;
    // Shared by show types 12, 13, 18 and 22, which list the same products and differ in their row
    // action or detail.
    const auto r12300 = [](PRCat& c, const PRReq& r) { return c.request12300(numberArg(r.start), numberArg(r.num)); };
    // Shared by types 3 and 10: the same rows, but only type 3 opens a detail.
    const auto r12194 = [](PRCat& c, const PRReq& r) {
        return c.request12194(numberArg(r.start), numberArg(r.num), "");
    };
    // Used by type 7 alone. Type 30 sends the same 12290 with empty dates, so the date range
    // chosen on the host screen does not narrow it.
    const auto r12290 = [](PRCat& c, const PRReq& r) {
        return c.request12290(numberArg(r.start), numberArg(r.num), prText(r.begin), prText(r.end), "");
    };
    // Static, because a view keeps a pointer to its entry in m_kind for as long as it shows that
    // list.
    static const QList<StockListKind> table = {
        {0, 12191, QString(), A::Operation, QStringLiteral("新开回购信息查询"),
         [](PRCat& c, const PRReq& r) { return c.request12190(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&PRCat::LIST12190), listTotal(&PRCat::COUNT12191)},
        {1, 12199, QString(), A::Operation, QStringLiteral("提前购回确认"),
         [](PRCat& c, const PRReq& r) { return c.request12198(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&PRCat::LIST12198), listTotal(&PRCat::COUNT12199)},
        {2, 12203, QString(), A::Operation, QStringLiteral("预约提前购回确认"),
         [](PRCat& c, const PRReq& r) {
             // The begin and end dates come from completeRequest; without a host screen they stay
             // as the request had them.
             return c.request12202(numberArg(r.start), numberArg(r.num), prText(r.begin), prText(r.end), "");
         },
         listRows(&PRCat::LIST12202), listTotal(&PRCat::COUNT12203)},
        {3, 12195, QString(), A::Operation, QStringLiteral("不再续做确认"), r12194, listRows(&PRCat::LIST12194),
         listTotal(&PRCat::COUNT12195)},
        {4, 12249, QString(), A::Operation, QStringLiteral("预约不再续做确认"),
         [](PRCat& c, const PRReq& r) { return c.request12248(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&PRCat::LIST12248), listTotal(&PRCat::COUNT12249)},
        {5, 12285, QString(), A::Operation, QStringLiteral("委托查询"),
         [](PRCat& c, const PRReq& r) { return c.request12284(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12284), listTotal(&PRCat::COUNT12285)},
        {6, 12341, QString(), A::Operation, QStringLiteral("历史委托查询"),
         [](PRCat& c, const PRReq& r) {
             return c.request12340(numberArg(r.start), numberArg(r.num), prText(r.begin), prText(r.end), "");
         },
         listRows(&PRCat::LIST12340), listTotal(&PRCat::COUNT12341)},
        {7, 12291, QString(), A::None, QString(), r12290, listRows(&PRCat::LIST12290), listTotal(&PRCat::COUNT12291)},
        {9, 12411, QString(), A::Operation, QStringLiteral("未到期合约查询"),
         [](PRCat& c, const PRReq& r) { return c.request12410(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&PRCat::LIST12410), listTotal(&PRCat::COUNT12411)},
        {10, 12195, QString(), A::None, QString(), r12194, listRows(&PRCat::LIST12194), listTotal(&PRCat::COUNT12195)},
        {11, 12419, QString(), A::None, QString(),
         [](PRCat& c, const PRReq& r) {
             return c.request12418(numberArg(r.start), numberArg(r.num), prText(r.begin), prText(r.end), "");
         },
         listRows(&PRCat::LIST12418), listTotal(&PRCat::COUNT12419)},
        {12, 12301, QString(), A::None, QString(), r12300, listRows(&PRCat::LIST12300), listTotal(&PRCat::COUNT12301)},
        {13, 12301, QString(), A::None, QString(), r12300, listRows(&PRCat::LIST12300), listTotal(&PRCat::COUNT12301)},
        {14, 12315, QString(), A::Operation, QStringLiteral("澄益汇预约取款"),
         [](PRCat& c, const PRReq& r) { return c.request12314(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12314), listTotal(&PRCat::COUNT12315)},
        {15, 12377, QString(), A::Operation, QStringLiteral("电子签名约定书详细信息"),
         [](PRCat& c, const PRReq& r) {
             // The type sent here is what takesReply later checks, so that this list takes 12377
             // only for its own kind of request.
             return c.request12376(numberArg(r.start), numberArg(r.num), "0", kPRAgreementsType);
         },
         listRows(&PRCat::LIST12376), listTotal(&PRCat::COUNT12377)},
        {16, 12319, QString(), A::None, QString(),
         [](PRCat& c, const PRReq& r) { return c.request12318(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12318), listTotal(&PRCat::COUNT12319)},
        {17, 12383, QString(), A::Operation, QStringLiteral("电子签名约定书详细信息"),
         [](PRCat& c, const PRReq& r) { return c.request12382(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12382), listTotal(&PRCat::COUNT12383)},
        {18, 12301, QString(), A::Operation, QStringLiteral("澄益汇解约"), r12300, listRows(&PRCat::LIST12300),
         listTotal(&PRCat::COUNT12301)},
        {19, 12407, QString(), A::Operation, QStringLiteral("提前购回预约撤单"),
         [](PRCat& c, const PRReq& r) { return c.request12406(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12406), listTotal(&PRCat::COUNT12407)},
        {20, 12211, QString(), A::Operation, QStringLiteral("质押券查询"),
         [](PRCat& c, const PRReq& r) { return c.request12210(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::LIST12210), listTotal(&PRCat::COUNT12211)},
        {21, 12455, QString(), A::Operation, QStringLiteral("详细信息"),
         [](PRCat& c, const PRReq& r) {
             return c.request12454({.start = numberArg(r.start), .count = numberArg(r.num),
                 .startDate = prText(r.begin), .endDate = prText(r.end), .cancellableOnly = "", .fundCode = ""});
         },
         listRows(&PRCat::LIST12454), listTotal(&PRCat::COUNT12455)},
        {22, 12301, QString(), A::Operation, QStringLiteral("详细信息"), r12300, listRows(&PRCat::LIST12300),
         listTotal(&PRCat::COUNT12301)},
        {25, 12295, QString(), A::None, QString(),
         [](PRCat& c, const PRReq& r) { return c.request12294(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::ARRAY12294), listTotal(&PRCat::COUNT12294)},
        {26, 11925, QString(), A::Operation, QStringLiteral("基金开户信息"),
         [](PRCat& c, const PRReq& r) {
             return c.request11924("", numberArg(r.start), numberArg(r.num), "CQT", kPRCompaniesType);
         },
         listRows(&PRCat::ARRAY11924), listTotal(&PRCat::COUNT11924)},
        {28, 12287, QString(), A::Operation, QStringLiteral("当日撤单确认"),
         [](PRCat& c, const PRReq& r) { return c.request12286(numberArg(r.start), numberArg(r.num)); },
         listRows(&PRCat::NSMU12286), listTotal(&PRCat::COUNT12286)},
        {29, 12403, QString(), A::Operation, QStringLiteral("续做变更确认"),
         [](PRCat& c, const PRReq& r) { return c.request12402(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&PRCat::NSMU12402), listTotal(&PRCat::COUNT12402)},
        {30, 12291, QString(), A::None, QString(),
         [](PRCat& c, const PRReq& r) { return c.request12290(numberArg(r.start), numberArg(r.num), "", "", ""); },
         listRows(&PRCat::LIST12290), listTotal(&PRCat::COUNT12291)},
    };
    // Returned by reference, so that the pointers found in it refer to the static table and not to
    // a copy.
    return table;
}

// Show type 24 asks for the products but shows nothing.
const StockListKind kPREmptyKind = {24, 0, QString(), StockRowAction::None, QString(),
                                    [](PRCat& c, const PRReq& r) {
                                        // The request goes out, but the reply number of 0 above
                                        // makes isEmptyType true. With no readers for rows or
                                        // total, this kind must be kept away from the code that
                                        // reads a reply.
                                        return c.request12300(numberArg(r.start), numberArg(r.num));
                                    },
                                    {},
                                    {}};

// The lists whose reply updates the owner's page counter.
bool prOwnerTitle(int showType)
{
    // Lists the exceptions only: a show type newly added to the table updates the owner's counter
    // unless it is named here.
    switch (showType) {
    case 12: case 13: case 15: case 16: case 17: case 18: case 25: case 26:
        return false;
    default:
        return true;
    }
}

// The lists that leave the waiting view and the tip alone when they ask.
bool prQuietRequest(int showType)
{
    return showType == 4 || showType == 14 || showType == 16;
}

// The quote-repurchase screen, where the dates, the order date and the
// begin-date field live.
WTPriceRepurchaseController* prHost()
{
    // The cast gives nullptr when the slot holds no screen or one of another class, so every use
    // of the result has to allow for that.
    return dynamic_cast<WTPriceRepurchaseController*>(
        WTViewControllerMgr::Instance()->screenAt(tradeslot::kPriceRepurchaseList));
}

// The record of a list row; nullptr outside the list.
const ListNormal* prRecord(const QList<ListNormal>& rows, int row)
{
    // The bounds are tested before at(), so a row of -1, or one past the end of a list that has
    // since become shorter, gives nullptr. The pointer refers into the list passed in and must not
    // be kept once that list changes.
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

// showDetail tells an absent tag from an empty value by testing this result with isNull().
QString prTag(const ListNormal& row, const char* tag)
{
    return WTRow::valueOfTag(row, QString::fromLatin1(tag));
}

} // namespace

const StockListKind* prListKind(int showType)
{
    // Type 24 is not in the table and has to be caught before the lookup.
    if (showType == 24)
        return &kPREmptyKind;
    // A number without an entry, such as 8, leaves the view without a kind, which isEmptyType
    // treats as an empty list.
    return findStockListKind(prListTable(), showType);
}

// The base gets its entry from the same number that m_showType keeps. The two must agree, because
// m_kind steers the list while the switches on m_showType steer the details.
WTPRCollectionTableView::WTPRCollectionTableView(const RectF& frame, ViewController* controller, int showType)
    : WTStockListView(frame, controller, prListKind(showType)), m_showType(showType)
{
}

// Defined where Timer.h is included, because destroying the unique_ptr in m_cancelTimer needs the
// complete type.
WTPRCollectionTableView::~WTPRCollectionTableView() = default;

// Changes the number and the entry together so that they cannot disagree. It sends nothing; the
// new list loads with the next requestListData.
void WTPRCollectionTableView::setShowType(int type)
{
    m_showType = type;
    m_kind = prListKind(type);
}

// True for a show type without an entry and for type 24, whose reply number is 0.
bool WTPRCollectionTableView::isEmptyType() const
{
    return !m_kind || m_kind->reply == 0;
}

// Prefers m_messageAlert and falls back to m_message, because showWaiting puts an action's alert
// in one or the other. The result is null when neither is set.
AlertView* WTPRCollectionTableView::waitingAlert() const
{
    return m_messageAlert ? m_messageAlert.data() : m_message.data();
}

// Tells a timed action from the company read, which starts no timer; actionLost depends on the
// difference.
bool WTPRCollectionTableView::isCancelTimerRunning() const
{
    return m_cancelTimer && m_cancelTimer->isValid();
}

// For an empty kind the columns are cleared here, or those of the list shown before setShowType
// would remain.
void WTPRCollectionTableView::buildListHeader()
{
    if (isEmptyType()) {
        m_Fields.clear();
        return;
    }
    WTStockListView::buildListHeader();
}

// Rows and stock count are cleared together, so an empty kind does not keep the count of an
// earlier list.
void WTPRCollectionTableView::FillRows()
{
    if (isEmptyType()) {
        m_rows.clear();
        m_stockcount = 0;
        return;
    }
    WTStockListView::FillRows();
}

void WTPRCollectionTableView::completeRequest(StockListRequest& request) const
{
    // The dated lists read the quote-repurchase screen's range, whoever owns them.
    if (const auto* dates = dynamic_cast<const WTDateRangeSource*>(prHost())) {
        // Both dates come from the same source, so the range belongs together. A null host gives a
        // null source, and the request is then left unchanged.
        request.begin = dates->getStart();
        request.end = dates->getEnd();
    }
}

// Sends the list request through the base class and then corrects the view's state for two special
// cases: kinds that expect no reply, and quiet lists that must not disturb the tip or the waiting
// view.
void WTPRCollectionTableView::requestListData(int start, int num)
{
    if (!m_kind)
        return;
    const bool quiet = prQuietRequest(m_showType);
    // Both states are read before the base call, since afterwards it would be too late to know
    // what they had been.
    const bool tipHidden = tips()->isHidden();
    const bool waitingHidden = waitingView()->isHidden();
    WTStockListView::requestListData(start, num);
    // A list that shows nothing waits for nothing.
    if (isEmptyType()) {
        // responseC leaves before the list part when the reply number is 0, so nothing would end
        // this wait later.
        m_awaiting = false;
        waitingView()->setHidden(true);
    }
    if (quiet) {
        // Restored last, so that for quiet types the earlier state wins over whatever the steps
        // above have set.
        tips()->setHidden(tipHidden);
        waitingView()->setHidden(waitingHidden);
    }
}

// Reply numbers 12377 and 11925 are not enough to identify this list, since other screens use them
// with other request types. The type held by the catalogue must equal the one this list sends;
// other numbers pass.
bool WTPRCollectionTableView::takesReply(int number) const
{
    if (number == 12377)
        return TradeCatalogue::Instance()->TYPE12376 == kPRAgreementsType;
    if (number == 11925)
        return TradeCatalogue::Instance()->TYPE11924 == kPRCompaniesType;
    return true;
}

// Sorts a reply in a fixed order: the pending action, then this list's reply or failure. For show
// type 1, 12199 is the reply and 12198 the failure. A list number counts only while m_awaiting is
// set, so one that arrives unasked changes nothing.
void WTPRCollectionTableView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isListening())
        return;
    // Every reply ends the spinner.
    waitingView()->setHidden(true);
    // takeActionReply must stand first in this condition. Once the list has loaded, m_awaiting is
    // false, and testing it earlier would skip the action's answer.
    if (takeActionReply(number) || !m_kind || m_kind->reply == 0 || !m_awaiting)
        return;
    // 12377 and 11925 with the request types of other screens.
    if ((number == m_kind->reply || number == m_kind->reply - 1) && !takesReply(m_kind->reply))
        return;
    if (number == m_kind->reply)
        takeListReply();
    else if (number == m_kind->reply - 1)
        takeListFailure(number);
}

void WTPRCollectionTableView::takeListReply()
{
    // Cleared first, so that a repeated reply is ignored until the list is asked for again.
    m_awaiting = false;
    reloadTableData();
    if (prOwnerTitle(m_showType) || (m_kind->reply == 12301 && m_showType == 22)) {
        if (WTViewBaseController* owner = ownerScreen()) {
            owner->setIsForceViewUpdate(false);
            // A kind without a total reader reports 0; calling an empty reader would fail.
            owner->setViewTitleV(m_kind->total ? m_kind->total(*TradeCatalogue::Instance()) : 0, m_currentPage);
        }
    }
    if (m_kind->reply == 12319) {
        // The available funds of the reserved withdrawal.
        TradeCatalogue::Instance()->request11104("0", "1", kWithdrawalFundsType);
    }
}

// Ends the wait after a failure, whose number is the request's own. Three cases follow: 12318
// still asks for the funds and shows the engine's text, 12294 and 12454 end without a notice, and
// the others close the waiting alert and show the text if there is one.
void WTPRCollectionTableView::takeListFailure(int number)
{
    m_awaiting = false;
    endPageWait();
    TradeDataEngine* engine = TradeDataEngine::Instance();
    if (number == 12318) {
        // The funds do not depend on the reservations, so this request goes out here just as it
        // does after 12319.
        TradeCatalogue::Instance()->request11104("0", "1", kWithdrawalFundsType);
        tradekit::showNotice(engine->Str21009);
        return;
    }
    if (number == 12294 || number == 12454)
        return;
    closeWaiting(false, true);
    if (!engine->Str21009.isEmpty()) {
        tradekit::showNotice(engine->Str21009);
        // Cleared once shown, so that a later failure without a text does not repeat this one.
        engine->Str21009.clear();
    }
}

// ----- row actions

QString WTPRCollectionTableView::field(const char* tag) const
{
    // Reads the copy made when the detail opened, not the live list, so a reload behind the alert
    // does not change which order is acted on. A tag the row lacks gives an empty string.
    return m_selectRowData.value(QString::fromLatin1(tag));
}

void WTPRCollectionTableView::rowTouched(int row)
{
    // Kinds whose action is None, such as types 7 and 10, ignore the tap.
    if (!m_kind || m_kind->action != StockRowAction::Operation)
        return;
    showDetail(row);
}

// Builds the detail text of type 29 from the configured columns, keeping five of them in the order
// of the configuration, and ends with the effective date. Without a column configuration only the
// date line remains.
QString WTPRCollectionTableView::renewalLines(const ListNormal& record) const
{
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    const TradeColumnConfig::ConstColumnPair pair = engine->columnPair(m_kind->reply);
    QString text;
    if (pair) {
        static const QStringList kTags = {QStringLiteral("1036"), QStringLiteral("1037"), QStringLiteral("1040"),
                                          QStringLiteral("1042"), QStringLiteral("1861")};
        static const QStringList kTitles = {QStringLiteral("证券代码"), QStringLiteral("证券名称"),
                                            QStringLiteral("委托数量"), QStringLiteral("委托编号"),
                                            QStringLiteral("预约编号")};
        // Stops at the shorter of the two lists, since a tag and its title are read by the same
        // index.
        for (int c = 0; c < pair.fields->size() && c < pair.headers->size(); ++c) {
            const QString& tag = pair.fields->at(c);
            const QString& title = pair.headers->at(c);
            // Either match is enough: a column with a known tag stays when its title differs, and
            // the reverse. Tag 1040 titled 委托数量 with the value 100 gives the line "委托数量: 100".
            if (!kTags.contains(tag) && !kTitles.contains(title))
                continue;
            for (int i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i) {
                if (record.WTHead.at(i) == tag)
                    text += title + QStringLiteral(": ") + record.WTField.at(i) + u'\n';
            }
        }
    }
    const WTPriceRepurchaseController* host = prHost();
    // The same field is read again when act() sends 12404. Without the host screen, nothing
    // follows the colon.
    text += QStringLiteral("有效日期: ") + (host ? host->beginFieldText() : QString()) + u'\n';
    return text;
}

// Prepares everything the later button press needs, then shows the alert: it copies the row's
// tags, passes some on to the catalogue, and picks the text, the buttons and the Kind. A row the
// engine does not have opens nothing.
void WTPRCollectionTableView::showDetail(int row)
{
    const ListNormal* record = engineRow(row);
    if (!record)
        return;
    // A type whose action reads its tags through field() must be listed here, or it would send the
    // values of an earlier row.
    static const QList<int> kKeepsRow = {1, 2, 3, 4, 14, 15, 17, 18, 19, 21, 22, 26, 28, 29};
    if (kKeepsRow.contains(m_showType)) {
        // Emptied first, so that a tag this row lacks is not answered with the previous row's
        // value.
        m_selectRowData.clear();
        for (int i = 0; i < record->WTHead.size() && i < record->WTField.size(); ++i) {
            // When a row carries a tag twice, the first value is kept.
            if (!m_selectRowData.contains(record->WTHead.at(i)))
                m_selectRowData.insert(record->WTHead.at(i), record->WTField.at(i));
        }
    }
    if (m_showType == 15 || m_showType == 17) {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        for (const auto& [tag, slot] : {std::pair{"1863", &catalogue->str1863}, std::pair{"1865", &catalogue->str1865},
                                        std::pair{"1867", &catalogue->str1867}}) {
            // A null string means the tag is absent, and the catalogue keeps what it had; a tag
            // that is present but empty does overwrite it.
            const QString value = prTag(*record, tag);
            if (!value.isNull())
                *slot = value;
        }
    }
    if (m_showType == 26) {
        // Kept for act(), where "1" means already opened, "0" starts the company read and another
        // value gives the failure alert.
        const QString flag = prTag(*record, "1944");
        if (!flag.isNull())
            m_openStatusFlag = flag;
    }
    const QString text = m_showType == 29 ? renewalLines(*record) : rowLines(*record);
    QString cancel;
    QStringList others;
    Kind kind = Kind::None;
    // The cancel caption is button 0 and the others count from 1. Types such as 1 and 18 put the
    // confirming word on button 0, while types 0, 14 and 28 put it among the others. The captions
    // here and the index tests in act() must therefore change together: for type 14, 撤销 is 1 and
    // 修改金额 is 2.
    switch (m_showType) {
    case 0: cancel = QStringLiteral("取消"); others = {QStringLiteral("新开回购")}; kind = Kind::NewOrder; break;
    case 1: cancel = QStringLiteral("确定"); others = {QStringLiteral("取消")}; kind = Kind::Early; break;
    case 2: cancel = QStringLiteral("确认"); others = {QStringLiteral("取消")}; kind = Kind::EarlyReserve; break;
    case 3: cancel = QStringLiteral("确认"); others = {QStringLiteral("取消")}; kind = Kind::StopRenewal; break;
    case 4: cancel = QStringLiteral("确认"); others = {QStringLiteral("取消")}; kind = Kind::StopReserve; break;
    case 14:
        cancel = QStringLiteral("取消");
        others = {QStringLiteral("撤销"), QStringLiteral("修改金额")};
        kind = Kind::Withdrawal;
        break;
    case 15: cancel = QStringLiteral("签署"); others = {QStringLiteral("取消")}; kind = Kind::Agreement; break;
    case 17: cancel = QStringLiteral("签署"); others = {QStringLiteral("取消")}; kind = Kind::PlanContract; break;
    case 18: cancel = QStringLiteral("解约"); others = {QStringLiteral("取消")}; kind = Kind::Terminate; break;
    case 19: cancel = QStringLiteral("撤单"); others = {QStringLiteral("取消")}; kind = Kind::ReserveCancel; break;
    case 26: cancel = QStringLiteral("开户"); others = {QStringLiteral("取消")}; kind = Kind::FundOpen; break;
    case 28: cancel = QStringLiteral("取消"); others = {QStringLiteral("确认")}; kind = Kind::DayCancel; break;
    case 29: cancel = QStringLiteral("确认"); others = {QStringLiteral("取消")}; kind = Kind::RenewalChange; break;
    // Types such as 5 and 20 only show the row: one button, and Kind::None makes act() do nothing.
    default: cancel = QStringLiteral("返回"); break;
    }
    m_detail = new AlertView(m_kind->detailTitle, text, this, cancel, others);
    m_detailKind = kind;
    m_detail->show();
}

// Serves three alerts and tells them apart by address: the detail, the withdrawal's second
// question and a kept result. Another alert is ignored.
void WTPRCollectionTableView::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_detail.data()) {
        const Kind kind = m_detailKind;
        // Reset before acting, so that a second call for the same alert finds Kind::None and sends
        // nothing twice.
        m_detailKind = Kind::None;
        act(kind, index);
        return;
    }
    if (&alert == m_confirm.data()) {
        if (index == 1) {
            showWaiting(QStringLiteral("  委托请求提交中，请稍后......"), false);
            // Set before the request leaves, so that even an immediate answer finds its action
            // pending.
            m_pendingAction = 12316;
            TradeCatalogue::Instance()->request12316(prText(field("1090")), prText(field("1115")),
                                                     prText(field("1800"), 99));
            // Follows the request directly, before another can go out; stopCancelTimer forgets it
            // when the wait ends.
            m_actionRequest.keepSent();
        }
        return;
    }
    if (&alert != m_result.data())
        return;
    const Kind kind = m_resultKind;
    // Reset for the same reason as the detail's Kind: one result alert may reload or leave only
    // once.
    m_resultKind = Kind::None;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (kind) {
    case Kind::Terminate:
    case Kind::ReserveCancel:
        // The result leaves the screen.
        if (WTViewBaseController* owner = ownerScreen())
            tradekit::leaveIfOnTop(*owner);
        break;
    case Kind::DayCancel:
        if (index == 0) {
            // Starts at m_pos rather than 0, so the user stays at the same place in the list.
            catalogue->request12286(numberArg(m_pos), numberArg(kPRRefreshRows));
            catalogue->COUNT12286 = 0;
            // This request bypasses requestListData, so the wait must be set by hand; otherwise
            // responseC would drop 12287.
            m_awaiting = true;
        }
        break;
    case Kind::RenewalChange:
        if (index == 0) {
            catalogue->request12402(numberArg(m_pos), numberArg(kPRRefreshRows), "");
            catalogue->COUNT12402 = 0;
            // Needed as for the day's cancellations, here for reply 12403.
            m_awaiting = true;
        }
        break;
    case Kind::WithdrawalCancel:
        // Starts again at row 0, unlike the two reloads above, and does so whichever button closed
        // the result.
        catalogue->request12314("0", numberArg(kPRRefreshRows));
        m_awaiting = true;
        break;
    default:
        break;
    }
}

// Carries out the button chosen in the detail alert. Each branch tests the index first. A branch
// that sends a request itself keeps one order: waiting alert, m_pendingAction, request, keepSent.
void WTPRCollectionTableView::act(Kind kind, int index)
{
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (kind) {
    case Kind::NewOrder:
        if (index == 1)
            manager->switchCurView(WTPriceRepurchaseController::kNewOrderSlot, m_selectRow);
        return;
    case Kind::Early:
    case Kind::EarlyReserve:
    case Kind::StopRenewal:
    case Kind::StopReserve:
        if (index == 0)
            sendContractRequest(kind);
        return;
    case Kind::Withdrawal:
        if (index == 1) {
            // Nothing is sent yet. This alert reports to clickedButtonAtIndex, which sends 12316
            // only when 确定, its button 1, is pressed.
            m_confirm = new AlertView(QStringLiteral("提示信息"), QStringLiteral("是否撤销澄益汇预约取款 ?"), this,
                                      QStringLiteral("取消"), {QStringLiteral("确定")});
            m_confirm->show();
        } else if (index == 2) {
            manager->switchCurView(WTPriceRepurchaseController::kWithdrawalAmountSlot, m_selectRow);
        }
        return;
    case Kind::Agreement:
        if (index != 0)
            return;
        // Tag 1863 decides: "0" opens the signing list, "1" only says that the agreement is
        // signed, and another value does nothing.
        if (field("1863") == u"0")
            manager->switchCurView(tradeslot::kAgreementSignList, m_selectRow);
        else if (field("1863") == u"1")
            tradekit::showNotice(QStringLiteral("协议已签署"));
        return;
    case Kind::PlanContract: {
        if (index != 0)
            return;
        // The phone flag counts only for state "0": with "1" the signing screen opens, with "0" a
        // notice refuses it. States "1" and "2" give their notice whatever the flag says.
        const QString state = field("1863");
        const QString phone = field("1871");
        if (state == u"0" && phone == u"1")
            manager->switchCurView(tradeslot::kProductContractSign, m_selectRow);
        else if (state == u"0" && phone == u"0")
            tradekit::showNotice(QStringLiteral("该产品不允许在手机签约"));
        else if (state == u"1")
            tradekit::showNotice(QStringLiteral("协议已签署"));
        else if (state == u"2")
            tradekit::showNotice(QStringLiteral("协议已取消"));
        return;
    }
    case Kind::Terminate:
        if (index != 0)
            return;
        showWaiting(QStringLiteral("  委托提交中，请稍后......"), false);
        m_pendingAction = 12306;
        // The serial in tag 1800 gets 99 bytes, because the default of 19 could cut it.
        catalogue->request12306(prText(field("1042")), prText(field("1800"), 99), prText(field("1090")),
                                kPRTerminationType);
        m_actionRequest.keepSent();
        return;
    case Kind::ReserveCancel:
        if (index != 0)
            return;
        showWaiting(QStringLiteral("  委托提交中，请稍后......"), false);
        m_pendingAction = 12408;
        catalogue->request12408(prText(field("1800"), 99));
        m_actionRequest.keepSent();
        return;
    case Kind::FundOpen:
        if (index != 0)
            return;
        if (m_openStatusFlag == u"1") {
            (new AlertView(QStringLiteral("提示"), QStringLiteral("您已开户，无需重复开户"), nullptr,
                           QStringLiteral("确定")))
                ->show();
        } else if (m_openStatusFlag == u"0") {
            // Built here and not through showWaiting, so no cancel timer starts. actionLost relies
            // on this to recognise the company read.
            m_message = new AlertView(QStringLiteral("基金公司"), QStringLiteral("  读取中......"), nullptr,
                                      QStringLiteral("返回"));
            m_message->show();
            FundCompanyChoice& choice = FundCompanyChoice::current();
            // The choice is stored before the read is sent, because reply 12053 opens the fund
            // form at once. value() gives an empty string when the catalogue has no such row.
            choice.code = tradekit::fitGB18030(catalogue->Array1115.value(m_selectRow), 19);
            choice.name = tradekit::fitGB18030(catalogue->Array1089.value(m_selectRow), 99);
            choice.row = m_selectRow;
            m_pendingAction = 12052;
            catalogue->request12052(kPRCompanyReadType);
            m_actionRequest.keepSent();
        } else {
            (new AlertView(QStringLiteral("提示"), QStringLiteral("开户不成功，请稍后再试"), nullptr,
                           QStringLiteral("确定")))
                ->show();
        }
        return;
    case Kind::DayCancel: {
        if (index != 1)
            return;
        // Taken from the catalogue's current list by m_rowidx, not from the copied tags; if that
        // row is gone, nothing is sent.
        const ListNormal* record = prRecord(catalogue->NSMU12286, m_rowidx);
        if (!record)
            return;
        // The true selects m_message, so replies 12289 and 12288 must close that alert and not the
        // other.
        showWaiting(QStringLiteral("  委托请求提交中，请稍后......"), true);
        m_pendingAction = 12288;
        catalogue->request12288(prText(prTag(*record, "1042")), prText(prTag(*record, "1800"), 99));
        m_actionRequest.keepSent();
        return;
    }
    case Kind::RenewalChange: {
        if (index != 0)
            return;
        const ListNormal* record = prRecord(catalogue->NSMU12402, m_rowidx);
        if (!record)
            return;
        // The effective date comes from the host screen at the moment of confirming; without the
        // host an empty date is sent.
        const WTPriceRepurchaseController* host = prHost();
        showWaiting(QStringLiteral("  委托请求提交中，请稍后......"), true);
        m_pendingAction = 12404;
        catalogue->request12404(prText(prTag(*record, "1021")), prText(prTag(*record, "1019")),
                                prText(prTag(*record, "1036")), prText(host ? host->beginFieldText() : QString()),
                                prText(prTag(*record, "1800"), 99));
        m_actionRequest.keepSent();
        return;
    }
    case Kind::None:
    // WithdrawalCancel is a Kind for results only; showDetail does not set it, so it has nothing
    // to do here.
    case Kind::WithdrawalCancel:
        return;
    }
}

// Sends one of four contract requests from the copied row. Each case sets m_pendingAction to the
// number it sends, which lets takeActionReply match the answer: 12200 for Early is answered by
// 12201, or by 12200 itself on failure.
void WTPRCollectionTableView::sendContractRequest(Kind kind)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const WTPriceRepurchaseController* host = prHost();
    // Only the two reserving requests, 12204 and 12250, carry this date; it is empty without the
    // host screen.
    const QString orderDate = host ? host->orderdate() : QString();
    // Cuts each tag at the default 19 bytes; a field with another limit has to call prText itself.
    const auto v = [this](const char* tag) { return prText(field(tag)); };
    switch (kind) {
    case Kind::Early:
        m_pendingAction = 12200;
        catalogue->request12200({.orderTime = v("1038"), .debtContract = v("1221"), .code = v("1036"),
            .shareholderAccount = v("1019"), .tag1684 = v("1684"), .contract = v("1042"), .tag1046 = v("1046"),
            .tag1050 = v("1050"), .quantity = v("1040")});
        break;
    case Kind::EarlyReserve:
        m_pendingAction = 12204;
        // The serial's limit depends on the request: 127 bytes here, 19 for 12196 and 99 for
        // 12250.
        catalogue->request12204({.orderTime = v("1038"), .debtContract = v("1221"), .tag1039 = v("1039"),
            .seat = v("1059"), .appointmentDate = prText(orderDate), .serial = prText(field("1800"), 127)});
        break;
    case Kind::StopRenewal:
        m_pendingAction = 12196;
        catalogue->request12196(v("1038"), v("1221"), prText(field("1800"), 19));
        break;
    case Kind::StopReserve:
        m_pendingAction = 12250;
        catalogue->request12250(v("1221"), v("1039"), prText(orderDate), prText(field("1800"), 99));
        break;
    default:
        break;
    }
}

// Shows a waiting alert and starts the time-out. inMessage chooses the pointer that holds the
// alert, and the reply's branch must close the same one: 12289 closes m_message, 12307 closes
// m_messageAlert. The alert has no listener, so pressing 返回 does not reach clickedButtonAtIndex
// and does not withdraw the request.
void WTPRCollectionTableView::showWaiting(const QString& text, bool inMessage)
{
    auto* alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, QStringLiteral("返回"));
    (inMessage ? m_message : m_messageAlert) = alert;
    alert->show();
    // Every action's answer may be lost on the link: the wait ends.
    cancelTimeout();
}

// Stops the timer even when there is no alert to close, so that a time-out cannot follow an answer
// that has already come.
void WTPRCollectionTableView::closeWaiting(bool message, bool messageAlert)
{
    stopCancelTimer();
    if (message && m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
    if (messageAlert && m_messageAlert)
        m_messageAlert->dismissWithClickedButtonIndex(0, false);
}

// Shows an action's outcome, first closing the time-out notice, which an answer makes untrue. Only
// with keep does the view listen to the alert and store its Kind; closing it then triggers the
// reload or the leaving in clickedButtonAtIndex.
void WTPRCollectionTableView::showResult(const QString& text, const QString& button, bool keep, Kind kind)
{
    m_unanswered.close();
    auto* alert = new AlertView(QStringLiteral("提示信息"), text, keep ? this : nullptr, button);
    if (keep) {
        m_result = alert;
        m_resultKind = kind;
    }
    alert->show();
}

void WTPRCollectionTableView::cancelTimeout()
{
    if (!m_cancelTimer)
        m_cancelTimer = std::make_unique<Timer>();
    // The timer takes seconds. Dividing by 1000.0 keeps the fraction: 1500 ms would become 1.5,
    // where an integer division would give 1.
    m_cancelTimer->start(kCancelTimeoutMs / 1000.0, false, [this](Timer&) { actionTimedOut(); });
}

// Leaves m_pendingAction set, so a late answer is still taken by takeActionReply, and its result
// or failure replaces this notice.
void WTPRCollectionTableView::actionTimedOut()
{
    closeWaiting(true, true);
    m_unanswered.show(QStringLiteral("请求超时，请查看委托查询，确认是否成功提交"));
}

void WTPRCollectionTableView::actionLost()
{
    // No answer comes: the action's wait ends as at its time-out, and the
    // company read, which has none, with the time-out notice.
    m_pendingAction = 0;
    // The timer is tested first because timed actions of types 28 and 29 also use m_message. With
    // no timer running, a remaining m_message belongs to the company read.
    if (isCancelTimerRunning()) {
        actionTimedOut();
    } else if (m_message) {
        m_message->dismissWithClickedButtonIndex(0, false);
        ViewControllerHUD::showTimeoutNotice(this);
    }
}

void WTPRCollectionTableView::stopCancelTimer()
{
    if (m_cancelTimer)
        m_cancelTimer->invalidate();
    // Forgotten together with the timer, so the kept request lasts no longer than the wait it
    // belongs to.
    m_actionRequest.forget();
}

// Returns true when the number was the pending action's and has been dealt with, which stops
// responseC from trying it as a list reply. Requests are even and replies odd, so taking off
// number % 2 turns both into the request: 12201 and 12200 both give 12200. With no action pending,
// nothing matches.
bool WTPRCollectionTableView::takeActionReply(int number)
{
    // Only the reply (or failure) of this list's own action.
    if (m_pendingAction == 0 || number - number % 2 != m_pendingAction)
        return false;
    // Cleared before the branches run, so an action is answered once. A branch that finds a reply
    // of another type must put the number back and return false, as 12307 and 12053 do.
    m_pendingAction = 0;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // Closes one alert: true means m_message, false m_messageAlert. It always returns true,
    // because the failure is dealt with even when the engine has no text to show.
    const auto failure = [&](bool message) {
        // Each action's own waiting alert closes with its failure.
        closeWaiting(message, !message);
        m_unanswered.close();
        if (!engine->Str21009.isEmpty()) {
            tradekit::showNotice(engine->Str21009);
            engine->Str21009.clear();
        }
        return true;
    };
    switch (number) {
    case 12197:
        // The list is asked for again from its first row, since the confirmed order may have
        // changed it. The result is not kept, so closing it triggers nothing further.
        requestListData(0, getCanShowRowCount());
        showResult(catalogue->BZXZ1028, QStringLiteral("确定"), false);
        return true;
    case 12201:
        requestListData(0, getCanShowRowCount());
        showResult(catalogue->TQGH1042, QStringLiteral("确定"), false);
        return true;
    case 12205:
        showResult(catalogue->TQGHYY1028, QStringLiteral("确定"), false);
        return true;
    case 12251:
        showResult(catalogue->YYBZXZ1028, QStringLiteral("确定"), false);
        return true;
    case 12289:
        // Matches the true that act() passed to showWaiting for this action.
        closeWaiting(true, false);
        showResult(catalogue->Fun12288No1208, QStringLiteral("返回"), true, Kind::DayCancel);
        return true;
    case 12405:
        closeWaiting(true, false);
        showResult(catalogue->Fun12404No1208, QStringLiteral("返回"), true, Kind::RenewalChange);
        return true;
    case 12307:
        // Without this check, a 12307 for a different request type would be reported as this
        // list's termination.
        if (catalogue->TYPE12306 != kPRTerminationType) {
            m_pendingAction = 12306;
            return false;
        }
        closeWaiting(false, true);
        // A success without a text still says so.
        showResult(catalogue->str12306No1042.isEmpty() ? QStringLiteral("解约成功") : catalogue->str12306No1042,
                   QStringLiteral("返回"), true, Kind::Terminate);
        // Cleared after use; otherwise a later success without a text would show this one instead
        // of the default.
        catalogue->str12306No1042.clear();
        return true;
    case 12409:
        requestListData(0, getCanShowRowCount());
        closeWaiting(false, true);
        showResult(catalogue->str12406NO1208, QStringLiteral("返回"), true, Kind::ReserveCancel);
        return true;
    // Handled apart from failure(): the notice is shown without testing for an empty text, and
    // Str21009 is left as it is.
    case 12316:
        closeWaiting(false, true);
        m_unanswered.close();
        tradekit::showNotice(engine->Str21009);
        return true;
    case 12317:
        closeWaiting(false, true);
        // The Kind makes closing this result reload the reservations from row 0.
        showResult(catalogue->Cqt12316NO1208, QStringLiteral("返回"), true, Kind::WithdrawalCancel);
        return true;
    case 12053:
        // The company read still pends if the reply was for another type, so the number is put
        // back.
        if (catalogue->TYPE12052 != kPRCompanyReadType) {
            m_pendingAction = 12052;
            return false;
        }
        if (m_message)
            m_message->dismissWithClickedButtonIndex(0, true);
        // The form opens only after the read has succeeded; act() has already stored the chosen
        // company.
        WTViewControllerMgr::Instance()->switchCurView(FundOpenForm::kSlot);
        return true;
    case 12196:
    case 12200:
    case 12204:
    case 12250:
    case 12408:
        // These actions show m_messageAlert or no waiting alert at all, and closing a missing one
        // does nothing.
        return failure(false);
    case 12288:
    case 12404:
        // Both of these put their waiting alert in m_message.
        return failure(true);
    case 12306:
    case 12052:
        // A failed company read leaves its reading alert up.
        return number == 12052 || failure(false);
    default:
        return false;
    }
}
