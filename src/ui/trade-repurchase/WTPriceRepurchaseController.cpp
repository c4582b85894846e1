/*
 * Shows one of some thirty repurchase and cash-management screens, picked by a list type: a paged
 * list, a list under a date strip, or a small product form. setListType stores the wanted type,
 * and the next showSelfView looks it up in a table, builds a fresh panel around a new
 * WTPRCollectionTableView and swaps it for the old one. Picked dates are kept here, and btnAction
 * has the list ask again with them. In the forms a 12301 reply fills parallel product arrays,
 * showProduct puts one row on screen, iconAction checks and confirms, sendOrder sends that row and
 * formReply matches the answer. Handlers go by m_shownType, the type on screen, which can lag
 * behind m_listType.
 */
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"

#include <QtCore/QRegularExpression>

namespace {

// Taken off the screen height for the list frames only; the panel itself keeps the full height.
constexpr qreal kPRNavigation = 62;
// One value for all instances, written by showSelfView and read by setViewTitleV, so the page
// title follows the screen shown last.
int g_currentListType = 0;

struct PRVariant {
    int listType;
    const char16_t* title;   // nullptr: keeps the previous title
    // A negative value (type 27) makes no list at all: showSelfView then only reads the products.
    int strip;               // 0 plain, 1 order date, 2 range, 3 form
};

// Types 8, 16, 23 and 25 have no entry. The strip value alone does not describe a type:
// openPicker, getSelectedDate and btnAction name the dated types themselves, so a new dated entry
// has to be added there as well.
constexpr PRVariant kPRVariants[] = {
    {0, u"新开回购", 0},        {1, u"提前购回", 0},       {2, u"预约提前购回", 1},
    {3, u"不再续做", 0},        {4, u"预约不再续做", 1},   {5, u"委托查询", 0},
    {6, u"历史委托查询", 2},    {7, u"历史成交查询", 2},   {9, u"未到期合约查询", 0},
    {10, u"自动展期合约查询", 0}, {11, u"预约提前购回查询", 2}, {12, u"资金保留额度设置", 3},
    {13, u"澄益汇合约修改", 3}, {14, u"澄益汇预约取款", 0}, {15, u"电子签名约定书签署", 0},
    {17, u"集合资产管理计划电子合同查询", 0}, {18, u"澄益汇解约", 0}, {19, u"提前购回预约撤单", 0},
    {20, u"质押券查询", 0},     {21, u"理财产品委托查询", 0}, {22, nullptr, 0},
    {24, u"理财产品取款撤单", 0}, {26, u"基金开户", 0},    {27, nullptr, -1},
    {28, u"撤单", 0},           {29, u"续作变更", 1},      {30, u"成交查询", 0},
};

// The result points into the static table and stays valid; nullptr means that the type has no
// screen here.
const PRVariant* prVariant(int listType)
{
    for (const PRVariant& v : kPRVariants) {
        if (v.listType == listType)
            return &v;
    }
    return nullptr;
}

} // namespace

WTPriceRepurchaseController::WTPriceRepurchaseController()
    : tradekit::TradeForm(QStringLiteral("WTPriceRepurchaseController"), QString(), kResultTimeoutSeconds)
{
    // "返回" on the waiting alert only closes it.
    setTellsGivenUp(false);
}

WTPriceRepurchaseController::~WTPriceRepurchaseController() = default;

// The type of the last showSelfView of any instance, which may differ from this object's
// m_listType.
int WTPriceRepurchaseController::currentListType()
{
    return g_currentListType;
}

// An invalid or null value, like text that is no number, gives type 0. Nothing on screen changes
// until the next showSelfView.
void WTPriceRepurchaseController::setListType(const QVariant& type)
{
    m_listType = type.isValid() && !type.isNull() ? type.toInt() : 0;
}

// A null string when the shown panel has no such field. For the single-date types 2, 4 and 29 the
// field holds the order date.
QString WTPriceRepurchaseController::beginFieldText() const
{
    return m_beginField ? m_beginField->text() : QString();
}

