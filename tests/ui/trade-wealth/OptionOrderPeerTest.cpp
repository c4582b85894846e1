// The stock-option menu (124) and order form (125) against the trading
// peer: the menu's routes, each order kind as a limit and a market order,
// the contract search (129) handing its pick back, the cancel from the
// option list, the checks that send nothing and the server's refusals;
// screenshots of the menu and of the form in every kind.

#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-wealth/StockOptionSupport.h"

#include "OptionTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

using namespace optiontest;

const QString kCall = QStringLiteral("10004003");   // 50ETF购3月2600
// The closing kinds' position lists are expected to hand over this contract from their first row,
// and the sell-to-close orders below take its 10 down to 8.
const QString kLong = QStringLiteral("10004001");   // held: 10

// Adds nothing to the option fixture; the alias gives these tests a suite name of their own.
class OptionOrderTest : public OptionPeerTest {};

// Walks the menu section by section. The tap that ends the session comes last because the earlier
// steps all need the login.
TEST_F(OptionOrderTest, MenuOpensItsSectionsAndRoutesItsRows)
{
    logInOptions();
    StockOptionMenu* menu = optionMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("个股期权"));
    // Sections 0 and 2 start open. The two toggles below close exactly these, which is why all six
    // are then expected to be closed.
    const QList<bool> afterLogin{true, false, true, false, false, false};
    for (int i = 0; i < afterLogin.size(); ++i)
        EXPECT_EQ(menu->lists().at(i).opened, afterLogin.at(i)) << i;
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_menu_open"));
    toggleSection(2);
    toggleSection(0);
    for (const TradeMenuCell& section : menu->lists())
        EXPECT_FALSE(section.opened) << section.m_strName.toStdString();
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_menu_closed"));

    // The rows without a screen of their own lead to the hosts with their lists.
    struct Route {
        const char16_t* title;
        int slot;
        int listType;
    };
    // Both rows lead to the same host in slot 13 and differ only in the list type, so the second
    // pass also proves that a host already used once switches its list.
    for (const Route& r : {Route{u"当日委托查询", 13, 17}, Route{u"当日成交查询", 13, 18}}) {
        ASSERT_NE(enter(QString::fromUtf16(r.title)), nullptr);
        auto* host = screen<CollectionQueriesController>(r.slot);
        ASSERT_EQ(top(), host);
        ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
        EXPECT_EQ(host->listView()->showType(), r.listType);
    }
    // The two headers without rows act at once, every tap.
    navigation->popToViewController(menu, false);
    drain();
    toggleSection(1);
    auto* host = screen<CollectionQueriesController>(13);
    ASSERT_TRUE(waitForTop(host));
    // The host was last left on list type 18, so waiting for just any list could end on the old
    // one. The wait is for type 20 itself.
    ASSERT_TRUE(settle([&] { return host->listView() && host->listView()->showType() == 20; }));
    navigation->popToViewController(menu, false);
    drain();
    toggleSection(1);
    EXPECT_TRUE(waitForTop(host));
    navigation->popToViewController(menu, false);
    drain();
    toggleSection(5);
    AlertView* exit = alertTitled(QStringLiteral("退出委托"));
    ASSERT_NE(exit, nullptr);
    // Button 0 is the way back: the alert goes and the menu stays on top, leaving the session
    // alive for the second round with button 1.
    tap(exit, 0);
    EXPECT_EQ(top(), menu);
    // 确定 ends the session on the client through the one logout.
    toggleSection(5);
    exit = alertTitled(QStringLiteral("退出委托"));
    ASSERT_NE(exit, nullptr);
    tap(exit, 1);
    // Both halves must hold together: the session key is gone and the navigation is back at its
    // first controller.
    EXPECT_TRUE(settle([&] { return !trade->hasSessionKey() && top() == navigation->viewControllers().first(); }));
}

