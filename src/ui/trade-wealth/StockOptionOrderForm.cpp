/*
 * Runs the entry form for one option order, whose kind is a row of a small table picked by the
 * view type. A contract code, typed, handed in or tapped in the list, goes out as a quote request;
 * the quote fills name, levels and price and then asks the maximum quantity. Confirming checks the
 * fields and shows the order, and sendOrder builds it from the fields and the engine's first
 * account entries. Replies reach formReply by number, where reply types and the two wait objects
 * decide whether an answer still belongs here. A change of the order-type row is followed by
 * matchTradeTypeNumber and setStatusOfPrice, which keep the code sent and the price field in step
 * with it.
 */
#include "ui/trade-wealth/StockOptionOrderForm.h"

#include "platform/UserDefaults.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/FormChecks.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockListViews.h"
#include "ui/trade-wealth/StockOptionSupport.h"

namespace {

constexpr int kOptionOrderFormSearchSlot = tradeslot::kOptionFind;
constexpr int kOptionOrderFormPositionList = 19;
constexpr int kOptionOrderFormLockedList = 21;
// The buttons end at 260 (230 plus their height of 30), so the list starts 6 below them.
constexpr qreal kOptionOrderFormListTop = 266;
// The code field's row; the other rows are placed by their frames.
constexpr tradekit::FormGeometry kOptionOrderFormGeometry{.fieldX = 10, .fieldWidth = 150, .rowHeight = 28};

// One kind of order: the available-quantity title, the direction (1026,
// whose name is the form's title), whether it searches contracts and its
// list.
struct OptionOrderKind {
    const char16_t* availableTitle;
    // Goes out as the business field of the order and of the maximum request.
    const char* direction;
    // Decides just whether the search button shows; the code field takes typing in all six kinds.
    bool search;
    int list;        // 0 none
    int filter2286;  // GGQQString2286 written on appearance; -1 none
};

// Indexed by the view type, so the order of the rows is fixed: view type 3 is the fourth row, with
// direction "2", list 19 and filter 1. isOpeningKind names the kinds 0, 1 and 4 by number and has
// to follow if rows move.
const OptionOrderKind kOptionOrderKinds[] = {
    {u"可开仓量", "1", true, 0, -1},
    {u"可开仓量", "3", true, 0, -1},
    {u"可平仓量", "4", false, kOptionOrderFormPositionList, 0},
    {u"可平仓量", "2", false, kOptionOrderFormPositionList, 1},
    {u"可平仓量", "5", true, kOptionOrderFormLockedList, -1},
    {u"可平仓量", "6", false, kOptionOrderFormPositionList, 2},
};

// Null for a view type outside the table, such as 6 or -1. The callers then go on with an empty
// direction and no list, and the title is left as it was.
const OptionOrderKind* optionOrderKind(int flag)
{
    return flag >= 0 && flag < int(std::size(kOptionOrderKinds)) ? &kOptionOrderKinds[flag] : nullptr;
}

// Per order-type row: the code sent (2314 or 1213) and the maximum's 1213.
constexpr int kOptionOrderFormTypeCodes[] = {0, 1, 3, 1, 2};
// Indexed by the drop-down's row like the codes above. Rows 1 and 3 both send order code 1, told
// apart by the request that carries it (12560 or 12584); the maximum has one request for both
// sorts of row, so there they need codes of their own, "5" and "1".
constexpr const char* kOptionOrderFormMaxTypes[] = {"4", "5", "3", "1", "2"};

// Also compared with the field's text in requestNum12570, so what is displayed and what is tested
// have to stay the same string.
const QString kOptionOrderFormMarketText = QStringLiteral("市价委托");

// The level tags of the contract quote: prices and volumes, 1 to 5.
constexpr int kOptionOrderFormBidPrices[] = {1156, 1157, 1158, 1160, 1161};
constexpr int kOptionOrderFormBidVolumes[] = {1151, 1152, 1153, 1154, 1155};
constexpr int kOptionOrderFormAskPrices[] = {1167, 1168, 1169, 1170, 1171};
constexpr int kOptionOrderFormAskVolumes[] = {1162, 1163, 1164, 1165, 1166};

} // namespace