// The names for the title with a page counter. They are not interchangeable with the titles in
// kPRVariants: types 9, 11 and 29, for instance, are worded differently. A null string means no
// counter title, so an empty but non-null one counts as a name.
QString WTPriceRepurchaseController::listName(int listType)
{
    switch (listType) {
    case 0: return QStringLiteral("新开回购");
    case 1: return QStringLiteral("提前购回");
    case 2: return QStringLiteral("预约提前购回");
    case 3: return QStringLiteral("不再续做");
    case 4: return QStringLiteral("预约不再续做");
    case 5: return QStringLiteral("委托查询");
    case 6: return QStringLiteral("历史委托查询");
    case 7: return QStringLiteral("历史成交查询");
    case 9: return QStringLiteral("未到期查询");
    case 10: return QStringLiteral("自动展期合约查询");
    case 11: return QStringLiteral("预约提前终止查询");
    case 14: return QStringLiteral("澄益汇预约取款");
    case 19: return QStringLiteral("提前购回预约撤单");
    case 20: return QStringLiteral("质押券查询");
    case 21: return QStringLiteral("理财产品委托查询");
    case 22: return QStringLiteral("");  // empty, not null: the title starts with the blank
    case 28: return QStringLiteral("撤单");
    case 29: return QStringLiteral("续做变更");
    case 30: return QStringLiteral("成交查询");
    default: return QString();
    }
}

void WTPriceRepurchaseController::setViewTitleV(int total, int page)
{
    // Rounds up to whole pages. With 14 rows a page, 29 rows give (29 + 13) / 14 = 3 pages, 14
    // rows give 1 and none gives 0; a negative total counts as 0.
    m_pagecount = (std::max(0, total) + WTListView::kPageRows - 1) / WTListView::kPageRows;
    // Goes by the shared type, not by a member. A type without a name has its title blanked below.
    const QString name = listName(g_currentListType);
    const bool named = !name.isNull();
    if (named)
        setListTitle(name, page, m_pagecount);
    else
        setTitle(QString());
}

// ----- appearance

void WTPriceRepurchaseController::loadView()
{
    // A plain view: every appearance lays its panel over it.
    WTViewBaseController::loadView();
}

// Asks the type on screen, since setListType may already have stored another one for the next
// appearance.
bool WTPriceRepurchaseController::takesReturn() const
{
    return m_shownType == kReservedAmount || m_shownType == kContractChange;
}

