/*
 * Drives the credit account's screens: applying for a new financing or short-selling limit,
 * listing past applications, and showing the limits and the statement as title and value rows.
 * Each screen asks TradeCatalogue for data, and the reply comes back through responseC or the
 * list's row callbacks, with the records read from the catalogue's shared NSMU lists. A reply
 * carries the request's number plus one for an answer and the request's own number for a failure.
 * Since those lists and numbers are shared, the form and the figure tables keep an awaiting flag,
 * set when they ask and cleared when they take the reply.
 */
#include "ui/trade-margin/CreditScreens.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>

namespace {

// These tags serve both as the buttons' view tags and as the argument of item0pressed, so both
// uses must change together.
constexpr int kCreditResetTag = 1;
constexpr int kCreditConfirmTag = 2;
// Row indexes into m_mArray as the constructor fills it: financing first, short selling second.
// Reordering that list without these constants would send a new limit as the wrong kind.
constexpr int kFinancingRow = 0;
constexpr int kShortRow = 1;
constexpr qreal kFigureRowHeight = 35;
constexpr int kFigureTitleTag = 1;
constexpr int kFigureValueTag = 2;
constexpr qreal kBalanceTabHeight = 40;

// Cuts a limit to kLimitBytes bytes of GB18030, the same bound shouldChangeCharacters puts on
// typing. The limits taken from the reply never pass through the field, so this is where they are
// bounded.
QByteArray creditArgument(const QString& text)
{
    return tradekit::fitGB18030Bytes(text, CreditchangesController::kLimitBytes);
}

TextField* creditField(View* parent, const RectF& frame, TextFieldDelegate* delegate)
{
    return tradekit::makeFormField(parent, frame, {.keyboard = KeyboardType::NumbersAndPunctuation}, delegate);
}

// Describes the history list to WTStockListView: how to ask for a page, where its rows are and
// where the total is. The object is a function-local static because CreditChangesList hands its
// address to the base class, so it has to outlive each list.
const StockListKind& creditChangeKind()
{
    static const StockListKind kind = {
        24, 12423, QStringLiteral("授信变更查询"), StockRowAction::Detail, QStringLiteral("信息"),
        [](TradeCatalogue& c, const StockListRequest& r) {
            // Both dates are cut to 19 bytes before they are sent; start and count go as decimal
            // text, so the first page is "0" and "10".
            const bool sent = c.request12422(tradekit::fitGB18030Bytes(r.begin, 19),
                                             tradekit::fitGB18030Bytes(r.end, 19), QByteArray::number(r.start),
                                             QByteArray::number(r.num));
            // No rows of an earlier range while the answer is on its way.
            c.NSMU12422.clear();
            return sent;
        },
        [](const TradeCatalogue& c) {
            // The list holds pointers into NSMU12422, not copies. They are good only until that
            // container is cleared or refilled, which the request callback above does with each
            // new page.
            QList<const ListNormal*> rows;
            for (const ListNormal& row : c.NSMU12422)
                rows.append(&row);
            return rows;
        },
        [](const TradeCatalogue& c) { return c.COUNT12422; }};
    return kind;
}

} // namespace

// ----- CreditchangesController

CreditchangesController::CreditchangesController() : m_submission(*this, this, 0.0)
{
    // The order of these two names fixes the row numbers kFinancingRow and kShortRow.
    setObjectName(QStringLiteral("CreditchangesController"));
    m_mArray = {QStringLiteral("融资额度"), QStringLiteral("融券额度")};
    m_submission.setTexts({QStringLiteral("  委托请求提交中，请稍后......"), QString(), QString()});
}