// Places two orders of one contract for each of the six kinds, a limit order and then a market
// order, and afterwards looks all twelve up in the lists. The cases share one account, so each
// starts from the positions the earlier ones left.
TEST_F(OptionOrderTest, EveryKindPlacesALimitAndAMarketOrder)
{
    logInOptions();
    // The expected positions count both orders of a kind as filled, and the list of fills must
    // later show each of them, so nothing may stay open.
    setFillRule(QStringLiteral("all"));
    // Covered calls need locked shares: 20000, for two contracts.
    ASSERT_EQ(enter(QStringLiteral("证券锁定")), secondLogin());
    logInOrdinary();
    lockForm()->tfStockCode()->becomeFirstResponder();
    lockForm()->tfStockCode()->insertText(QStringLiteral("510050"));
    // The available quantity arrives with a reply, so the test waits for it before it fills in the
    // number to lock.
    ASSERT_TRUE(settle([&] { return lockForm()->lbAvailNumber()->text() == QStringLiteral("20000"); }));
    lockForm()->tfNumber()->textField()->setText(QStringLiteral("20000"));
    lockForm()->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    tap(lockForm()->alertMsg(), 1);
    ASSERT_FALSE(awaitContract().isEmpty());
    dismissAll();

    struct Kind {
        const char16_t* title;
        const char* direction;
        const char16_t* code;
        // Null skips the check, as for the two plain openings.
        const char16_t* available;  // the maximum before the orders
        // Signed: contracts sold short count as negative, so two sell-to-open orders from nothing
        // give -2.
        const char16_t* position;   // the contract's position after both
    };
    // Sell-open first: the buy-to-close takes back its short contracts.
    const Kind kinds[] = {
        {u"买入开仓", "1", u"10004005", nullptr, u"2"},
        {u"卖出开仓", "3", u"10004003", nullptr, u"-2"},
        {u"买入平仓", "2", u"10004003", u"2", u"0"},
        {u"卖出平仓", "4", u"10004001", u"10", u"8"},
        {u"备兑开仓", "5", u"10004003", u"2", u"-2"},
        {u"备兑平仓", "6", u"10004003", u"2", u"0"},
    };
    // Gathers the contract numbers with the kind's title as the lists should show it, two entries
    // for each kind.
    QList<std::pair<QString, QString>> placed;  // contract number, kind
    int kindIndex = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(QString::fromUtf16(k.title).toStdString());
        openOrder(QString::fromUtf16(k.title));
        StockOptionPositionViewController* form = orderForm();
        EXPECT_EQ(form->title(), QString::fromUtf16(k.title));
        typeContract(QString::fromUtf16(k.code));
        if (k.available) {
            EXPECT_EQ(form->lbAvailPositionNumber()->text(), QString::fromUtf16(k.available));
        }
        // Typing the contract makes the form ask for the available quantity, and that request
        // already has to carry the direction of the kind.
        EXPECT_EQ(fieldOf(lastRequest(12570), "1026"), QString::fromLatin1(k.direction));
        // The limit order at the proposed price: ask 1 to open, bid 1 to close.
        const bool opening = kindIndex == 0 || kindIndex == 1 || kindIndex == 4;
        const QString proposed = form->fiveBuySell()->lbSellPrice(1)->text();
        EXPECT_EQ(form->tfPrice()->textField()->text(),
                  opening ? proposed : form->fiveBuySell()->lbBuyPrice(1)->text());
        // Read before the order is placed, so that the price the peer recorded can be compared
        // with the one the form showed.
        const QString price = form->tfPrice()->textField()->text();
        const QString limit = placeOrder(QStringLiteral("1"));
        ASSERT_FALSE(limit.isEmpty());
        placed.append({limit, QString::fromUtf16(k.title)});
        EXPECT_EQ(orderNamed(limit).value(QStringLiteral("business")).toString(), QString::fromLatin1(k.direction));
        EXPECT_EQ(orderNamed(limit).value(QStringLiteral("price")).toString(), price);
        EXPECT_EQ(fieldOf(lastRequest(12560), "2314"), QStringLiteral("0"));
        // Answering the success alert leads back to the menu, from which the same kind is opened
        // again for the market order.
        tap(form->okmsg(), 0);
        ASSERT_TRUE(waitForTop(optionMenu()));

        // The market order: no price goes out, and the confirmation says so.
        openOrder(QString::fromUtf16(k.title));
        typeContract(QString::fromUtf16(k.code));
        // The form pointer was fetched for the limit order and is used again here, so the test
        // relies on the menu bringing back the same form object. Choice 3 is the one the
        // confirmation below names 市价及时成交剩余撤单.
        form->chooseTradeType(3);
        EXPECT_EQ(form->tfPrice()->textField()->text(), QStringLiteral("市价委托"));
        // The price field now holds words instead of a number, so it must not take input.
        EXPECT_FALSE(form->tfPrice()->textField()->isEnabled());
        form->tfNumber()->textField()->setText(QStringLiteral("1"));
        form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        ASSERT_NE(form->alertMsg(), nullptr);
        EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("委托价格：市价委托\n")));
        EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("委托属性：市价及时成交剩余撤单\n")));
        if (kindIndex == 0)
            saveScreenshotWithAlert(navigation->view(), form->alertMsg(), QStringLiteral("trade_option_order_market"));
        tap(form->alertMsg(), 1);
        const QString market = awaitContract();
        ASSERT_FALSE(market.isEmpty());
        placed.append({market, QString::fromUtf16(k.title)});
        EXPECT_EQ(orderNamed(market).value(QStringLiteral("business")).toString(), QString::fromLatin1(k.direction));
        // A market order travels as request 12584, where the limit order used 12560. Choice 3 goes
        // out as 1213 = 1, and the price field 1041 stays empty although the form shows text in
        // its place.
        const QJsonObject sent = lastRequest(12584);
        EXPECT_EQ(fieldOf(sent, "1213"), QStringLiteral("1"));
        EXPECT_EQ(fieldOf(sent, "2285"), QString::fromUtf16(k.code));
        EXPECT_TRUE(fieldOf(sent, "1041").isEmpty());
        // Checked only after the second order, so the figure covers both: 10004001 goes from 10 to
        // 8 with one contract sold at the limit and one at the market.
        EXPECT_EQ(QString::number(held(kOptionAccount, QString::fromUtf16(k.code))), QString::fromUtf16(k.position));
        tap(form->okmsg(), 0);
        ASSERT_TRUE(waitForTop(optionMenu()));
        // Has to stay the last step, since the opening test and the screenshot above use the index
        // of the current row.
        ++kindIndex;
    }

    // The lists name every order by its kind (1026), not by the stock account's table.
    for (const auto& [menuRow, listType] : {std::pair{u"当日委托查询", 17}, std::pair{u"当日成交查询", 18}}) {
        SCOPED_TRACE(listType);
        WTStockListView* list = optionList<CollectionQueriesController>(QString::fromUtf16(menuRow));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->showType(), listType);
        for (const auto& [contract, kind] : placed) {
            // Rows are found by contract number and not by position, so the order in which the
            // list shows them does not matter.
            const int row = rowOfContract(list, contract);
            ASSERT_GE(row, 0) << contract.toStdString();
            EXPECT_EQ(cell(list, row, "1026"), kind) << contract.toStdString();
        }
        if (listType == 17)
            saveScreenshot(navigation->view(), QStringLiteral("trade_option_today_orders"));
    }
    WTStockListView* history = optionList<HistoricalCommissionController>(QStringLiteral("历史委托查询"));
    ASSERT_NE(history, nullptr);
    // An empty history would let the loop below pass without checking anything.
    ASSERT_FALSE(history->rows().isEmpty());
    for (int row = 0; row < history->rows().size(); ++row) {
        // The engine row holds the raw code and the cell the text shown. A raw 3, for example, is
        // looked up in the table and must appear as 卖出开仓.
        const QString code = WTRow::valueOfTag(*history->engineRow(row), u"1026");
        const auto named = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](const Kind& k) { return code == QLatin1String(k.direction); });
        ASSERT_NE(named, std::end(kinds)) << code.toStdString();
        EXPECT_EQ(cell(history, row, "1026"), QString::fromUtf16(named->title)) << row;
    }
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_history_orders"));
}