StockOptionPositionViewController::StockOptionPositionViewController()
    : tradekit::TradeTableForm(QStringLiteral("StockOptionPositionViewController"), QString(), 0),
      m_setcolor(palette::kFlat)
{
    setGeometry(kOptionOrderFormGeometry);
    // The list goes on the view: the order-type drop-down is brought over it.
    setRowsOnView(true);
}

StockOptionPositionViewController::~StockOptionPositionViewController() = default;

const QStringList& StockOptionPositionViewController::tradeTypeArray()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. The order of the labels is binding: both code tables are indexed by it, and
    // isMarketRow takes the rows from 2 on as market orders.
    static const QStringList labels = {QStringLiteral("限价委托"), QStringLiteral("限价即时全部成交否则撤单"),
                                       QStringLiteral("市价及时全部成交否则撤单"),
                                       QStringLiteral("市价及时成交剩余撤单"), QStringLiteral("市价剩余转限价")};
    return labels;
}

// Just stores the value. It is read in viewWillAppear, so a type set while the form is already
// showing has no effect until it appears again.
void StockOptionPositionViewController::setViewType(const QVariant& type)
{
    m_viewType = type;
}

// ----- layout

View* StockOptionPositionViewController::makeBackground(const RectF& bounds)
{
    Q_UNUSED(bounds);
    return new LoginBG(RectF(5, 5, 310, 219));
}

void StockOptionPositionViewController::buildForm(View* content)
{
    using tradekit::FieldInput;
    m_tfContractCode = addField(content, QString(), 12,
                                {.input = FieldInput::Code,
                                 .keyboard = KeyboardType::NumberPad,
                                 .centred = false,
                                 .fontSize = 14,
                                 .placeholder = QStringLiteral("请输入(搜索)合约编码")});
    // Runs at each change of the text; stopEditing picks out the change that completes a code.
    m_tfContractCode->addTarget(Control::EditingChanged, [this](Control&) { stopEditing(); });
    // The search button at the field's right end: the placeholder stops
    // (and shrinks) before it.
    m_findBtn = new Button(Button::Type::Custom, RectF(0, 0, 28, 28));
    m_findBtn->setImage(Image::named(QStringLiteral("searchTF.png")));
    m_findBtn->addTarget(Control::TouchUpInside, [this](Control&) { jumpToFindOptionsView(); });
    m_tfContractCode->setRightView(m_findBtn);

    // The rows step by 34: name 46, order type 80, price 114, maximum 148, quantity 182. The gap
    // at 80 is filled by the drop-down, which is created last.
    m_lbContractName = tradekit::makeLabel(content, QString(), RectF(10, 46, 150, 28), 14);
    m_lbContractName->setBackgroundColor(palette::kValueBoxBackground);
    m_lbContractName->layer().setCornerRadius(6);

    // Two decimals and a step of 0.01 hold until a quote comes; quoteArrived then changes them to
    // four decimals and 0.0001.
    m_tfPrice = addStepField(content, RectF(10, 114, 150, 28), FieldInput::Decimal, 2, 0.01f, this);
    m_tfPrice->textField()->setPlaceholder(QStringLiteral("委托价格"));
    m_tfPrice->textField()->addTarget(Control::EditingChanged, [this](Control&) { priceChanged(); });

    m_lbAvailPositionNumberTitle = tradekit::makeLabel(content, QStringLiteral("可开仓量"), RectF(10, 148, 70, 28), 14);
    m_lbAvailPositionNumber = tradekit::makeLabel(content, QString(), RectF(80, 148, 80, 28), 14, false);

    m_tfNumber = addStepField(content, RectF(10, 182, 150, 28), FieldInput::Whole, 0, 1, this);
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setPlaceholder(QStringLiteral("委托数量"));

    m_fiveBuySell = new NewFiveBuySell(RectF(164, 9, 148, 211));
    m_fiveBuySell->setDelegate(this);
    content->addSubview(m_fiveBuySell);

    addSubmitButton(content, QStringLiteral("确认"), RectF(60, 230, 80, 30), false)->setTag(0);
    m_clearBtn = tradekit::makeButton(content, QStringLiteral("重置"), RectF(180, 230, 80, 30));
    m_clearBtn->setTag(1);
    m_clearBtn->addTarget(Control::TouchUpInside, [this](Control&) { clearAction(); });

    // Last: open, the list lies over the rows below it.
    m_tradeTypeDownList = new EntrustDropDownList(RectF(10, 80, 150, 28));
    m_tradeTypeDownList->textField()->setPlaceholder(QStringLiteral("请选择"));
    m_tradeTypeDownList->textField()->setFont(Fonts::systemFont(12));
    m_tradeTypeDownList->setDelegate(this);
    content->addSubview(m_tradeTypeDownList);

    // The navigation item keeps the handler, so it holds a guarded pointer: once the form is
    // destroyed the pointer is null and a tap does nothing.
    QPointer<StockOptionPositionViewController> self(this);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(BarButtonItem::SystemItem::Refresh, [self](BarButtonItem&) {
        if (self)
            self->refreshMarketInfo();
    }));
}