// Rebuilds the screen for m_listType. A type that the table lacks returns early and leaves the
// panel, the list and m_shownType as they were.
void WTPriceRepurchaseController::showSelfView()
{
    m_picking = 0;
    m_pagecount = 0;
    const int height = int(Screen::main().bounds().height() - kPRNavigation);
    g_currentListType = m_listType;
    const PRVariant* variant = prVariant(m_listType);
    if (!variant)
        return;
    // Back from what a row opened (a new order), the same list again.
    const bool sameList = m_shownType == m_listType;
    // Has to follow the comparison above, which would otherwise find the types equal every time.
    m_shownType = m_listType;
    // Kept because m_list is overwritten below while the key hand-over still needs the old list.
    // As a QPointer it turns null if that view is deleted meanwhile.
    const QPointer<View> previous = m_list.data();
    // After an ordinary disappearance the old list may already have been told by
    // viewWillDisappear, so it can hear this twice.
    if (m_list)
        m_list->viewWillDisappear();
    const qreal width = Screen::main().bounds().width();
    auto* panel = new View(RectF(0, 0, width, Screen::main().bounds().height()));
    panel->setBackgroundColor(palette::kQueryBackground);
    // Later methods test these pointers to learn which controls the type has: showProduct, for
    // example, leaves the state alone when m_tx4 is null. Clearing them also keeps a reply from
    // writing into the outgoing panel.
    m_beginField = nullptr;
    m_endField = nullptr;
    m_query = nullptr;
    m_tx0 = nullptr;
    m_tx1 = nullptr;
    m_tx2 = nullptr;
    m_tx3 = nullptr;
    m_tx4 = nullptr;
    m_withdrawal = nullptr;
    TradeHelper* helper = TradeHelper::Instance();
    RectF listFrame(0, 0, width, height);
    switch (variant->strip) {
    case 1:
        m_orderdate = helper->getEndDate();
        buildDateRow(panel, m_listType == 29 ? QStringLiteral("有效日期") : QStringLiteral("预约日期"));
        listFrame = RectF(0, 50, width, height - 50);
        break;
    case 2:
        // Type 11 looks ahead: it starts at the date where types 6 and 7 end and runs to
        // getOneWeekDate().
        if (m_listType == 11) {
            m_beginDate = helper->getEndDate();
            m_endDate = helper->getOneWeekDate();
        } else {
            m_beginDate = helper->getBeginDate();
            m_endDate = helper->getEndDate();
        }
        buildRangeRow(panel);
        listFrame = RectF(0, 90, width, height - 90);
        break;
    case 3:
        if (m_listType == kReservedAmount) {
            m_beginDate = helper->getBeginDate();
            m_endDate = helper->getEndDate();
        } else {
            m_nextDate = helper->getNextDate();
        }
        buildForm(panel);
        // Starts below the form, whose strip is 220 high; the 50 and 90 of the other cases match
        // their strips in the same way.
        listFrame = RectF(0, 220, width, 418);
        break;
    default:
        break;
    }
    // This type has no strip in the table, so the list's full frame is replaced here to leave 50
    // at the top for the button.
    if (m_listType == kWithdrawalList) {
        m_withdrawal = tradekit::makeButton(panel, QStringLiteral("新增预约取款"), QRectF(100, 8, 120, 34));
        m_withdrawal->addTarget(Control::TouchUpInside, [this](Control&) { newWithdrawal(); });
        listFrame = RectF(0, 50, width, height - 50);
    }
    // Type 21 shows no date fields, yet its list reads this screen's begin and end dates, so both
    // get the same value before the list is made.
    if (m_listType == 21)
        m_beginDate = m_endDate = TradeDataEngine::Instance()->str1215;
    if (variant->title)
        setTitle(QString::fromUtf16(variant->title));
    // A new appearance reads the products afresh.
    m_codes.clear();
    m_names.clear();
    m_contracts.clear();
    m_serials.clear();
    m_states.clear();
    // 0 means that the products have not been read, 1 that there is at least one, 2 that the reply
    // held none. iconAction ignores a press at 0 and shows a notice at 2.
    m_lockint = 0;
    m_selectedProductRow = 0;
    if (variant->strip >= 0) {
        m_list = new WTPRCollectionTableView(listFrame, this, m_listType);
        // The ring the keys left on the old list's row comes back on the new one's.
        if (sameList)
            keynav::handOver(previous, m_list);
        repurchase::showHostList(*this, this, m_list, panel);
    } else {
        // An empty panel; only the products are read.
        m_list = nullptr;
        setBView(nullptr);
        // With no list to ask for data, the screen asks itself. The 12301 reply reaches formReply,
        // which accepts it for type 27 and fills the product arrays without any form fields.
        TradeCatalogue::Instance()->request12300("0", QByteArray::number(WTListView::kPageRows));
    }
    // The picker was built before the list, so it is raised to keep the list from covering it.
    if (m_picker)
        panel->bringSubviewToFront(m_picker);
    // Comes last, so the old panel stays in place until the new one is complete.
    repurchase::replacePanel(m_mainView, panel, view());
}

// The field opens the picker as number 0, like the begin date of a range; openPicker and
// getSelectedDate turn that into m_orderdate for types 2, 4 and 29.
void WTPriceRepurchaseController::buildDateRow(View* panel, const QString& caption)
{
    auto* strip = new WT_BG(RectF(0, 0, 320, 50));
    panel->addSubview(strip);
    repurchase::stripLabel(strip, caption, RectF(50, 10, 70, 30));
    m_beginField = repurchase::pickedField(strip, RectF(130, 10, 150, 30), m_orderdate, [this] { openPicker(0); });
    buildPicker(panel);
}