// Opens the form once in each of its six kinds and checks what differs: the search button, the
// caption, the list beneath and the request that fills it.
TEST_F(OptionOrderTest, TheFormInEachKind)
{
    logInOptions();
    // The order is that of the form's viewTypeFlag, so the index doubles as the expected flag. It
    // differs from the table in the previous test: here 卖出平仓 is 2 and 买入平仓 is 3.
    const char16_t* titles[] = {u"买入开仓", u"卖出开仓", u"卖出平仓", u"买入平仓", u"备兑开仓", u"备兑平仓"};
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        openOrder(QString::fromUtf16(titles[kind]));
        StockOptionPositionViewController* form = orderForm();
        EXPECT_EQ(form->viewTypeFlag(), kind);
        // The closings choose from positions held, so they have a list to tap and no search
        // button. Kind 4, the covered opening, has both a list and the search.
        const bool closing = kind == 2 || kind == 3 || kind == 5;
        EXPECT_EQ(form->findBtn()->isHidden(), closing);
        // The covered opening, kind 4, shares the caption 可平仓量 with the closings.
        EXPECT_EQ(form->lbAvailPositionNumberTitle()->text(),
                  kind <= 1 ? QStringLiteral("可开仓量") : QStringLiteral("可平仓量"));
        if (closing) {
            // The positions, filtered by the kind (2286), fill the contract when touched.
            ASSERT_TRUE(waitForListPage(form->listRowView()));
            EXPECT_EQ(form->listRowView()->showType(), 19);
            // The filter does not equal the kind: kind 2 sends 0, kind 3 sends 1 and kind 5 sends
            // 2.
            EXPECT_EQ(fieldOf(lastRequest(12580), "2286"), QString::number(kind == 2 ? 0 : kind == 3 ? 1 : 2));
            tapRow(form->listRowView(), 0);
            ASSERT_TRUE(settle([&] { return !form->lbContractName()->text().isEmpty(); }));
            EXPECT_EQ(form->tfContractCode()->text(), kLong);
        } else if (kind == 4) {
            ASSERT_TRUE(settle([&] { return form->listRowView() && !form->listRowView()->isAwaitingReply(); }));
            EXPECT_EQ(form->listRowView()->showType(), 21);
            // The covered opening fills its list from request 12586 with 1026 set to 2, not from
            // the positions request 12580 of the closings.
            EXPECT_EQ(fieldOf(lastRequest(12586), "1026"), QStringLiteral("2"));
            typeContract(kCall);
        } else {
            EXPECT_EQ(form->listRowView(), nullptr);
            if (kind == 0) {
                // The empty code field's placeholder shows whole, before the
                // search button at the field's end.
                TextField* code = form->tfContractCode();
                ASSERT_TRUE(code->text().isEmpty());
                code->layoutIfNeeded();
                const QLineEdit* edit = code->lineEdit();
                // The two widgets are compared in global coordinates because their own coordinates
                // each start at their own corner. The right edge of the text must not pass the
                // left edge of the button.
                EXPECT_LE(edit->mapToGlobal(QPoint(edit->width(), 0)).x(), form->findBtn()->mapToGlobal(QPoint()).x());
                // Four pixels of the width are kept free of text. The font size check below keeps
                // the placeholder from fitting merely by being shrunk.
                EXPECT_LE(TextDrawing::sizeOfLine(code->placeholder(), edit->font()).width(), edit->width() - 4);
                EXPECT_GE(Fonts::pointSize(edit->font()), 10);
                saveScreenshot(navigation->view(), QStringLiteral("trade_option_order_empty"));
            }
            typeContract(kind == 0 ? kCall : QStringLiteral("10004004"));
        }
        // The available quantity comes by reply; the colour and the screenshot are taken only once
        // it is there.
        ASSERT_TRUE(settle([&] { return !form->lbAvailPositionNumber()->text().isEmpty(); }));
        // Price rows red above the previous close, green below, white at it.
        const QColor expected = stockoption::changeColor(stockoption::quoteField(1181), stockoption::quoteField(1178));
        EXPECT_EQ(form->setcolor(), expected);
        saveScreenshot(navigation->view(), QStringLiteral("trade_option_order_kind%1").arg(kind));
    }
}