// Builds the form by fixed coordinates. Account and current limit are disabled fields filled by
// code; the new limit is the one field open to typing, and the kind is picked from the drop-down
// list.
void CreditchangesController::loadView()
{
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kDateFormBackground);
    root->addSubview(new LoginBG(RectF(5, 10, bounds.width() - 10, 290)));
    // Each line falls in the gap between two form rows: 10 + 45 = 55 lies between the account
    // field, which ends at 50, and the type list, which starts at 60. The next ones fall at 100,
    // 145 and 190.
    for (const qreal y : {45, 90, 135, 180}) {
        auto* line = new View(RectF(10, 10 + y, 280, 1));
        line->setBackgroundColor(palette::kFormSeparator);
        root->addSubview(line);
    }
    tradekit::makeLabel(root, QStringLiteral("客户号:"), RectF(15, 15, 90, 40), 15);
    m_tfAccount = creditField(root, RectF(115, 15, 190, 35), this);
    m_tfAccount->setKeyboardType(KeyboardType::NumberPad);
    m_tfAccount->setAlpha(0.6);
    m_tfAccount->setEnabled(false);
    tradekit::makeLabel(root, QStringLiteral("变更授信类型:"), RectF(15, 60, 90, 40), 15);
    tradekit::makeLabel(root, QStringLiteral("变更后新额度:"), RectF(15, 105, 90, 40), 15);
    m_tfChangedFunds = creditField(root, RectF(115, 105, 190, 35), this);
    tradekit::setNumberInput(m_tfChangedFunds, tradekit::NumberKind::Money, kLimitBytes);
    // Starting to edit drops the old amount, so a new limit is typed whole and not appended to the
    // last one.
    m_tfChangedFunds->setClearsOnBeginEditing(true);
    tradekit::makeLabel(root, QStringLiteral("当前额度:"), RectF(15, 150, 90, 40), 15);
    m_tfCurrentFunds = creditField(root, RectF(115, 150, 190, 35), this);
    m_tfCurrentFunds->setAlpha(0.6);
    m_tfCurrentFunds->setEnabled(false);
    m_resetBtn = tradekit::makeButton(root, QStringLiteral("重置"), RectF(15, 255, 140, 35));
    m_resetBtn->setTag(kCreditResetTag);
    m_resetBtn->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(kCreditResetTag); });
    m_confirmBtn = tradekit::makeButton(root, QStringLiteral("确认"), RectF(175, 255, 140, 35));
    m_confirmBtn->setTag(kCreditConfirmTag);
    m_confirmBtn->addTarget(Control::TouchUpInside, [this](Control&) { item0pressed(kCreditConfirmTag); });
    // Last: the open list lies over the rows below it.
    m_changeTypeList = new EntrustDropDownList(RectF(115, 60, 190, 35));
    m_changeTypeList->setList(m_mArray);
    // With its text field disabled, the kind can't be typed, so the text shown stays one of
    // m_mArray's entries.
    m_changeTypeList->textField()->setEnabled(false);
    m_changeTypeList->setDelegate(this);
    root->addSubview(m_changeTypeList);
    setTitle(QStringLiteral("授信变更"));
    setView(root);
}

// Starts each appearance from the financing kind with confirm off, then asks for the current
// limits. Confirm comes on only through takeLimits, once a usable answer has arrived.
void CreditchangesController::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    // The session's account (1016 of the head), at most 19 bytes.
    m_tfAccount->setText(
        tradekit::fitGB18030(QString::fromUtf8(g_head.text(trade::kSlot1016.offset, trade::kSlot1016.size)), 19));
    m_changeTypeList->setCurrentRow(kFinancingRow);
    m_changeTypeList->textField()->setText(m_mArray.value(kFinancingRow));
    m_limitsKnown = false;
    m_confirmBtn->setEnabled(false);
    // The flag takes the request's own result: if it was not sent, no reply is awaited, and a
    // 12353 that another screen asked for is ignored.
    m_awaitingLimits = TradeCatalogue::Instance()->request12352("0", "1");
}

void CreditchangesController::viewWillDisappear(bool animated)
{
    WTTableViewBaseController::viewWillDisappear(animated);
    m_tfChangedFunds->resignFirstResponder();
    // Closes the open list as well as the keyboard, so that neither is left open when the form
    // comes back.
    m_changeTypeList->setShowList(false);
}