// ----- appearance

void StockOptionPositionViewController::viewWillAppear(bool animated)
{
    tradekit::TradeTableForm::viewWillAppear(animated);
    // Clearing comes first because a contract handed in is written into the code field further
    // down and would be wiped by a later clear.
    setClear(true);
    m_tradeTypeDownList->setShowList(false);
    // A variant that holds no number converts to 0, which is buy to open.
    m_viewTypeFlag = m_viewType.toInt();
    const OptionOrderKind* kind = optionOrderKind(m_viewTypeFlag);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (kind) {
        setTitle(TradeHelper::Instance()->getOptionEntrustType(QString::fromLatin1(kind->direction)));
        m_lbAvailPositionNumberTitle->setText(QString::fromUtf16(kind->availableTitle));
        m_findBtn->setHidden(!kind->search);
        // Written before the list is made and asked below, so the filter is in place by then.
        // Kinds 0, 1 and 4 carry -1 and leave the stored value alone.
        if (kind->filter2286 >= 0)
            defaults.setInteger(kind->filter2286, stockoption::kFilter2286);
        defaults.synchronize();
    }
    // setClear has chosen row 0 already; here the five labels go into the drop-down, and row,
    // text, order code and price field are set once more to match.
    setTradeTypeList();

    const int list = kind ? kind->list : 0;
    // With a contract handed in, the quote is what gets asked. The list is still made, and for the
    // covered opening reloaded from the data at hand, but requestListData is reached just on the
    // path without a code.
    if (!m_codeString2285.isEmpty()) {
        m_tfContractCode->setText(m_codeString2285);
        requestByCode(m_codeString2285);
        if (list == kOptionOrderFormLockedList) {
            makeList(kOptionOrderFormLockedList);
            m_listRowView->reloadTableData();
        } else if (list) {
            makeList(list);
        } else {
            dropList();
        }
        return;
    }
    if (!list) {
        dropList();
        return;
    }
    if (list == kOptionOrderFormLockedList) {
        defaults.setInteger(2, stockoption::kFilter1026);
        defaults.synchronize();
    }
    makeList(list);
    // Asks the first page: from row 0, as many rows as the list can show.
    m_listRowView->requestListData(0, m_listRowView->getCanShowRowCount());
}

void StockOptionPositionViewController::viewWillDisappear(bool animated)
{
    tradekit::TradeTableForm::viewWillDisappear(animated);
    // Kinds 0 and 1 have no list, so the pointer may be null here.
    if (m_listRowView)
        m_listRowView->viewWillDisappear();
    m_tradeTypeDownList->setShowList(false);
    // Besides the fields this forgets the quote and maximum still out, so answers that come after
    // the form is left are not shown.
    setClear(true);
}

void StockOptionPositionViewController::makeList(int listType)
{
    stockoption::makeList(m_listRowView, *this, this, kOptionOrderFormListTop, listType);
    // Has to follow the making of the list: a view added later lies above the earlier ones and
    // would cover the open drop-down.
    view()->bringSubviewToFront(m_tradeTypeDownList);
}