// Tab walks the form's own fields and buttons top to bottom before the
// five-level book beside them: the contract, the order type, the price,
// the quantity, 确认 and 重置, then the book's prices, and round.
TEST_F(OptionOrderTest, TabWalksTheFormBeforeItsBook)
{
    logInOptions();
    openOrder(QStringLiteral("买入开仓"));
    StockOptionPositionViewController* form = orderForm();
    typeContract(kCall);
    ASSERT_TRUE(form->tfContractCode()->becomeFirstResponder());
    View* book = form->fiveBuySell();
    // Tab may land on a text field, which becomes first responder, or on a button or price, which
    // key navigation merely marks as selected. The responder is asked first; a negative selected
    // item counts as nothing chosen.
    const auto stop = [&]() -> View* {
        if (auto* field = dynamic_cast<View*>(Responder::firstResponder()))
            return field;
        View* chosen = keynav::selectedView();
        return chosen && keynav::selectedItem() >= 0 ? chosen : nullptr;
    };
    QList<View*> walked;
    // The walk ends on returning to the contract field. With the quantity at index 3, 确认 and 重置
    // follow at 4 and 5, then ten prices and the contract: 17 stops. The limit of 18 stops a walk
    // that never comes round.
    for (int i = 0; i < 18 && !walked.contains(form->tfContractCode()); ++i) {
        key(Qt::Key_Tab);
        ASSERT_NE(stop(), nullptr) << "Tab " << i << " chose nothing";
        walked.append(stop());
    }
    const qsizetype quantity = walked.indexOf(form->tfNumber()->textField());
    const qsizetype confirm = walked.indexOf(form->confirmBtn());
    const qsizetype clear = walked.indexOf(form->clearBtn());
    // indexOf gives -1 for a field never reached, which would make the neighbour checks below
    // meaningless.
    ASSERT_GE(quantity, 0);
    EXPECT_LE(quantity, 3) << "Tabs from the contract to the quantity";
    EXPECT_EQ(confirm, quantity + 1);
    EXPECT_EQ(clear, confirm + 1);
    const auto inBook = [&](View* v) { return v->isDescendantOfView(book); };
    // The range runs up to and including 重置, so no price of the book may come before the last of
    // the form's own stops.
    EXPECT_EQ(std::count_if(walked.begin(), walked.begin() + clear + 1, inBook), 0);
    // The ten prices, from 卖五 down to 买五, then round to the contract.
    EXPECT_EQ(std::count_if(walked.begin() + clear + 1, walked.end(), inBook), 10);
    EXPECT_EQ(walked.last(), form->tfContractCode());
}