// Empties the fields and forgets the limits, so the next appearance can't show or send figures of
// an earlier one. Clearing m_awaitingLimits also makes a late limits reply fall through responseC
// unused.
void CreditchangesController::viewDidDisappear(bool animated)
{
    WTTableViewBaseController::viewDidDisappear(animated);
    m_tfAccount->setText(QString());
    m_tfChangedFunds->setText(QString());
    m_tfCurrentFunds->setText(QString());
    m_changeTypeList->textField()->setText(QString());
    m_changeTypeList->setCurrentRow(kFinancingRow);
    m_str1475.clear();
    m_str1485.clear();
    m_has1836 = false;
    m_has1835 = false;
    m_limitsKnown = false;
    m_awaitingLimits = false;
}

// Copies the current limits out of the first 12352 record into the form's own strings, because the
// shared list may be refilled by another request later. An empty answer returns early and leaves
// m_limitsKnown false, so confirm stays off.
void CreditchangesController::takeLimits()
{
    const QList<ListNormal>& records = TradeCatalogue::Instance()->NSMU12352;
    if (records.isEmpty())
        return;
    const ListNormal& record = records.first();
    m_str1475 = WTRow::valueOfTag(record, u"1475");
    m_str1485 = WTRow::valueOfTag(record, u"1485");
    // Only the presence of 1836 and 1835 counts, not their values. They decide whether a limit is
    // displayed, not whether it can be sent: with 1475 and 1485 present but 1836 absent, confirm
    // works while the current financing limit stays blank.
    m_has1836 = WTRow::indexOfTag(record, u"1836") >= 0;
    m_has1835 = WTRow::indexOfTag(record, u"1835") >= 0;
    // Both limits go with every application: without them confirm stays off.
    m_limitsKnown = WTRow::indexOfTag(record, u"1475") >= 0 && WTRow::indexOfTag(record, u"1485") >= 0;
    // A submission still on its way keeps the button off here; its reply turns it on again in
    // responseC.
    m_confirmBtn->setEnabled(m_limitsKnown && !m_submission.isPending());
    const int row = m_changeTypeList->getSelectedRow();
    if ((row == kFinancingRow && m_has1836) || (row == kShortRow && m_has1835))
        showCurrent(row);
}

// Shows the stored limit of the chosen kind, or blank if its display tag was missing. Before the
// limits arrive both flags are false, so changing the kind then gives a blank field too. A row
// other than the two leaves the field as it is.
void CreditchangesController::showCurrent(int row)
{
    if (row == kFinancingRow)
        m_tfCurrentFunds->setText(m_has1836 ? m_str1475 : QString());
    else if (row == kShortRow)
        m_tfCurrentFunds->setText(m_has1835 ? m_str1485 : QString());
}

void CreditchangesController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                  const IndexPath& indexPath)
{
    if (&list == m_changeTypeList.data())
        showCurrent(indexPath.row);
}

// Works out what the field would hold after the edit and refuses the edit if that is too long.
// With "12345", location 2, length 1 and replacement "99", next is "12" + "99" + "45" = "129945".
// Fields other than the new limit are not restricted here.
bool CreditchangesController::shouldChangeCharacters(TextField& field, int location, int length,
                                                     const QString& replacement)
{
    if (&field != m_tfChangedFunds.data())
        return true;
    // The request carries at most 19 bytes of the limit.
    const QString text = field.text();
    const QString next = text.left(location) + replacement + text.mid(location + length);
    return tradekit::isFormText(replacement) && next.size() <= kLimitBytes;
}

bool CreditchangesController::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void CreditchangesController::setClear()
{
    m_tfChangedFunds->setText(QString());
}

// Handles both buttons. Reset works at any time; confirm is checked again here and not only
// through the button's enabled state, since this method is public and can be called without the
// button. Confirm sends nothing itself: it opens the alert, and clickedButtonAtIndex goes on from
// there.
void CreditchangesController::item0pressed(int tag)
{
    if (tag == kCreditResetTag) {
        setClear();
        return;
    }
    if (tag != kCreditConfirmTag || !m_limitsKnown || m_submission.isPending())
        return;
    m_tfChangedFunds->resignFirstResponder();
    if (m_tfAccount->text().isEmpty() || m_tfChangedFunds->text().isEmpty()) {
        tradekit::showNotice(QStringLiteral("  客户号和变更后新额度都必须填写。"));
        return;
    }
    const QString text = QStringLiteral("客户号：") + m_tfAccount->text() + QStringLiteral("\n变更授信类型：")
                         + m_changeTypeList->textField()->text() + QStringLiteral("\n变更后新额度：")
                         + m_tfChangedFunds->text() + QStringLiteral("\n当前额度：") + m_tfCurrentFunds->text()
                         + QStringLiteral("\n\n   是否变更？\n");
    tradekit::showOrderConfirmation(m_AlertMsg, this, QStringLiteral("授信额度变更"), text);
}