// Picker number 0 is the begin date and 1 the end date. Picking a date starts no request by
// itself; the button does, through btnAction.
void WTPriceRepurchaseController::buildRangeRow(View* panel)
{
    auto* strip = new WT_BG(RectF(0, 0, 320, 90));
    panel->addSubview(strip);
    repurchase::stripLabel(strip, QStringLiteral("开始日期"), RectF(10, 10, 70, 30));
    m_beginField = repurchase::pickedField(strip, RectF(80, 10, 150, 30), m_beginDate, [this] { openPicker(0); });
    repurchase::stripLabel(strip, QStringLiteral("终止日期"), RectF(10, 50, 70, 30));
    m_endField = repurchase::pickedField(strip, RectF(80, 50, 150, 30), m_endDate, [this] { openPicker(1); });
    m_query = tradekit::makeButton(strip, QStringLiteral("确定"), QRectF(240, 50, 70, 32));
    m_query->setTag(1);
    RisingPanel::markSubmit(m_query);
    m_query->addTarget(Control::TouchUpInside, [this](Control&) { btnAction(); });
    buildPicker(panel);
}

void WTPriceRepurchaseController::buildPicker(View* panel)
{
    m_picker = repurchase::makePicker(panel, this);
}

// The argument says which date is edited: 0 the begin or order date, 1 the end date, 2 the form's
// date. It is remembered in m_picking, because getSelectedDate is not told which field the picker
// was opened for.
void WTPriceRepurchaseController::openPicker(int which)
{
    // A tap while the picker is up is ignored. Otherwise m_picking would change under it and the
    // picked date would land in another field.
    CustomDatePicker* picker = m_picker.data();
    if (!picker || picker->isShown())
        return;
    m_picking = which;
    QString date;
    if (which == 2)
        date = m_listType == kReservedAmount ? m_beginDate : TradeHelper::Instance()->getEndDate();
    else if (m_listType == 2 || m_listType == 4 || m_listType == 29)
        date = m_orderdate;
    else
        date = which == 0 ? m_beginDate : m_endDate;
    // The two history lists cannot be asked for days to come; type 11, which looks ahead, gets no
    // such limit.
    if (m_listType == 6 || m_listType == 7)
        picker->picker()->setMaximumDate(Clock::currentDateTime());
    TextField* field = which == 2 ? m_tx3.data() : which == 0 ? m_beginField.data() : m_endField.data();
    repurchase::showPicker(picker, date, field);
}

void WTPriceRepurchaseController::getSelectedDate(CustomDatePicker& picker, const QString& date)
{
    Q_UNUSED(picker);
    const QString picked = repurchase::compactDate(date);
    // The form's date lives only in its text field, where sendOrder reads it, so no member is
    // updated. The form types are not in the switch below.
    if (m_picking == 2) {
        if (m_tx3)
            m_tx3->setText(picked);
        return;
    }
    switch (m_listType) {
    case 2:
    case 4:
    case 29:
        repurchase::keepDate(m_orderdate, m_beginField, picked);
        break;
    case 6:
    case 7:
    case 11:
        if (m_picking == 0)
            repurchase::keepDate(m_beginDate, m_beginField, picked);
        else
            repurchase::keepDate(m_endDate, m_endField, picked);
        break;
    default:
        break;
    }
}