void StockOptionPositionViewController::dropList()
{
    dropStockList(m_listRowView);
}

// ----- the form's state

void StockOptionPositionViewController::setClear(bool withCode)
{
    // With false the code stays, because stopEditing clears while the customer is still typing it.
    // What was derived from the code goes in both cases.
    if (withCode)
        m_tfContractCode->setText(QString());
    m_tfPrice->setCurValue(0);
    // The checks in iconAction read the text and not the number, so a value of 0 alone would not
    // make the field count as empty.
    m_tfPrice->textField()->setText(QString());
    m_tfNumber->setCurValue(0);
    m_tfNumber->textField()->setText(QString());
    m_lbContractName->setText(QString());
    m_lbAvailPositionNumber->setText(QString());
    m_lookUpWait.forget();
    m_maximumWait.forget();
    m_tradeTypeDownList->setCurrentRow(0);
    m_tradeTypeDownList->textField()->setText(tradeTypeArray().first());
    // Going back to row 0 takes both calls: the first resets the order code to 0, the second opens
    // the price field again if a market row had locked it.
    matchTradeTypeNumber();
    setStatusOfPrice();
    tradekit::clearFiveLevels(*m_fiveBuySell, m_setcolor);
}

void StockOptionPositionViewController::setTradeTypeList()
{
    m_tradeTypeDownList->setCurrentRow(0);
    m_tradeTypeDownList->setList(tradeTypeArray());
    m_tradeTypeDownList->textField()->setText(tradeTypeArray().first());
    matchTradeTypeNumber();
    setStatusOfPrice();
}

void StockOptionPositionViewController::matchTradeTypeNumber()
{
    // Row 2 gives 3 and row 4 gives 2. A row outside the table, such as -1 for no choice, gives 0,
    // the same code as the plain limit row.
    const int row = m_tradeTypeDownList->getSelectedRow();
    m_tradeTypeSelectNumber = row >= 0 && row < int(std::size(kOptionOrderFormTypeCodes)) ? kOptionOrderFormTypeCodes[row] : 0;
}

bool StockOptionPositionViewController::isMarketRow() const
{
    // Rows 0 and 1 are limit orders, 2 to 4 market orders; no choice (-1) counts as limit. The
    // answer picks the request in sendOrder and locks or opens the price field.
    return m_tradeTypeDownList->getSelectedRow() >= 2;
}

bool StockOptionPositionViewController::isOpeningKind() const
{
    // Buy to open, sell to open and covered open. These kinds have a maximum tied to the price,
    // and they take the other side of the quote for the proposed price.
    return m_viewTypeFlag == 0 || m_viewTypeFlag == 1 || m_viewTypeFlag == 4;
}

void StockOptionPositionViewController::setStatusOfPrice()
{
    const bool market = isMarketRow();
    // The text is replaced in both cases, so a switch between the limit rows 0 and 1 also empties
    // a price already entered.
    m_tfPrice->textField()->setText(market ? kOptionOrderFormMarketText : QString());
    m_tfPrice->textField()->setEnabled(!market);
    m_tfPrice->setAlpha(market ? 0.6 : 1.0);
    m_tfPrice->setBtnStatus(!market);
}

void StockOptionPositionViewController::chooseTradeType(int row)
{
    // A row outside 0 to 4 is ignored and the earlier choice stays.
    if (row < 0 || row >= tradeTypeArray().size())
        return;
    m_tradeTypeDownList->setCurrentRow(row);
    m_tradeTypeDownList->textField()->setText(tradeTypeArray().at(row));
    matchTradeTypeNumber();
    setStatusOfPrice();
}

void StockOptionPositionViewController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                            const IndexPath& indexPath)
{
    Q_UNUSED(list);
    chooseTradeType(indexPath.row);
}

// ----- contract and quote

void StockOptionPositionViewController::stopEditing()
{
    const QString text = m_tfContractCode->text();
    if (text.isEmpty())
        return;
    const entrust::CodeEdit edit = entrust::codeEdit(text, m_tfContractCode->isEditing(), kCodeLength, kCodeLength);
    // Keeps the code, which is the text being edited, and drops what belonged to the contract
    // before it.
    if (edit.clear)
        setClear(false);
    if (!edit.lookUp)
        return;
    tradekit::endCodeEditing(m_tfContractCode);
    if (edit.code != text)
        m_tfContractCode->setText(edit.code);
    // Must come before the request: requestByCode registers the new wait, and forgetting after it
    // would drop the new question together with the old one.
    forgetContract();
    requestByCode(edit.code);
}