// Sends both limits, financing first, with the typed amount in the place of the chosen kind and
// the stored limit in the other. With 300000 and 200000 stored and 500000 typed, financing sends
// 500000 and 200000, short selling sends 300000 and 500000. Swapping the arguments would change
// the wrong limit.
void CreditchangesController::sendApplication()
{
    const bool financing = m_changeTypeList->getSelectedRow() != kShortRow;
    // Copied before setClear empties the field below.
    const QString changed = m_tfChangedFunds->text();
    m_submission.place([&] {
        return TradeCatalogue::Instance()->request12420(creditArgument(financing ? changed : m_str1475),
                                                        creditArgument(financing ? m_str1485 : changed), "");
    });
    setClear();
}

// Index 1 of the confirmation sends the application; another index just closes it. Pending is
// tested again because time passes between opening the alert and answering it, and a second
// application must not follow one still under way. Other alerts go to the shared result handler.
void CreditchangesController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_AlertMsg.data()) {
        if (index == 1 && !m_submission.isPending())
            sendApplication();
        return;
    }
    tradekit::resultAlertClosed(alert, *this, m_okmsg, m_submission, false);
}

// Sorts replies by number: 12353 and 12352 belong to the limits, 12421 and 12420 to the
// application. The limits' flag is cleared before the data is used, so one request takes one
// reply.
void CreditchangesController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    switch (number) {
    case 12353:
        if (m_awaitingLimits && isviewupdate()) {
            m_awaitingLimits = false;
            takeLimits();
        }
        return;
    case 12352:
        // The limits' failure: the form stays off, as it was.
        if (m_awaitingLimits && isviewupdate())
            m_awaitingLimits = false;
        return;
    case 12421:
    case 12420: {
        // When settle() returns false the reply is left alone, so neither the button nor an alert
        // changes for it.
        if (!m_submission.settle())
            return;
        // Confirm comes back after a failure as well as after an answer, but only if the limits
        // are known; they may have been dropped when the screen disappeared in the meantime.
        m_confirmBtn->setEnabled(m_limitsKnown);
        if (number == 12420) {
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
            return;
        }
        // The success alert needs a contract number; an answer without one ends here silently.
        const QString contract = TradeCatalogue::Instance()->Fun12420No1042;
        if (contract.isEmpty())
            return;
        tradekit::showOrderSuccess(m_okmsg, this, contract);
        return;
    }
    default:
        return;
    }
}

// ----- CreditchangesForm

CreditchangesForm::CreditchangesForm()
    : DateRangeForm(QStringLiteral("授信变更查询"), tradeslot::kCreditChangeList, QVariant())
{
    setObjectName(QStringLiteral("CreditchangesForm"));
}

// ----- CreditchangesTableController

CreditChangesList::CreditChangesList(const RectF& frame, ViewController* controller)
    : WTStockListView(frame, controller, &creditChangeKind())
{
}

CreditchangesTableController::CreditchangesTableController()
{
    setObjectName(QStringLiteral("CreditchangesTableController"));
}

// Copies the range from the form screen in its slot. If that slot is empty or holds a screen that
// is no WTDateRangeSource, the cast gives null and the request keeps the dates it came with.
void CreditchangesTableController::fillRequest(StockListRequest& request) const
{
    const auto* form = dynamic_cast<const WTDateRangeSource*>(
        WTViewControllerMgr::Instance()->screenAt(tradeslot::kCreditChangeForm));
    if (form) {
        request.begin = form->getStart();
        request.end = form->getEnd();
    }
}