// Serves only the three range lists and goes by the type on screen.
void WTPriceRepurchaseController::btnAction()
{
    if (!m_list || (m_shownType != 6 && m_shownType != 7 && m_shownType != 11))
        return;
    // The reset comes before the request, which starts again at row 0 and asks for as many rows as
    // the list can show.
    m_list->reset();
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void WTPriceRepurchaseController::viewWillDisappear(bool animated)
{
    tradekit::TradeForm::viewWillDisappear(animated);
    // With the product rows gone, the row check in sendOrder refuses an order until products have
    // been read again.
    m_codes.clear();
    m_names.clear();
    m_contracts.clear();
    m_serials.clear();
    m_states.clear();
    for (EntrustDropDownList* list : {m_tx0.data(), m_tx4.data()}) {
        if (list && list->showList())
            list->setShowList(false);
    }
    if (m_tx2)
        m_tx2->resignFirstResponder();
    if (m_list)
        m_list->viewWillDisappear();
}

// ----- the product forms

bool WTPriceRepurchaseController::acceptsAmount(const QString& text)
{
    // Digits with at most one point, and at least one digit before it: "12", "12." and "12.50"
    // pass, ".5", "1.2.3" and "-1" do not. The empty text passes too, so that the field can be
    // cleared; iconAction catches it on submission.
    static const QRegularExpression kAmount(QStringLiteral("^\\d*(\\d+\\.\\d*)?$"));
    return kAmount.match(text).hasMatch();
}

namespace {

class PRAmountFilter : public TextFieldDelegate {
public:
    // Tests the text as it would stand after the edit, not just the typed part. In "12.5" a second
    // point put in at position 1 would give "1.2.5" and is refused, though a point alone can be a
    // valid key.
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override
    {
        QString text = field.text();
        text.replace(location, length, replacement);
        return WTPriceRepurchaseController::acceptsAmount(text);
    }
    bool shouldReturn(TextField& field) override
    {
        field.resignFirstResponder();
        return true;
    }
};

// The filter holds no state, so one instance can serve every amount field, and being static it
// outlives them.
PRAmountFilter& prAmountFilter()
{
    static PRAmountFilter filter;
    return filter;
}

EntrustDropDownList* prDropDown(View* parent, const RectF& frame, EntrustDropDownListDelegate* delegate)
{
    auto* list = new EntrustDropDownList(frame);
    list->setBorderStyle(3);
    list->textField()->setPlaceholder(QStringLiteral("请选择"));
    list->setDelegate(delegate);
    parent->addSubview(list);
    return list;
}

} // namespace

// Builds both product forms on one strip. m_tx0 is the code, m_tx1 the name and m_tx3 the date in
// both; the third row is the amount m_tx2 for the reserved amount and the state m_tx4 for the
// contract change, and the other pointer stays null.
void WTPriceRepurchaseController::buildForm(View* panel)
{
    auto* strip = new WT_BG(RectF(0, 0, 320, 220));
    panel->addSubview(strip);
    const bool reserved = m_listType == kReservedAmount;
    repurchase::stripLabel(strip, QStringLiteral("产品代码"), RectF(5, 10, 80, 30));
    repurchase::stripLabel(strip, QStringLiteral("产品名称"), RectF(5, 50, 80, 30));
    repurchase::stripLabel(strip, reserved ? QStringLiteral("保留额度") : QStringLiteral("合约状态"), RectF(5, 90, 80, 30));
    repurchase::stripLabel(strip, reserved ? QStringLiteral("保留日期") : QStringLiteral("预约取款"), RectF(5, 130, 80, 30));
    m_tx1 = repurchase::stripField(strip, RectF(90, 50, 190, 30), QString());
    // Read-only, because the name follows the chosen code through showProduct.
    m_tx1->setEnabled(false);
    if (reserved) {
        m_tx2 = repurchase::stripField(strip, RectF(90, 90, 190, 30), QString());
        m_tx2->setKeyboardType(KeyboardType::DecimalPad);
        tradekit::setNumberInput(m_tx2, tradekit::NumberKind::Money);
        m_tx2->setDelegate(&prAmountFilter());
    } else {
        m_tx4 = prDropDown(strip, RectF(90, 90, 190, 30), this);
        // The order matters: sendOrder sends the selected row number as the state, and showProduct
        // reads a record's state as a row number, so 0 is "正常" and 1 is "暂停".
        m_tx4->setList({QStringLiteral("正常"), QStringLiteral("暂停")});
        m_tx4->textField()->setText(QStringLiteral("正常"));
        m_tx4->setSelectedRow(0);
    }
    m_tx3 = repurchase::pickedField(strip, RectF(90, 130, 190, 30),
                                    reserved ? TradeHelper::Instance()->getEndDate() : m_nextDate,
                                    [this] { openPicker(2); });
    addSubmitButton(strip, QStringLiteral("确定"), RectF(140, 170, 80, 40), false)->setTag(0);
    // Added last: its list opens over the rows below.
    m_tx0 = prDropDown(strip, RectF(90, 10, 190, 30), this);
    buildPicker(panel);
}

void WTPriceRepurchaseController::takeProducts()
{
    // One product per record: a record's contract and serial stay with it.
    m_codes.clear();
    m_names.clear();
    m_contracts.clear();
    m_serials.clear();
    m_states.clear();
    // The five arrays grow together, one entry per record even where a value is missing, so one
    // row index fits them all. Two records with the same code remain two rows, which is why the
    // choice is kept as a row and not as a code.
    for (const WTTableList& record : TradeCatalogue::Instance()->LIST12300) {
        m_codes.append(WTRow::valueOfTag(record, u"1090"));
        m_names.append(WTRow::valueOfTag(record, u"1091"));
        m_contracts.append(WTRow::valueOfTag(record, u"1042"));
        m_serials.append(WTRow::valueOfTag(record, u"1800"));
        m_states.append(WTRow::valueOfTag(record, u"1026"));
    }
    if (m_tx0)
        m_tx0->setList(m_codes);
    // When there are products, the first is shown at once, so the form can be submitted without
    // opening the code list.
    m_lockint = m_codes.isEmpty() ? 2 : 1;
    if (m_lockint == 1)
        showProduct(0);
}

void WTPriceRepurchaseController::showProduct(int row)
{
    if (row < 0 || row >= m_codes.size())
        return;
    m_selectedProductRow = row;
    if (m_tx0) {
        m_tx0->textField()->setText(m_codes.at(row));
        m_tx0->setSelectedRow(row);
    }
    if (m_tx1)
        m_tx1->setText(m_names.at(row));
    bool ok = false;
    const int state = m_states.at(row).toInt(&ok);
    if (m_tx4) {
        // A state that is no number or lies outside 0 and 1 falls back to row 0: "1" shows "暂停",
        // while "2" or an empty value shows "正常". What is shown is also what sendOrder will send.
        const int shown = ok && state >= 0 && state < 2 ? state : 0;
        m_tx4->setSelectedRow(shown);
        m_tx4->textField()->setText(m_tx4->list().value(shown));
    }
}

void WTPriceRepurchaseController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                      const IndexPath& indexPath)
{
    // A new code changes the name, and in the contract form the state, as well. For the state list
    // only the text is written; sendOrder reads its selectedRow(), not this text.
    if (&list == m_tx0.data())
        showProduct(indexPath.row);
    else if (&list == m_tx4.data())
        list.textField()->setText(list.list().value(indexPath.row));
}