void StockOptionPositionViewController::forgetContract()
{
    m_lbContractName->setText(QString());
    m_lbAvailPositionNumber->setText(QString());
    m_lookUpWait.forget();
    m_maximumWait.forget();
}

void StockOptionPositionViewController::requestByCode(const QString& code)
{
    if (code.isEmpty())
        return;
    m_tfContractCode->setText(code);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // The wait starts just when the catalogue accepts the request, so a refused one leaves nothing
    // to time out. formReply compares the same reply type with TYPE12566 to recognise the answer.
    if (TradeCatalogue::Instance()->request12566(tradekit::fitGB18030Bytes(code, 9),
                                                 stockoption::argument(engine->GDYD1021.value(0)), "1",
                                                 replytype::kOptionQuoteOrder))
        m_lookUpWait.asked(code);
}

void StockOptionPositionViewController::refreshMarketInfo()
{
    // An incomplete code is not quoted, so with one the refresh button does nothing.
    if (m_tfContractCode->text().size() == kCodeLength)
        requestByCode(m_tfContractCode->text());
}

void StockOptionPositionViewController::jumpToFindOptionsView()
{
    // The kind goes along because the search screen fixes its side to calls when the view type is
    // 4.
    WTViewControllerMgr::Instance()->switchCurView(kOptionOrderFormSearchSlot, m_viewTypeFlag);
}

void StockOptionPositionViewController::quoteArrived()
{
    using stockoption::quoteField;
    m_lbContractName->setText(quoteField(1037));
    const QString last = quoteField(1181);
    const QString previous = quoteField(1178);
    m_setcolor = stockoption::changeColor(last, previous);
    // The first argument is true for the closing kinds 2, 3 and 5. Tag 1167 is ask level 1 and
    // 1156 bid level 1: with ask 0.0512 and bid 0.0508 an opening kind is offered 0.0512 and a
    // closing kind 0.0508.
    const QString proposed =
        entrust::proposedPrice(!isOpeningKind(), quoteField(1167), quoteField(1156), last, previous);
    // Set before the price is written, so that the new value already falls under four decimals.
    m_tfPrice->setDigit(4);
    m_tfPrice->setIncrement(0.0001f);
    // A price the customer typed before the quote came stays.
    if (!m_tfPrice->isChosen()) {
        m_tfPrice->setCurValue(proposed.toFloat());
        // Written after the number, so the field shows the quote's own digits and not a float
        // turned back into text.
        m_tfPrice->textField()->setText(proposed);
    }
    // Index i fills level i + 1: i = 3 puts tags 1160 and 1154 into bid level 4. The tags come
    // from tables because the bid prices skip 1159 and cannot be counted up from the first.
    for (int i = 0; i < 5; ++i) {
        m_fiveBuySell->setBuyPrice(i + 1, quoteField(kOptionOrderFormBidPrices[i]));
        m_fiveBuySell->setBuyVolume(i + 1, quoteField(kOptionOrderFormBidVolumes[i]));
        m_fiveBuySell->setSellPrice(i + 1, quoteField(kOptionOrderFormAskPrices[i]));
        m_fiveBuySell->setSellVolume(i + 1, quoteField(kOptionOrderFormAskVolumes[i]));
        m_fiveBuySell->setBuyColor(i + 1, m_setcolor);
        m_fiveBuySell->setSellColor(i + 1, m_setcolor);
    }
    // Runs before the new question: it takes away a maximum asked at another price, and
    // requestNum12570 then asks at the price now shown.
    priceChanged();
    requestNum12570();
}