// Builds a new list each time the screen is shown, so it starts at row 0 with the form's present
// dates. The old list is told it is disappearing and taken out of its parent before it is deleted;
// the QPointer then turns null by itself.
void CreditchangesTableController::showSelfView()
{
    setTitle(QStringLiteral("授信变更查询"));
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        delete m_list.data();
    }
    const RectF bounds = Screen::main().bounds();
    m_list = new CreditChangesList(RectF(0, 0, bounds.width(), bounds.height() - 44 - 20), this);
    m_list->attachOperation(this);
    view()->setBackgroundColor(palette::kQueryBackground);
    view()->addSubview(m_list);
    m_list->requestListData(0, CreditChangesList::kRows);
}

void CreditchangesTableController::setViewTitleV(int total, int page)
{
    setListRowsTitle(QStringLiteral("授信变更查询"), total, page, CreditChangesList::kRows);
}

void CreditchangesTableController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    if (m_list)
        m_list->viewWillDisappear();
    // The total lives in the shared catalogue, and creditChangeKind reads it from there; zeroing
    // it keeps this visit's count from showing in the next one.
    TradeCatalogue::Instance()->COUNT12422 = 0;
}

// ----- MarginFigureTable

void MarginFigureTable::makeTable(View* root, const RectF& frame)
{
    // The leading :: is needed: inside the class the plain name finds this two-argument member and
    // hides the free function.
    m_table = ::makeTable(root, frame, this, {.rowHeight = kFigureRowHeight, .background = palette::kMenuBackground});
}

// Replaces titles and values together, then reloads. The titles set the number of rows; the values
// may be fewer, and rows without one show blank. Rows given before the table exists are kept and
// appear once it asks for them.
void MarginFigureTable::showRows(const QStringList& titles, const QStringList& values)
{
    m_titles = titles;
    m_values = values;
    if (m_table)
        m_table->reloadData();
}

// Accepts the answer number and the one below it, the failure: for answer 12353 that is 12353 or
// 12352. Accepting clears m_awaiting, so a second reply to the same request is refused. A call
// therefore changes state and must be made once per reply; a refused reply leaves the flag as it
// was.
bool MarginFigureTable::takesReply(int number, int answer)
{
    if ((number != answer && number != answer - 1) || !m_awaiting || !isviewupdate())
        return false;
    m_awaiting = false;
    return true;
}

int MarginFigureTable::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_titles.size());
}

qreal MarginFigureTable::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return kFigureRowHeight;
}

// The labels are created once per cell and found again by tag. Both texts are set on each call,
// because a reused cell still carries those of its former row.
TableViewCell* MarginFigureTable::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"), [&] {
        auto* made = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
        for (const int tag : {kFigureTitleTag, kFigureValueTag}) {
            // Title and value get 140 points each: 15 to 155 and 155 to 295, so the columns touch
            // but don't overlap.
            auto* label = new Label(RectF(tag == kFigureTitleTag ? 15 : 155, 2, 140, 30));
            label->setTag(tag);
            label->setTextColor(palette::kMenuText);
            label->setBackgroundColor(Qt::transparent);
            label->setFont(Fonts::systemFont(12));
            label->setTextAlignment(tag == kFigureTitleTag ? TextAlignment::Left : TextAlignment::Right);
            made->contentView()->addSubview(label);
        }
        return made;
    });
    // value() returns an empty string for an index past the end, so a short list gives a blank
    // label, where at() would be out of range.
    if (auto* title = dynamic_cast<Label*>(cell->contentView()->viewWithTag(kFigureTitleTag)))
        title->setText(m_titles.value(indexPath.row));
    if (auto* value = dynamic_cast<Label*>(cell->contentView()->viewWithTag(kFigureValueTag)))
        value->setText(m_values.value(indexPath.row));
    return cell;
}

// ----- MarginCreditLimitQueryVerticalViewController

MarginCreditLimitQueryVerticalViewController::MarginCreditLimitQueryVerticalViewController()
{
    setObjectName(QStringLiteral("MarginCreditLimitQueryVerticalViewController"));
}