void WTPriceRepurchaseController::newWithdrawal()
{
    if (m_shownType == kWithdrawalList)
        WTViewControllerMgr::Instance()->switchCurView(kNewWithdrawalSlot);
}

// Checks the form and asks for confirmation; the order itself is put together in sendOrder from
// the fields as they stand by then.
void WTPriceRepurchaseController::iconAction()
{
    if (m_shownType != kReservedAmount && m_shownType != kContractChange)
        return;
    // Pressing before the products have arrived or while an order is under way does nothing, so a
    // double press cannot start a second order.
    if (m_lockint == 0 || isOrderPending())
        return;
    if (m_lockint == 2) {
        tradekit::showNotice(QStringLiteral("  产品代码必须有内容。"));
        return;
    }
    const QString code = m_codes.value(m_selectedProductRow);
    const QString name = m_names.value(m_selectedProductRow);
    if (m_shownType == kReservedAmount) {
        // Only emptiness is tested here; the form of the number is guarded by PRAmountFilter while
        // it is typed.
        if (!m_tx2 || m_tx2->text().isEmpty()) {
            tradekit::showNotice(QStringLiteral("  保留额度必须填写。"));
            return;
        }
        confirm(QStringLiteral("资金保留额度设置"),
                tradekit::orderConfirmationText({{QStringLiteral("产品代码"), code},
                                                 {QStringLiteral("产品民称"), name},
                                                 {QStringLiteral("保留额度"), m_tx2->text()},
                                                 {QStringLiteral("保留日期"), m_tx3->text()}}));
        return;
    }
    confirm(QStringLiteral("澄益汇合约修改"),
            tradekit::orderConfirmationText({{QStringLiteral("产品代码"), code},
                                             {QStringLiteral("产品名称"), name},
                                             {QStringLiteral("合约状态"), m_tx4 ? m_tx4->textField()->text() : QString()}}));
}