// Needs no login, since the colour depends only on the two texts passed in.
TEST_F(OptionOrderTest, UpAndDownColourComparesWithThePreviousClose)
{
    struct Case {
        const char* last;
        const char* previous;
        QColor colour;
    };
    // The last case shows that values are compared and not texts: 0.19 equals 0.1900 and stays
    // white. An empty last price is white too, not taken as zero and shown as a fall.
    for (const Case& c : {Case{"0.1905", "0.1900", tradekit::upColor()}, Case{"0.1900", "0.1900", Qt::white},
                          Case{"0.1850", "0.1900", tradekit::downColor()}, Case{"", "0.1900", Qt::white},
                          Case{"0.19", "0.1900", Qt::white}})
        EXPECT_EQ(stockoption::changeColor(QString::fromLatin1(c.last), QString::fromLatin1(c.previous)), c.colour)
            << c.last << " " << c.previous;
}

// Follows the contract search from the order form and back, counting requests so that each change
// of input costs exactly one, and then opens it again from the covered opening.
TEST_F(OptionOrderTest, TheSearchHandsTheContractBack)
{
    logInOptions();
    openOrder(QStringLiteral("买入开仓"));
    orderForm()->findBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(search()));
    StockOptionFindController* find = search();
    EXPECT_EQ(find->title(), QStringLiteral("期权代码查询"));
    EXPECT_FALSE(find->segmentControl()->isHidden());
    ASSERT_TRUE(waitForListPage(find->listRowView()));
    QJsonObject sent = lastRequest(12568);
    EXPECT_EQ(fieldOf(sent, "2287"), QString());
    // 2288 carries the side, 1 for calls and 2 for puts. The first search asks for calls with no
    // underlying.
    EXPECT_EQ(fieldOf(sent, "2288"), QStringLiteral("1"));

    // Five characters ask nothing; the sixth asks for that underlying.
    const int before = requestCount(12568);
    find->tfSearch()->becomeFirstResponder();
    find->tfSearch()->insertText(QStringLiteral("51005"));
    drain();
    EXPECT_EQ(requestCount(12568), before);
    find->tfSearch()->insertText(QStringLiteral("0"));
    ASSERT_TRUE(peerReadExactly(12568, before + 1) && settle([&] { return !find->listRowView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12568), "2287"), QStringLiteral("510050"));
    // Puts keep the underlying.
    find->segmentControl()->setSelectedSegmentIndex(1);
    // The segment index is set and the action then sent by hand. Together they may cause one
    // request only, taking the count from before + 1 to before + 2.
    find->segmentControl()->sendActionsForControlEvents(Control::ValueChanged);
    ASSERT_TRUE(peerReadExactly(12568, before + 2) && settle([&] { return !find->listRowView()->isAwaitingReply(); }));
    sent = lastRequest(12568);
    EXPECT_EQ(fieldOf(sent, "2287"), QStringLiteral("510050"));
    EXPECT_EQ(fieldOf(sent, "2288"), QStringLiteral("2"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_option_search"));

    // The contract is read before the tap, while the list is still the one on screen, to compare
    // with what the form receives.
    const QString picked = WTRow::valueOfTag(*find->listRowView()->engineRow(1), u"2285");
    ASSERT_EQ(picked.size(), 8);
    tapRow(find->listRowView(), 1);
    ASSERT_TRUE(waitForTop(orderForm()));
    EXPECT_EQ(orderForm()->tfContractCode()->text(), picked);
    ASSERT_TRUE(settle([&] { return !orderForm()->lbContractName()->text().isEmpty(); }));
    // 沽 in the name shows that the pick came from the puts, and that the form asked for the
    // contract's quote after taking it over.
    EXPECT_TRUE(orderForm()->lbContractName()->text().contains(QStringLiteral("沽")));

    // The menu forgets the pick; the covered opening searches calls only.
    openOrder(QStringLiteral("备兑开仓"));
    EXPECT_TRUE(orderForm()->tfContractCode()->text().isEmpty());
    orderForm()->findBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(find));
    EXPECT_TRUE(find->segmentControl()->isHidden());
    EXPECT_FALSE(find->titleLabel()->isHidden());
    ASSERT_TRUE(waitForListPage(find->listRowView()));
    // The last search was for puts, so a 1 here shows that the covered opening resets the side as
    // well as hiding the choice.
    EXPECT_EQ(fieldOf(lastRequest(12568), "2288"), QStringLiteral("1"));
}