void MarginCreditLimitQueryVerticalViewController::loadView()
{
    setTitle(QStringLiteral("资产上限查询"));
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    makeTable(root, RectF(0, 0, bounds.width(), bounds.height() - 64));
    m_alertLabel = new Label(RectF(0, 100, bounds.width(), 100));
    m_alertLabel->setText(QStringLiteral("暂无数据"));
    m_alertLabel->setBackgroundColor(Qt::transparent);
    m_alertLabel->setTextAlignment(TextAlignment::Center);
    m_alertLabel->setTextColor(palette::kEmptyListText);
    // Hidden until an answer has been read, so that "no data" doesn't show while the request is
    // still on its way.
    m_alertLabel->setHidden(true);
    root->addSubview(m_alertLabel);
    setView(root);
}

void MarginCreditLimitQueryVerticalViewController::viewWillAppear(bool animated)
{
    MarginFigureTable::viewWillAppear(animated);
    m_awaiting = TradeCatalogue::Instance()->request12352("0", "1");
}

// Turns the first record on its side: the configured headers become the titles and the matching
// fields the values. Without a column configuration both lists stay empty, which clears the table
// and brings up the "no data" label.
void MarginCreditLimitQueryVerticalViewController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!takesReply(number, 12353))
        return;
    if (number == 12352) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    const QList<ListNormal>& records = TradeCatalogue::Instance()->NSMU12352;
    if (records.isEmpty())
        return;
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    const TradeColumnConfig::ConstColumnPair pair = engine->columnPair(12353);
    QStringList titles;
    QStringList values;
    if (pair) {
        titles = *pair.headers;
        values = WTRow::displayValues(records.first(), *pair.fields);
    }
    // The rows of this answer only, never added to the last ones.
    showRows(titles, values);
    m_alertLabel->setHidden(!titles.isEmpty());
}

// ----- MarginBalanceTable

MarginBalanceTable::MarginBalanceTable()
{
    setObjectName(QStringLiteral("MarginBalanceTable"));
}

MarginBalanceTable::~MarginBalanceTable() = default;

// Leaves out tabs that have been destroyed, whose QPointer is null, so callers get usable buttons
// only.
QList<Button*> MarginBalanceTable::tabs() const
{
    QList<Button*> out;
    for (const QPointer<Button>& tab : m_tabs) {
        if (tab)
            out.append(tab.data());
    }
    return out;
}

void MarginBalanceTable::loadView()
{
    setTitle(QStringLiteral("资产负债查询"));
    const RectF bounds = Screen::main().bounds();
    auto* root = new View(bounds);
    root->setBackgroundColor(palette::kPageBackground);
    makeTable(root, RectF(0, kBalanceTabHeight, bounds.width(), bounds.height() - 44 - kBalanceTabHeight - 20));
    setView(root);
}

// Splits the flat column configuration into groups. Tags "1", "1036", "1037", "2", "1040" give two
// groups, the first with two rows and the second with one. The three lists grow together, so one
// index means the same group in each. It only appends, so viewWillAppear must empty them first.
void MarginBalanceTable::getGroupInfo()
{
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    const TradeColumnConfig::ConstColumnPair pair = engine->columnPair(12327);
    if (!pair || pair.headers->isEmpty() || pair.fields->isEmpty())
        return;
    // Stops at the shorter list, so a field without a header, or a header without a field, is left
    // out.
    for (qsizetype i = 0; i < pair.fields->size() && i < pair.headers->size(); ++i) {
        const QString& tag = pair.fields->at(i);
        // A tag that is not a number also opens a group, since toInt() gives 0 for it. Ordinary
        // tags ahead of the first group belong to none and are dropped by the branch below.
        if (tag.toInt() < 100) {
            m_array.append(pair.headers->at(i));
            m_contentarrayField.append(QStringList());
            m_contentarrayHead.append(QStringList());
        } else if (!m_array.isEmpty()) {
            m_contentarrayField.last().append(tag);
            m_contentarrayHead.last().append(pair.headers->at(i));
        }
    }
}