bool WTPriceRepurchaseController::sendOrder()
{
    const int row = m_selectedProductRow;
    // Tested again at sending time, since the product arrays may have been cleared after the form
    // was filled.
    if (row < 0 || row >= m_codes.size())
        return false;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QByteArray contract = tradekit::fitGB18030Bytes(m_contracts.at(row), 19);
    const QByteArray serial = tradekit::fitGB18030Bytes(m_serials.at(row), 99);
    const QByteArray code = tradekit::fitGB18030Bytes(m_codes.at(row), 19);
    const QByteArray date = tradekit::fitGB18030Bytes(m_tx3 ? m_tx3->text() : QString(), 19);
    bool ok = false;
    if (m_shownType == kReservedAmount) {
        // Set before the request goes out, so that formReply can match the answer whenever it
        // comes. The number itself reports failure and the next one success: 12308 and 12309 here,
        // 12304 and 12305 for the contract change.
        m_pendingForm = 12308;
        ok = catalogue->request12308(contract, date, tradekit::fitGB18030Bytes(m_tx2->text(), 19), serial, code);
        // Cleared whether or not the request went out, so a further order needs the amount typed
        // anew.
        m_tx2->setText(QString());
    } else {
        m_pendingForm = 12304;
        // A list without a selection, with a negative row, counts as state 0.
        const QByteArray state = QByteArray::number(m_tx4 ? std::max(0, m_tx4->selectedRow()) : 0);
        // The builder takes the serial and the code before the date and the (empty) amount.
        ok = catalogue->request12304({.contract = contract, .state = state, .endDate = date,
            .reservedAmount = "", .serial = serial, .fundCode = code});
    }
    // Nothing is on its way, so a later reply with this number must not be taken for this form's.
    if (!ok)
        m_pendingForm = 0;
    return ok;
}

QString WTPriceRepurchaseController::refusalText()
{
    return repurchase::takeRefusal();
}

void WTPriceRepurchaseController::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Types 18 and 27 have no form but keep the products as well; takeProducts then finds m_tx0
    // null and fills only the arrays and the chosen row.
    if (number == 12301 && isviewupdate() && (m_shownType == kReservedAmount || m_shownType == kContractChange ||
                                              m_shownType == 18 || m_shownType == 27)) {
        takeProducts();
        return;
    }
    // With no order pending, or with a number belonging to another request, the reply is left
    // alone.
    if (m_pendingForm == 0 || (number != m_pendingForm && number != m_pendingForm + 1))
        return;
    const bool success = number == m_pendingForm + 1;
    // Cleared before the result is handled, so a repeated reply finds nothing pending and is not
    // shown twice.
    m_pendingForm = 0;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The two orders leave their result text in different catalogue fields, and the reply number
    // tells which one to show.
    if (orderAccepted(true, success))
        showResult(number == 12309 ? catalogue->ZJBL1042 : catalogue->HYXG1042);
}