// Two halves: input the form itself turns down, proved by unchanged request counts, and orders
// that pass the form but are turned down by the peer.
TEST_F(OptionOrderTest, ChecksSendNothingAndRefusalsShowTheServerText)
{
    logInOptions();
    openOrder(QStringLiteral("买入开仓"));
    StockOptionPositionViewController* form = orderForm();
    const int sent = ordersSent();
    // Return outside a field presses 确认; Escape closes the alert.
    key(Qt::Key_Return);
    ASSERT_NE(alertWith(QStringLiteral("  合约编码必须填写。")), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(alertWith(QStringLiteral("  合约编码必须填写。")), nullptr);
    struct Check {
        const char16_t* code;
        const char16_t* price;
        const char16_t* quantity;
        const char16_t* message;
    };
    // The rows also fix the order of the checks. A code of seven characters with no price still
    // gets the price message, so the length is looked at only after all three fields are filled.
    for (const Check& c : {Check{u"", u"0.2000", u"1", u"  合约编码必须填写。"},
                           Check{u"1000400", u"", u"1", u"  价格必须填写。"},
                           Check{u"1000400", u"0.2000", u"", u"  数量必须填写。"},
                           Check{u"1000400", u"0.2000", u"1", u"  股票代码须为完整 8 位。"}}) {
        form->tfContractCode()->setText(QString::fromUtf16(c.code));
        form->tfPrice()->textField()->setText(QString::fromUtf16(c.price));
        form->tfNumber()->textField()->setText(QString::fromUtf16(c.quantity));
        form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_NE(alertWith(QString::fromUtf16(c.message)), nullptr) << QString::fromUtf16(c.message).toStdString();
        dismissAll();
    }
    // Covers the press of Return as well as the four rows, since the count was taken before both.
    EXPECT_EQ(ordersSent(), sent);
    // Seven characters ask for no quote.
    const int quotes = requestCount(12566);
    form->tfContractCode()->setText(QString());
    form->tfContractCode()->becomeFirstResponder();
    // The text is inserted into the focused field as typing would do it; one character short of
    // eight must leave the quote count as it was.
    form->tfContractCode()->insertText(QStringLiteral("1000400"));
    drain();
    EXPECT_EQ(requestCount(12566), quotes);

    // The server's refusals: no position to close, no locked shares to cover.
    struct Refusal {
        const char16_t* title;
        const char16_t* code;
        const char16_t* quantity;
        const char16_t* text;
    };
    // Eleven contracts are one more than the 10 held, and this test locks no shares, so even one
    // covered contract is too many. Both inputs are complete, so the form lets them through to the
    // confirmation.
    for (const Refusal& r : {Refusal{u"卖出平仓", u"10004001", u"11", u"可卖数量不足"},
                             Refusal{u"备兑开仓", u"10004003", u"1", u"备兑锁定证券不足，请先锁定标的证券"}}) {
        openOrder(QString::fromUtf16(r.title));
        typeContract(QString::fromUtf16(r.code));
        orderForm()->tfNumber()->textField()->setText(QString::fromUtf16(r.quantity));
        orderForm()->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        tap(orderForm()->alertMsg(), 1);
        EXPECT_TRUE(waitForAlert(QString::fromUtf16(r.text))) << QString::fromUtf16(r.text).toStdString();
        // After a refusal the form stays on top, so the customer can correct the order instead of
        // starting from the menu.
        EXPECT_EQ(top(), orderForm());
        dismissAll();
    }
}

TEST_F(OptionOrderTest, NumberFieldsHoldWhatTheOrderCarriesAndRefuseTheRestWhole)
{
    logInOptions();
    openOrder(QStringLiteral("买入开仓"));
    StockOptionPositionViewController* form = orderForm();
    typeContract(kCall);
    ASSERT_TRUE(form->tfPrice()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfPrice(), QStringLiteral("0.1000"));
    ASSERT_TRUE(form->tfNumber()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfNumber(), QStringLiteral("1"));

    // Eighteen digits are more than a double can hold exactly, so the price reaches the
    // confirmation and the request unchanged only if it is carried as text throughout.
    const QString price = QStringLiteral("12345678901234.5678");
    const QString quantity = numberfield::longest();
    numberfield::typeFull(form->tfPrice(), price);
    numberfield::typeFull(form->tfNumber(), quantity);
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(form->alertMsg(), QStringLiteral("委托价格"), price));
    EXPECT_TRUE(numberfield::showsLine(form->alertMsg(), QStringLiteral("委托数量"), quantity));
    tap(form->alertMsg(), 1);
    // The request goes out some time after the tap, so the last one is read anew on each try until
    // it carries the quantity.
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(12560), "1040") == quantity; }))
        << qPrintable(fieldOf(lastRequest(12560), "1040"));
    EXPECT_EQ(fieldOf(lastRequest(12560), "1041"), price);
    // The order's answer, whatever it is, has to be in before the alerts are cleared, or its own
    // alert could appear afterwards.
    ASSERT_TRUE(settle([&] { return !form->isOrderPending(); }));
    dismissAll();
}