// Rebuilds the bar from m_array, so getGroupInfo has to run first. The old bar is removed and
// deleted and the tab pointers cleared before new ones are made. With no groups the bar stays
// empty, and the return also keeps the division by the group count further down from dividing by
// zero.
void MarginBalanceTable::loadToolbar()
{
    if (m_toolbar) {
        m_toolbar->removeFromSuperview();
        delete m_toolbar.data();
    }
    m_tabs.clear();
    m_toolbar = new Toolbar(RectF(0, 0, 320, kBalanceTabHeight));
    m_toolbar->setBarTintColor(palette::kToolbarBackground);
    m_toolbar->setTintColor(palette::kToolbarText);
    m_toolbar->setTranslucent(false);
    view()->addSubview(m_toolbar);
    if (m_array.isEmpty())
        return;
    // The extra half in the divisor leaves spare width beside the tabs: on a 320-point screen with
    // three groups, 320 / 3.5 gives 91 each, 273 in all.
    const int width = int(int(Screen::main().bounds().width()) / (m_array.size() + 0.5));
    QList<BarButtonItem*> items;
    for (int i = 0; i < m_array.size(); ++i) {
        auto* tab = new Button(Button::Type::Custom, RectF(0, 0, width, kBalanceTabHeight));
        tab->setBackgroundColor(Qt::transparent);
        tab->titleLabel()->setFont(Fonts::boldSystemFont(15));
        tab->setTitle(m_array.at(i));
        tab->setTitleColor(palette::kToolbarText);
        tab->setShowsTouchWhenHighlighted(true);
        tab->setTag(i);
        // i is captured by value, so each tab keeps its own group index after the loop has moved
        // on.
        tab->addTarget(Control::TouchDown, [this, i](Control&) { toolbarAction(i); });
        m_tabs.append(tab);
        auto* item = new BarButtonItem(tab);
        item->setWidth(width);
        items.append(item);
    }
    m_toolbar->setItems(items, true);
    const int step = 320 / int(m_array.size());
    m_toolbarSelectedView = new ImageView(Image::named(QStringLiteral("toolbar_sel.png")));
    m_toolbarSelectedView->setFrame(RectF(step / 2, 28, 14, 10));
    m_toolbar->addSubview(m_toolbarSelectedView);
}

// Moves the marker and switches the group. Touching the tab already shown reloads nothing. No
// request is made: the values of all groups came with the one answer, so switching only picks
// another entry.
void MarginBalanceTable::toolbarAction(int tag)
{
    if (m_array.isEmpty())
        return;
    const int step = 320 / int(m_array.size());
    if (m_toolbarSelectedView)
        m_toolbarSelectedView->setFrame(RectF(step * tag + step / 2 - 10, 28, 14, 10));
    if (tag == m_curpape)
        return;
    m_curpape = tag;
    tableReload();
}

// Shows the current group's titles with its values. Before the answer m_dataArrays is empty and
// value() gives an empty list, so the titles stand with blank values.
void MarginBalanceTable::tableReload()
{
    showRows(m_contentarrayHead.value(m_curpape), m_dataArrays.value(m_curpape));
}

// Starts over at the first group. The order matters: the lists are emptied before getGroupInfo
// appends to them, the toolbar needs the group names, and the reload needs both the names and
// m_curpape. The request goes last, when the groups its answer will be sorted into are in place.
void MarginBalanceTable::viewWillAppear(bool animated)
{
    MarginFigureTable::viewWillAppear(animated);
    m_curpape = 0;
    m_dataArrays.clear();
    m_contentarrayField.clear();
    m_contentarrayHead.clear();
    m_array.clear();
    getGroupInfo();
    loadToolbar();
    tableReload();
    m_awaiting = TradeCatalogue::Instance()->request12326("0", "0", "10");
}

void MarginBalanceTable::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!takesReply(number, 12327))
        return;
    if (number == 12326) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    m_dataArrays.clear();
    const auto& records = TradeCatalogue::Instance()->NSMU12326;
    if (records.isEmpty())
        return;
    const ListNormal& record = records.first();
    // Values are built group by group in the order of m_contentarrayField, so m_dataArrays lines
    // up with the tabs. A record with an empty WTHead still adds an empty list per group, which
    // keeps the indexes matched and the rows blank.
    for (const QStringList& tags : m_contentarrayField) {
        QStringList values;
        if (!record.WTHead.isEmpty()) {
            for (const QString& tag : tags)
                values.append(WTRow::displayValue(record, tag));
        }
        m_dataArrays.append(values);
    }
    tableReload();
}