void StockOptionPositionViewController::requestNum12570()
{
    // The first function sends the request from the fields as they stand when it runs. The second
    // names the price the answer will belong to; it is empty for the closing kinds, whose maximum
    // does not hang on a price.
    m_maximumWait.ask([this] {
        const OptionOrderKind* kind = optionOrderKind(m_viewTypeFlag);
        const TradeDataEngine* engine = TradeDataEngine::Instance();
        const int row = m_tradeTypeDownList->getSelectedRow();
        // The price field of a market row before any quote holds the word, not a price.
        const QString price = m_tfPrice->textField()->text();
        TradeCatalogue::Instance()->request12570({.business = kind ? kind->direction : "",
            .accountType = stockoption::argument(engine->GDYD1021.value(0)),
            .shareholderAccount = stockoption::argument(engine->GDYD1019.value(0)),
            .optionContract = stockoption::argument(m_tfContractCode->text()),
            .price = price == kOptionOrderFormMarketText ? QByteArray() : stockoption::argument(price),
            .orderTypeNumber = row >= 0 && row < int(std::size(kOptionOrderFormMaxTypes))
                ? kOptionOrderFormMaxTypes[row] : "",
            .underlying = "", .tag1755 = "", .tag2321 = "", .tradingSystem = "1"}, replytype::kOptionMaxOrder);
        return true;
    }, [this] { return isOpeningKind() ? m_tfPrice->textField()->text() : QString(); });
}

void StockOptionPositionViewController::priceChanged()
{
    // A closing kind keeps its maximum whatever the price becomes.
    if (isOpeningKind())
        m_maximumWait.dropUnlessAt(*m_lbAvailPositionNumber, m_tfPrice->textField()->text());
}

void StockOptionPositionViewController::maximumTimedOut()
{
    // Cleared or left meanwhile: no contract waits for it.
    if (!isviewupdate() || m_tfContractCode->text().size() != kCodeLength)
        return;
    tradekit::MaximumWait::showLost(*m_lbAvailPositionNumber, view());
}

void StockOptionPositionViewController::priceTextField(PriceTextField& field, int updown)
{
    Q_UNUSED(updown);
    // The quantity field reports its steps to the same delegate; they do not touch the maximum and
    // end here.
    if (&field != m_tfPrice.data())
        return;
    priceChanged();
    // The request carries the contract, so without a complete code of 8 characters there is
    // nothing to ask.
    if (isOpeningKind() && m_tfContractCode->text().size() == kCodeLength)
        requestNum12570();
}

void StockOptionPositionViewController::setValue(FiveBuySellPanel& panel, const QString& price)
{
    Q_UNUSED(panel);
    m_tfPrice->choose(price);
    priceChanged();
    // A tapped level is handled like a step of the price: the old maximum goes and a new one is
    // asked at the tapped price.
    if (isOpeningKind() && m_tfContractCode->text().size() == kCodeLength)
        requestNum12570();
}

void StockOptionPositionViewController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
    // The covered opening lists locked securities and not option positions, so its rows give no
    // contract to quote.
    if (m_viewTypeFlag == 4 || !m_listRowView)
        return;
    const QString code = stockoption::positionCode(m_listRowView->selectRow());
    if (code.isEmpty())
        return;
    forgetContract();
    requestByCode(code);
}

// ----- the order

void StockOptionPositionViewController::iconAction()
{
    // While an order is out a tap does nothing at all, not even the repeated questions below.
    if (isOrderPending())
        return;
    const QString code = m_tfContractCode->text();
    // A lost quote is asked again before a lost maximum, and not both, because quoteArrived asks
    // the maximum itself. The repeated quote is then out, so the checks below stop this tap and
    // the customer confirms again once it has come.
    if (m_lookUpWait.wasLost(code))
        requestByCode(code);
    else if (code.size() == kCodeLength && tradekit::MaximumWait::wasLost(*m_lbAvailPositionNumber))
        requestNum12570();
    using namespace tradekit::checktext;
    // The quote proposes the price: while it is out the order waits for it.
    if (!tradekit::passChecks({{code.isEmpty(), missing(u"合约编码")},
                               m_lookUpWait.outCheck(code),
                               {m_tfPrice->textField()->text().isEmpty(), missing(u"价格")},
                               {m_tfNumber->textField()->text().isEmpty(), missing(u"数量")},
                               {code.size() != kCodeLength, wholeCode(u"股票代码", kCodeLength)},
                               m_lookUpWait.foundCheck(code, unquoted())}))
        return;
    // A market order goes out without a price: the line names its kind.
    const QString price = isMarketRow() ? kOptionOrderFormMarketText : m_tfPrice->textField()->text();
    // One call to arg with all five texts replaces the markers in a single pass, so a percent sign
    // inside a contract name is not taken for a marker.
    const QString text = QStringLiteral("合约编码：%1\n合约名称：%2\n委托价格：%3\n委托数量：%4\n委托属性：%5\n\n   是否交易？\n")
                             .arg(code, m_lbContractName->text(), price, m_tfNumber->textField()->text(),
                                  m_tradeTypeDownList->textField()->text());
    confirm(QStringLiteral("交易确认"), text);
}