TEST_F(OptionOrderTest, AnOrderIsCancelledFromTheOptionList)
{
    logInOptions();
    // With no fills the order stays open, which leaves something to cancel.
    setFillRule(QStringLiteral("none"));
    openOrder(QStringLiteral("买入开仓"));
    typeContract(kCall);
    const QString contract = placeOrder(QStringLiteral("2"));
    ASSERT_FALSE(contract.isEmpty());
    tap(orderForm()->okmsg(), 0);
    ASSERT_TRUE(waitForTop(optionMenu()));

    toggleSection(1);
    auto* host = screen<CollectionQueriesController>(13);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    WTStockListView* list = host->listView();
    // The order is looked up by the number its confirmation gave, so other orders in the list
    // cannot be cancelled by mistake.
    const int row = rowOfContract(list, contract);
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(list, row, "1026"), QStringLiteral("买入开仓"));
    tapRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    // The proof is in the peer's own record: the cancelled quantity must equal the 2 contracts
    // ordered, not just some part of them.
    EXPECT_TRUE(settle([&] { return orderNamed(contract).value(QStringLiteral("cancelled")).toInt() == 2; }));
}

TEST_F(OptionOrderTest, APickedContractStaysAndALateResultStillShows)
{
    logInOptions();
    // The covered opening redraws its list for a contract handed back, without asking again.
    openOrder(QStringLiteral("备兑开仓"));
    // The first list has to be complete before the requests are counted, or its own request could
    // be taken for a second one.
    ASSERT_TRUE(settle([&] { return orderForm()->listRowView() && !orderForm()->listRowView()->isAwaitingReply(); }));
    const int lockLists = requestCount(12586);
    orderForm()->findBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(search()));
    ASSERT_TRUE(waitForListPage(search()->listRowView()));
    const QString picked = WTRow::valueOfTag(*search()->listRowView()->engineRow(0), u"2285");
    tapRow(search()->listRowView(), 0);
    ASSERT_TRUE(waitForTop(orderForm()));
    EXPECT_EQ(orderForm()->tfContractCode()->text(), picked);
    EXPECT_EQ(orderForm()->listRowView()->showType(), 21);
    ASSERT_TRUE(settle([&] { return !orderForm()->lbContractName()->text().isEmpty(); }));
    EXPECT_EQ(requestCount(12586), lockLists);

    // The customer stops waiting: told the order went out; its result still shows.
    openOrder(QStringLiteral("买入开仓"));
    typeContract(kCall);
    StockOptionPositionViewController* form = orderForm();
    form->tfNumber()->textField()->setText(QStringLiteral("1"));
    form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    // The hold must be in place before the tap that sends the order, so that the reply cannot
    // arrive before the customer gives up waiting.
    holdNextReply();
    tap(form->alertMsg(), 1);
    ASSERT_NE(form->message(), nullptr);
    tap(form->message(), 0);
    EXPECT_TRUE(waitForAlert(QStringLiteral("委托请求已发送，请查询当日委托，确认是否成功提交")));
    dismissAll();
    stopHolding();
    // The quote refresh falls between giving up and the late result, and the contract number must
    // still come through.
    form->refreshMarketInfo();
    EXPECT_FALSE(awaitContract().isEmpty());
}

} // namespace