bool StockOptionPositionViewController::sendOrder()
{
    const OptionOrderKind* kind = optionOrderKind(m_viewTypeFlag);
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QByteArray direction = kind ? kind->direction : "";
    // With no account entries value(0) gives a default value, where at(0) would be out of range.
    const QByteArray market = stockoption::argument(engine->GDYD1021.value(0));
    const QByteArray account = stockoption::argument(engine->GDYD1019.value(0));
    const QByteArray code = stockoption::argument(m_tfContractCode->text());
    const QByteArray quantity = stockoption::argument(m_tfNumber->textField()->text());
    const QByteArray type = QByteArray::number(m_tradeTypeSelectNumber);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The request tells equal codes apart: row 3 sends 1 through 12584 as orderTypeNumber, row 1
    // sends 1 through 12560 as pricedOrderTypeNumber together with the price.
    if (isMarketRow())
        return catalogue->request12584({.business = direction, .accountType = market, .shareholderAccount = account,
            .optionContract = code, .quantity = quantity, .orderTypeNumber = type, .tradingSystem = "1"});
    return catalogue->request12560({.business = direction, .accountType = market, .shareholderAccount = account,
        .optionContract = code, .price = stockoption::argument(m_tfPrice->textField()->text()),
        .quantity = quantity, .pricedOrderTypeNumber = type, .tradingSystem = "1"});
}

void StockOptionPositionViewController::formReply(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The odd numbers bring an answer and the even ones the failure of the request with that
    // number: 12567 answers 12566, 12571 answers 12570.
    switch (number) {
    case 12567:
        // The order of the tests matters. The reply type comes first, so an answer to another
        // screen's 12566 does not use up this form's wait; the wait is taken before the view is
        // tested, so it ends even when nothing can be shown.
        if (catalogue->TYPE12566 == replytype::kOptionQuoteOrder && m_lookUpWait.take() && isviewupdate()) {
            // An answer without a contract name does not count as found, and foundCheck then holds
            // back the confirmation; the rest of the answer is still shown.
            if (!stockoption::quoteField(1037).trimmed().isEmpty())
                m_lookUpWait.found();
            quoteArrived();
        }
        return;
    case 12566:
        if (catalogue->TYPE12566 == replytype::kOptionQuoteOrder && m_lookUpWait.take() && isviewupdate())
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    case 12571:
    case 12570:
        // The maximum at another price than the one shown is not shown.
        if (catalogue->TYPE12570 != replytype::kOptionMaxOrder || !m_maximumWait.take()
            || (isOpeningKind() && !m_maximumWait.takenAt(m_tfPrice->textField()->text())))
            return;
        // A failed request and an answer without a maximum both show "-".
        m_lbAvailPositionNumber->setText(number == 12570 || catalogue->Fun12570No1462.isEmpty()
                                             ? QStringLiteral("-")
                                             : catalogue->Fun12570No1462);
        return;
    case 12561:
    case 12585:
        // Each of the two order requests has its own result text in the catalogue, so the reply
        // number picks which one to show.
        if (takeReply())
            showResult(tradekit::successText(number == 12561 ? catalogue->Fun12560No1042 : catalogue->Fun12584No1042));
        return;
    case 12560:
    case 12584:
        if (takeReply())
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    default:
        return;
    }
}
