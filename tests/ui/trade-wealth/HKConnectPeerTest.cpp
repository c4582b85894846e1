// HK connect (港股通) against the loopback trading peer: the order form with
// its quote panel, the risk warning confirmed and declined, the cancel
// list, the funds screen, every list, both declarations with their
// information lists, the peer's refusals and the checks that send nothing.

#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Text.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-wealth/HKAssetQueryController.h"
#include "ui/trade-wealth/HKDeclarations.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStockLists.h"
#include "ui/trade-wealth/TradeWealthScreens.h"

#include "../trade-kit/NumberFieldCheck.h"
#include "../trade-stock/StockTestSupport.h"

namespace {

using namespace stocktest;

// Exercises the HK connect screens through the trade menu against a loopback peer whose accounts,
// risk warning, quota and lost answers the tests set themselves. A typical path opens a screen by
// its menu label, waits for its answers, works the controls and compares three things: the text
// shown, the fields of the last request and the peer's order book. Both accounts named here belong
// to the ordinary account 10001000. Tests mostly choose the second, because finding it in field
// 1019 proves that the choice, not the default, was sent.
const QString kHKAccount = QStringLiteral("H10001000");
const QString kHKSecond = QStringLiteral("H10001001");
// Given to the peer as the warning to send and looked for in the alerts, so both uses must share
// this one text.
const QString kRisk = QStringLiteral("港股通交易存在汇率风险，是否继续委托？");

// Adds the HK connect steps to the stock fixture. The order tests chain openForm(), quoteOf(),
// fill() and order(); the list tests use openPushed() and rowOf(). Helpers returning a pointer,
// text or row signal failure by null, an empty string or -1, and the test has to check it.
class HKConnectPeerTest : public StockPeerTest {
protected:
    void SetUp() override
    {
        StockPeerTest::SetUp();
        registerTradeWealthScreens();
    }

    // Two HK accounts for the ordinary account, then the login up to the menu.
    void logInHK()
    {
        // Sent before the login, so that the forms opened later list both accounts in this order:
        // H10001000 at index 0, H10001001 at index 1.
        hk(QJsonObject{{QStringLiteral("shareholders"),
                        QJsonArray{QJsonArray{QStringLiteral("17"), kHKAccount},
                                   QJsonArray{QStringLiteral("17"), kHKSecond}}}});
        logIn();
    }
    // Takes the command by value and completes it with its name and the account. insert() replaces
    // an existing key, so a caller cannot address another account through here.
    QJsonObject hk(QJsonObject command)
    {
        command.insert(QStringLiteral("cmd"), QStringLiteral("hk"));
        command.insert(QStringLiteral("account"), QStringLiteral("10001000"));
        return control(command);
    }
    TradeMenu* menu() { return dynamic_cast<TradeMenu*>(mgr()->screenAt(0)); }
    // Alerts go first, then the screens above the menu. The ASSERT in here ends this helper alone,
    // not the test that called it.
    void backToMenu()
    {
        dismissAll();
        navigation->popToViewController(menu(), false);
        ASSERT_TRUE(waitForTop(menu()));
    }
    // Buying and selling share one slot and one form class; the menu label decides which of them
    // the form becomes. Null means that the form did not come to the top.
    HKEntrustBuyAndSell* openForm(const QString& label)
    {
        menu()->menuEnter(label, QStringLiteral("港股通"));
        auto* form = dynamic_cast<HKEntrustBuyAndSell*>(mgr()->screenAt(tradeslot::kHKConnectOrder));
        return waitForTop(form) ? form : nullptr;
    }
    // Types the code as the customer does and waits for the quote, the
    // price-step table and the maximum.
    bool quoteOf(HKEntrustBuyAndSell* form, const QString& code)
    {
        // insertText() goes through the field's editing, which starts the look-up at the fifth
        // digit.
        form->tfStockCode()->becomeFirstResponder();
        form->tfStockCode()->insertText(code);
        // One label stands for each of the three answers, whose order does not matter. The labels
        // must be empty beforehand: with texts of an earlier code still in place the wait would
        // end at once.
        return settle([&] {
            return !form->lbStockName()->text().isEmpty() && !form->tfAvailbaleAmount()->text().isEmpty() &&
                   !form->infoView()->minPriceChangeLab()->text().isEmpty();
        });
    }
    // Sets the texts without sending EditingChanged, so a test that needs the order amount
    // recalculated sends that event itself.
    static void fill(HKEntrustBuyAndSell* form, const QString& price, const QString& quantity)
    {
        form->tfPrice()->textField()->setText(price);
        form->tfNumber()->textField()->setText(quantity);
    }
    static void order(HKEntrustBuyAndSell* form)
    {
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        // When the form refuses the input there is no confirmation and nothing is tapped; the
        // caller then finds the refusal among the alerts.
        if (form->alertMsg())
            tap(form->alertMsg(), 1);
    }
    QString waitForContract()
    {
        if (!waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")))
            return QString();
        // Keeps all that follows the first full-width colon: a message ending in "合同号为：123" gives
        // "123".
        return alertStarting(QStringLiteral("  委托请求提交成功。"))->message().section(u'：', 1);
    }
    QJsonObject bookOrder(const QString& contract)
    {
        for (const QJsonValue& value : book().value(QStringLiteral("orders")).toArray()) {
            if (value.toObject().value(QStringLiteral("contract")).toString() == contract)
                return value.toObject();
        }
        // An unknown contract gives an empty object, whose numbers read as 0, so a later
        // comparison with a quantity fails instead of crashing.
        return {};
    }
    template <class Screen>
    Screen* openPushed(const QString& label)
    {
        menu()->menuEnter(label, QStringLiteral("港股通"));
        Screen* screen = nullptr;
        // The cast is repeated on each pass because the screen is pushed only after the menu entry
        // was handled. Its list may also be missing at first, hence the null check before asking
        // about the reply.
        if (!settle([&] {
                screen = dynamic_cast<Screen*>(top());
                return screen && screen->listView() && !screen->listView()->isAwaitingReply();
            }))
            return nullptr;
        drain();
        return screen;
    }
    // Compares the text shown in the cell and returns the first match. Since -1 means no match,
    // tests check the result before tapping the row.
    static int rowOf(WTStockListView* list, const char* tag, const QString& value)
    {
        for (int row = 0; row < list->rows().size(); ++row) {
            if (cell(list, row, tag) == value)
                return row;
        }
        return -1;
    }
    static QString shownAlerts()
    {
        QStringList out;
        for (AlertView* alert : AlertView::visibleAlerts())
            out.append(alert->title() + QLatin1Char('/') + alert->message());
        return out.join(QStringLiteral(" | "));
    }
};

// With a warning set, one purchase takes two sendings: the first brings back the warning and
// leaves the book alone, the second, after the customer agrees, places the order. The contract
// number then ties the order to its row in the cancel list.
TEST_F(HKConnectPeerTest, ABuyPastTheRiskWarningIsListedAndCancelled)
{
    logInHK();
    hk(QJsonObject{{QStringLiteral("risk"), kRisk}});
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("委托买入"));
    EXPECT_EQ(form->typeDownList()->list(), (QStringList{QStringLiteral("竞价限价"), QStringLiteral("增强限价")}));
    // The preselected type is the second of the list, not the first.
    EXPECT_EQ(form->typeDownList()->textField()->text(), QStringLiteral("增强限价"));
    ASSERT_EQ(form->accountDownList()->list().size(), 2);
    // Picked before the code is typed, so that the request for the maximum already names this
    // account.
    pick(form->accountDownList(), 1);

    // The fifth digit closes the keyboard and asks the quote once.
    const int lookups = requestCount(12670);
    ASSERT_TRUE(quoteOf(form, QStringLiteral("00700")));
    EXPECT_FALSE(form->tfStockCode()->isEditing());
    EXPECT_TRUE(form->isQuoteTimerRunning());
    EXPECT_EQ(form->lbStockName()->text(), QStringLiteral("腾讯控股"));
    const QMap<QString, QString>& quote = form->HKdataDic();
    EXPECT_EQ(form->tfPrice()->textField()->text(), quote.value(QStringLiteral("1167")));  // ask 1 on a buy
    HKStocksInfo* panel = form->infoView();
    EXPECT_EQ(panel->perStocksAccountLab()->text(), QStringLiteral("100"));
    EXPECT_EQ(panel->hdkLab()->text(), QStringLiteral("0.9120"));
    EXPECT_EQ(panel->remainderFundLab()->text(), QStringLiteral("￥105.0000亿"));
    EXPECT_EQ(panel->minPriceChangeLab()->text(), QStringLiteral("0.200"));  // 200 to 500: 0.2, as prices show
    EXPECT_EQ(panel->priceSell1Lab()->text(), quote.value(QStringLiteral("1167")));
    EXPECT_FALSE(panel->addPrice()->text().isEmpty());
    // Field 1026 tells the peer which maximum is meant: "54" on the buy form, "55" on the sell
    // form.
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("54"));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1019"), kHKSecond);
    // At least one more, not exactly one: the refresh timer runs by now and asks with the same
    // request.
    EXPECT_GE(requestCount(12670), lookups + 1);

    // The 5 s refresh: type 0, the price left alone.
    fill(form, QStringLiteral("368.000"), QStringLiteral("100"));
    // Called directly instead of waiting five seconds for the timer.
    form->refreshQuote();
    // The type is kept in the shared catalogue. Once it reads kRefresh the request is under way,
    // and the drain that follows lets the answer in before the price is checked.
    ASSERT_TRUE(settle([&] { return TradeCatalogue::Instance()->Type12670 == HKEntrustBuyAndSell::kRefresh; }));
    drain(5);
    EXPECT_EQ(form->tfPrice()->textField()->text(), QStringLiteral("368.000"));
    form->tfNumber()->textField()->setText(QStringLiteral("100"));
    // Setting the text does not recalculate the amount; this event does. 100 x 368.000 is 36800 HK
    // dollars, and at 0.9120 that makes 33561.60 yuan.
    form->tfNumber()->textField()->sendActionsForControlEvents(Control::EditingChanged);
    EXPECT_EQ(form->moneyLab()->text(), QStringLiteral("￥33561.60"));  // 100 x 0.9120 x 368.000
    shoot(QStringLiteral("trade_wealth_hk_buy"));

    // Taken before sending, since the book may already hold orders.
    const int orders = int(book().value(QStringLiteral("orders")).toArray().size());
    order(form);
    ASSERT_TRUE(waitForAlert(kRisk)) << qPrintable(shownAlerts());
    EXPECT_EQ(book().value(QStringLiteral("orders")).toArray().size(), orders);  // the warning alone
    EXPECT_EQ(fieldOf(lastRequest(12650), "1396"), QStringLiteral("1"));
    tap(alertWith(kRisk), 1);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    // The fields on screen are empty by now, so account, code, price and quantity of the second
    // sending have to come from what the form kept of the first.
    const QJsonObject sent = lastRequest(12650);
    EXPECT_EQ(fieldOf(sent, "1396"), QStringLiteral("1"));  // the form was cleared after the first sending
    EXPECT_EQ(fieldOf(sent, "1019"), kHKSecond);
    EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("00700"));
    EXPECT_EQ(fieldOf(sent, "1041"), QStringLiteral("368.000"));
    EXPECT_EQ(fieldOf(sent, "6014"), QStringLiteral("2"));
    EXPECT_EQ(bookOrder(contract).value(QStringLiteral("quantity")).toInt(), 100);
    // Closing the success message leaves the form for the menu, where the next screen is opened.
    tap(alertStarting(QStringLiteral("  委托请求提交成功。")), 0);
    ASSERT_TRUE(waitForTop(menu()));

    auto* cancels = openPushed<WTHKStocksListController>(QStringLiteral("委托撤单"));
    ASSERT_NE(cancels, nullptr);
    WTStockListView* list = cancels->listView();
    const int row = rowOf(list, "1042", contract);
    // Fatal, because -1 must not reach tapRow().
    ASSERT_GE(row, 0);
    shoot(QStringLiteral("trade_wealth_hk_cancellable"));
    tapRow(list, row);
    ASSERT_NE(list->canclemsg(), nullptr);
    EXPECT_EQ(list->canclemsg()->buttonTitleAtIndex(1), QStringLiteral("撤单"));
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    tap(list->cdMsg(), 0);
    // Waits for both conditions: the row's absence counts once the reloaded list has its answer,
    // not while it is still waiting for it.
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowOf(list, "1042", contract) < 0; }));
    // The book must show the whole quantity of 100 as cancelled, not just a row missing from the
    // screen.
    EXPECT_EQ(bookOrder(contract).value(QStringLiteral("cancelled")).toInt(), 100);
}

// Declines the warning on a sale, then turns the warning off and collects the peer's refusals one
// by one. Each refusal starts from the menu with a fresh form, as an order sent empties the
// fields.
TEST_F(HKConnectPeerTest, ASellDecliningTheRiskWarningPlacesNothingAndRefusalsShowTheirText)
{
    logInHK();
    hk(QJsonObject{{QStringLiteral("risk"), kRisk}});
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托卖出"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("委托卖出"));
    EXPECT_EQ(form->lbNumber()->text(), QStringLiteral("卖出数量"));
    // One type more than the two offered on the buy form.
    EXPECT_EQ(form->typeDownList()->list().size(), 3);
    ASSERT_TRUE(quoteOf(form, QStringLiteral("00941")));
    EXPECT_EQ(form->tfPrice()->textField()->text(), form->HKdataDic().value(QStringLiteral("1156")));  // bid 1
    EXPECT_EQ(form->infoView()->hdkLab()->text(), QStringLiteral("0.8650"));
    EXPECT_EQ(form->tfAvailbaleAmount()->text(), QStringLiteral("1000"));  // the holding
    EXPECT_EQ(fieldOf(lastRequest(12124), "1026"), QStringLiteral("55"));
    fill(form, QStringLiteral("71.300"), QStringLiteral("500"));
    shoot(QStringLiteral("trade_wealth_hk_sell"));
    const int orders = int(book().value(QStringLiteral("orders")).toArray().size());
    order(form);
    ASSERT_TRUE(waitForAlert(kRisk)) << qPrintable(shownAlerts());
    // Button 0 declines, where button 1 would send the order a second time.
    tap(alertWith(kRisk), 0);
    drain();
    EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
    EXPECT_EQ(book().value(QStringLiteral("orders")).toArray().size(), orders);

    // A null removes the warning, so that the refusals below appear directly. The quota of 1000
    // lies far under the 33561.60 yuan that 100 shares at 368.000 cost, which makes the last case
    // fail.
    hk(QJsonObject{{QStringLiteral("risk"), QJsonValue::Null}, {QStringLiteral("quota"), QStringLiteral("1000")}});
    struct Refusal {
        const char* name;
        // 1 opens the sell form, 0 the buy form.
        int side;
        const char* code;
        const char* price;
        const char* quantity;
        const char* text;
    };
    // Each row breaks one rule and keeps the others: 300 is no whole lot while 500 is, 71.330
    // misses the price step that 71.300 meets, and 5000 exceeds the holding of 1000.
    const Refusal refusals[] = {
        {"not a lot", 1, "00941", "71.300", "300", "委托数量不是整手"},
        {"off the step", 1, "00941", "71.330", "500", "委托价格不符合最小价差"},
        {"position short", 1, "00941", "71.300", "5000", "持仓数量不足"},
        {"quota used up", 0, "00700", "368.000", "100", "港股通额度不足"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        dismissAll();
        backToMenu();
        form = openForm(r.side ? QStringLiteral("委托卖出") : QStringLiteral("委托买入"));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(quoteOf(form, QString::fromLatin1(r.code)));
        fill(form, QString::fromLatin1(r.price), QString::fromLatin1(r.quantity));
        order(form);
        // The expected text is Chinese and needs fromUtf8(); fromLatin1(), enough for codes and
        // figures, would turn each byte into a character of its own.
        ASSERT_TRUE(waitForAlert(QString::fromUtf8(r.text)));
        // The refusal has to end the pending state as well as show its text.
        EXPECT_FALSE(form->isOrderPending());
    }
}

// Goes through the form's own checks in turn. One request count taken at the start and compared at
// the end covers all the presses between them.
TEST_F(HKConnectPeerTest, BadInputSendsNothing)
{
    logInHK();
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    const int sent = requestCount(12650);
    // Pressed on an empty form: the missing code is reported before the missing price and
    // quantity.
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  证券代码必须填写。")), nullptr);
    dismissAll();
    ASSERT_TRUE(quoteOf(form, QStringLiteral("00700")));
    struct Case {
        const char* price;
        const char* quantity;
        const char* message;
    };
    // Each row leaves the other field valid, so that the message can come from one cause alone.
    // "0.5" is not empty but counts as 0 whole shares and gets the message for zero.
    const Case cases[] = {
        {"", "100", "  委托价格必须填写。"},
        {"0", "100", "  委托价格不能为0"},
        {"368.000", "", "  委托数量必须填写。"},
        {"368.000", "0.5", "  委托数量不能为0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fill(form, QString::fromLatin1(c.price), QString::fromLatin1(c.quantity));
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_NE(alertWith(QString::fromUtf8(c.message)), nullptr);
        // No confirmation may have been built, since confirming it would send the order.
        EXPECT_EQ(form->alertMsg(), nullptr);
        dismissAll();
    }
    // Depends on the "0.5" row being the last of the cases, so a row added after it would change
    // what is read here.
    EXPECT_EQ(form->tfNumber()->textField()->text(), QStringLiteral("0"));  // the refused quantity reset

    // Pasting seven digits keeps five (the HK code's length) and looks them up.
    form->tfStockCode()->setText(QString());
    // The field gave up editing at its fifth digit and needs the focus again before more input.
    form->tfStockCode()->becomeFirstResponder();
    form->tfStockCode()->insertText(QStringLiteral("0094199"));
    EXPECT_EQ(form->tfStockCode()->text(), QStringLiteral("00941"));
    ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("中国移动"); }));
    // Four digits empty what depends on the code and stop the refresh.
    form->tfStockCode()->becomeFirstResponder();
    // Leaves "0094", which is no complete code.
    form->tfStockCode()->deleteBackward();
    EXPECT_TRUE(form->lbStockName()->text().isEmpty());
    EXPECT_FALSE(form->isQuoteTimerRunning());
    form->tfStockCode()->resignFirstResponder();
    // Price and quantity are valid here, so the short code is the sole reason left for a refusal.
    fill(form, QStringLiteral("71.300"), QStringLiteral("500"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  证券代码须为完整 5 位。")), nullptr);
    dismissAll();
    EXPECT_EQ(requestCount(12650), sent);
}

// Checks that the fields keep long figures whole up to the request and refuse foreign characters
// without keeping a part of the input. The figures are compared as text at each stage.
TEST_F(HKConnectPeerTest, NumberFieldsHoldWhatTheOrderCarriesAndRefuseTheRestWhole)
{
    logInHK();
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(quoteOf(form, QStringLiteral("00700")));
    ASSERT_TRUE(form->tfPrice()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfPrice(), QStringLiteral("368.000"));
    ASSERT_TRUE(form->tfNumber()->textField()->becomeFirstResponder());
    numberfield::expectRefused(form->tfNumber(), QStringLiteral("100"));

    // Quantities of 13 and 19 digits are whole lots: confirmed and sent as
    // typed (the peer refuses them for the quota).
    for (const QString& quantity : {QStringLiteral("9999999999900"), QStringLiteral("1234567890123456700")}) {
        SCOPED_TRACE(qPrintable(quantity));
        // The first order empties the form, so the second round has to look the code up again; in
        // the first round the code is still there.
        if (form->tfStockCode()->text().isEmpty()) {
            ASSERT_TRUE(quoteOf(form, QStringLiteral("00700")));
        }
        // Emptied first, because typing adds to the text already in the field.
        form->tfPrice()->textField()->setText(QString());
        form->tfNumber()->textField()->setText(QString());
        form->tfPrice()->textField()->becomeFirstResponder();
        // Typed, not set, so that the character checks and the calculation of the amount run as
        // they do for a customer.
        numberfield::type(form->tfPrice()->textField(), QStringLiteral("368.000"));
        form->tfNumber()->textField()->becomeFirstResponder();
        numberfield::type(form->tfNumber()->textField(), quantity);
        EXPECT_EQ(form->tfNumber()->textField()->text(), quantity);
        // An amount lost to the size of the quantity would show as zero.
        EXPECT_NE(form->moneyLab()->text(), QStringLiteral("￥0.00"));
        shoot(QStringLiteral("trade_wealth_hk_quantity_%1_digits").arg(quantity.size()));
        // The amount is whole, ends where the inputs end and stays clear of
        // the available quantity's figure beside it.
        const Label* money = form->moneyLab();
        const Label* available = form->tfAvailbaleAmount();
        // An empty label has no width, and the distance check below would then prove nothing.
        ASSERT_TRUE(settle([&] { return !available->text().isEmpty(); }));
        // Compares the width of the text with that of its label: a wider text could not be shown
        // whole.
        EXPECT_LE(TextDrawing::sizeOfLine(money->text(), money->effectiveFont()).width(), money->frame().width());
        EXPECT_EQ(money->frame().right(), 310);
        const qreal figure = TextDrawing::sizeOfLine(available->text(), available->effectiveFont()).width();
        // Measures the figure itself and not its label's frame, because what matters is whether
        // the two texts run into each other.
        EXPECT_GT(money->frame().x(), available->frame().x() + figure) << qPrintable(money->text());
        form->tfNumber()->textField()->resignFirstResponder();
        form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        ASSERT_NE(form->alertMsg(), nullptr) << qPrintable(shownAlerts());
        // The colon before the quantity and the line break after it pin both ends, so a cut or
        // lengthened figure does not match.
        EXPECT_TRUE(form->alertMsg()->message().contains(QStringLiteral("买入数量：") + quantity + u'\n'));
        const int sent = requestCount(12650);
        tap(form->alertMsg(), 1);
        // Exactly one more request: one confirmation must not send the order twice.
        ASSERT_TRUE(peerReadExactly(12650, sent + 1));
        // Near 1234567890123456700 neighbouring doubles lie 256 apart, and this number would come
        // back as 1234567890123456768. Equal text shows that the quantity was not sent through
        // one.
        EXPECT_EQ(fieldOf(lastRequest(12650), "1040"), quantity);
        EXPECT_EQ(fieldOf(lastRequest(12650), "1041"), QStringLiteral("368.000"));
        ASSERT_TRUE(settle([&] { return !form->isOrderPending(); }));
        dismissAll();
    }

    // The code field refuses a paste with other characters whole.
    form->tfStockCode()->becomeFirstResponder();
    for (const QString& pasted : {QStringLiteral("-0070"), QStringLiteral("1e9"), QStringLiteral("００７００"),
                                  QStringLiteral("0\x1b[31m0\a7\t00")}) {
        form->tfStockCode()->setText(QString());
        numberfield::paste(form->tfStockCode(), pasted);
        // Empty, not filtered: "-0070" must not become "0070", which the customer did not paste.
        EXPECT_EQ(form->tfStockCode()->text(), QString()) << qPrintable(pasted);
    }
}

// The funds come as the firm's servers send them, one record per currency
// in the order of its code (0 yuan, 1 US dollars, 2 HK dollars): a record
// of another currency than 0 always takes the place of the one kept, so
// the HK dollars' record shows, each of its values as the server wrote it.
TEST_F(HKConnectPeerTest, FundsShowTheLastForeignRecordAndTheHoldingsSell)
{
    set(QStringLiteral("foreign_funds"), QJsonObject{{QStringLiteral("1"), QStringLiteral("12345.67")},
                                                     {QStringLiteral("2"), QStringLiteral("135369.28")}});
    logInHK();
    auto* funds = openPushed<HKAssetQueryController>(QStringLiteral("资金股份"));
    ASSERT_NE(funds, nullptr);
    ASSERT_TRUE(settle([&] { return !funds->assetsData().isEmpty() && !funds->listRowView()->isAwaitingReply(); }));
    EXPECT_EQ(funds->assetsData().value(QStringLiteral("1028")), QStringLiteral("2"));
    EXPECT_EQ(funds->assetsData().value(QStringLiteral("1078")), QStringLiteral("135369.28"));
    // Gathers the panel by its titles, so that the checks do not depend on the order of the items.
    QHash<QString, QString> shown;
    for (const QPointer<WTAssetsItem>& item : funds->assetsTable()->items())
        shown.insert(item->titleLabel()->text(), item->valueLabel()->text());
    // The panel has no line for the currency, although the record carries it in field 1028.
    EXPECT_FALSE(shown.contains(QStringLiteral("币种:")));
    EXPECT_EQ(shown.value(QStringLiteral("可用资金:")), QStringLiteral("135369.28"));
    EXPECT_EQ(shown.value(QStringLiteral("资金余额:")), QStringLiteral("135369.28"));
    // The record's own flag, not the yuan record's "1".
    EXPECT_EQ(shown.value(QStringLiteral("主账户:")), QStringLiteral("0"));
    ASSERT_TRUE(settle([&] { return funds->listRowView()->rows().size() == 3; }));
    // The holdings reach the foot of the screen, no strip left under them.
    EXPECT_EQ(funds->listRowView()->frame().bottom(), funds->view()->bounds().height());
    shoot(QStringLiteral("trade_wealth_hk_funds"));

    // The records' choice, in the order they come.
    using R = QMap<QString, QString>;
    // With no flag the record lacks field 1415 altogether, which is a different case from a flag
    // of "0".
    const auto record = [](const char* currency, const char* flag) {
        R r{{QStringLiteral("1028"), QLatin1String(currency)}};
        if (flag)
            r.insert(QStringLiteral("1415"), QLatin1String(flag));
        return r;
    };
    const R yuan = record("0", nullptr), marked = record("0", "1"), usd = record("1", "0"), hkd = record("2", "0");
    struct Choice {
        QList<R> records;
        int shown;
    };
    // The first record is kept until a later one replaces it, which takes a foreign currency or
    // the mark "1". For {marked, usd, hkd} the choice moves from 0 to 1 to 2; for {hkd, yuan} it
    // stays at 0. No records give -1.
    const Choice choices[] = {
        {{yuan}, 0},               // one yuan record
        {{marked, usd, hkd}, 2},   // the servers' order: the last foreign one
        {{yuan, marked}, 1},       // a later yuan record marked "1" replaces
        {{yuan, yuan}, 0},         // one not marked does not
        {{hkd, yuan}, 0},          // nor over a foreign one
        {{hkd, marked}, 1},        // a marked one does
        {{hkd, usd}, 1},           // a foreign one always does
        {{}, -1},
    };
    for (const Choice& c : choices)
        EXPECT_EQ(HKAssetQueryController::shownRecord(c.records), c.shown) << c.records.size();

    // A holding's "卖出" opens the sell form with its code.
    WTStockListView* holdings = funds->listRowView();
    tapRow(holdings, rowOf(holdings, "1036", QStringLiteral("00941")));
    ASSERT_NE(holdings->rowAlert(), nullptr);
    // Button 1 of the holding's alert is the sale.
    tap(holdings->rowAlert(), 1);
    auto* form = dynamic_cast<HKEntrustBuyAndSell*>(mgr()->screenAt(tradeslot::kHKConnectOrder));
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->title(), QStringLiteral("委托卖出"));
    EXPECT_EQ(form->tfStockCode()->text(), QStringLiteral("00941"));
    // Nothing was typed: the code handed over has to start the look-up by itself.
    ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("中国移动"); }));
}

// The maximum's answer lost on the link: "-" with the time-out notice over
// the form after 20 s, not before, and the order button asks again. The
// look-up's answer lost: the 5 s refresh stands in for it, proposing the
// price and asking the maximum.
TEST_F(HKConnectPeerTest, ALostMaximumOrLookUpEndsItsWaitAndIsAskedAgain)
{
    constexpr int kMaximum = 12124;
    constexpr int kQuote = 12670;
    logInHK();
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    // Made once the form is open, so that from here on the test decides when a wait runs out.
    FakeClock clock;
    Label* maximum = form->tfAvailbaleAmount();

    // Held back before the code is typed, because the look-up's answer goes on to ask for the
    // maximum by itself.
    holdAnswer(kMaximum, true);
    int asked = requestCount(kMaximum);
    form->tfStockCode()->becomeFirstResponder();
    form->tfStockCode()->insertText(QStringLiteral("00700"));
    ASSERT_TRUE(peerRead(kMaximum, asked + 1));
    EXPECT_TRUE(form->isAwaitingMaximum());
    expectMaximumLost(clock, form->view(), [&] { return maximum->text(); }, [&] { return form->isAwaitingMaximum(); });
    shoot(QStringLiteral("trade_wealth_hk_maximum_lost"));
    // Lets the time-out notice run out before the form is used again.
    clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
    drain();

    // Answers flow again before the button is pressed; otherwise the second question would be lost
    // like the first.
    holdAnswer(kMaximum, false);
    asked = requestCount(kMaximum);
    const int orders = requestCount(12650);
    fill(form, QStringLiteral("368.000"), QStringLiteral("100"));
    form->entrustBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(peerRead(kMaximum, asked + 1));
    ASSERT_TRUE(settle([&] { return !form->isAwaitingMaximum(); }));
    EXPECT_GT(maximum->text().toInt(), 0) << maximum->text().toStdString();
    // The repeated question carries the price now in the field, for the maximum of a purchase is
    // asked at a price.
    EXPECT_EQ(fieldOf(lastRequest(kMaximum), "1041"), QStringLiteral("368.000"));
    dismissAll();
    // Pressing the button while the maximum was missing may ask for it, but must not send an order
    // unconfirmed.
    EXPECT_EQ(requestCount(12650), orders);

    // The look-up lost: its refresh 5 s on does what it would have done.
    form->clearBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    loseAnswers(kQuote);
    const int lookUps = requestCount(kQuote);
    asked = requestCount(kMaximum);
    form->tfStockCode()->becomeFirstResponder();
    form->tfStockCode()->insertText(QStringLiteral("00700"));
    ASSERT_TRUE(peerRead(kQuote, lookUps + 1));
    // Switched back once the peer has read the look-up: that answer stays lost while the refresh
    // gets through.
    holdAnswer(kQuote, false);
    drain();
    EXPECT_TRUE(form->tfPrice()->textField()->text().isEmpty());
    // The maximum is asked after a quote has arrived, so with the look-up lost no further question
    // may have gone out.
    EXPECT_EQ(requestCount(kMaximum), asked);
    clock.advance(HKEntrustBuyAndSell::kQuoteRefreshSeconds);
    ASSERT_TRUE(settle([&] { return !form->lbStockName()->text().isEmpty(); }));
    ASSERT_TRUE(peerRead(kMaximum, asked + 1));
    // A refresh leaves a price already in the field alone; here the field is empty, so it has to
    // propose ask 1 as the look-up would have.
    EXPECT_EQ(form->tfPrice()->textField()->text(), form->HKdataDic().value(QStringLiteral("1167")));
    ASSERT_TRUE(settle([&] { return !maximum->text().isEmpty(); }));
    EXPECT_GT(maximum->text().toInt(), 0) << maximum->text().toStdString();
}

// The funds answer lost: the holdings' spinner, which waits for it, ends
// with the time-out notice; the next opening asks again.
TEST_F(HKConnectPeerTest, FundsLostEndTheirWaitAndTheNextOpeningAsksAgain)
{
    constexpr int kFunds = 12666;
    logInHK();
    FakeClock clock;
    const auto stepped = stepFakeClock(clock);
    // Set before the screen opens, since opening it is what asks for the funds.
    holdAnswer(kFunds, true);
    const int asked = requestCount(kFunds);
    auto* funds = openPushed<HKAssetQueryController>(QStringLiteral("资金股份"));
    ASSERT_NE(funds, nullptr);
    ASSERT_TRUE(peerRead(kFunds, asked + 1));
    expectWaitEnds(funds->listRowView(), clock);

    holdAnswer(kFunds, false);
    // Leaves the screen, so that the funds are asked by a new opening and not by the one that lost
    // them.
    navigation->popToViewController(menu(), false);
    drain();
    funds = openPushed<HKAssetQueryController>(QStringLiteral("资金股份"));
    ASSERT_NE(funds, nullptr);
    // Waits for both parts of the screen, the funds and the three holdings, because the list
    // depends on the funds' answer.
    ASSERT_TRUE(settle([&] { return !funds->assetsData().isEmpty() && funds->listRowView()->rows().size() == 3; }));
    EXPECT_TRUE(funds->listRowView()->waitingView()->isHidden());
}

// Places one order first, so that today's lists have a row known by its contract number. The lists
// over a period need just some row, and their requests must end on the date the screen shows.
TEST_F(HKConnectPeerTest, EveryListShowsThePeersRows)
{
    logInHK();
    set(QStringLiteral("fill_rule"), QStringLiteral("all"));
    HKEntrustBuyAndSell* form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(quoteOf(form, QStringLiteral("01810")));
    fill(form, QStringLiteral("14.880"), QStringLiteral("200"));
    order(form);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    backToMenu();

    struct Listed {
        const char* label;
        int type;
        const char* shot;
    };
    // The number is the list type the screen must report, and the last text goes into the
    // picture's name.
    const Listed lists[] = {{"当日委托", 3, "orders"}, {"当日成交", 2, "deals"}};
    for (const Listed& l : lists) {
        SCOPED_TRACE(l.label);
        auto* screen = openPushed<WTHKStocksListController>(QString::fromUtf8(l.label));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->listType(), l.type);
        // Compares just the start of the title, so that the screen may add to the label.
        EXPECT_TRUE(screen->title().startsWith(QString::fromUtf8(l.label)));
        EXPECT_GE(rowOf(screen->listView(), "1042", contract), 0);
        shoot(QStringLiteral("trade_wealth_hk_%1").arg(QLatin1String(l.shot)));
        backToMenu();
    }

    const Listed dated[] = {{"历史委托", 4, "history_orders"}, {"历史成交", 5, "history_deals"}, {"交割单", 6, "delivery"}};
    for (const Listed& l : dated) {
        SCOPED_TRACE(l.label);
        auto* screen = openPushed<WTHKStocksDateController>(QString::fromUtf8(l.label));
        ASSERT_NE(screen, nullptr);
        EXPECT_GT(screen->listView()->rows().size(), 0);
        // The request follows from the type: 4 gives 12662, 5 gives 12664 and 6 gives 12676. A new
        // type in the table needs its own offset here, as any other value falls to 14.
        EXPECT_EQ(fieldOf(lastRequest(12662 + (l.type == 4 ? 0 : l.type == 5 ? 2 : 14)), "1023"),
                  screen->getEndDate());
        shoot(QStringLiteral("trade_wealth_hk_%1").arg(QLatin1String(l.shot)));
        backToMenu();
    }

    auto* eligible = openPushed<WTHKUnderlyStockController>(QStringLiteral("港股通标的"));
    ASSERT_NE(eligible, nullptr);
    EXPECT_EQ(eligible->listView()->rows().size(), 14);
    // The market reads by name: "17" is the HK connect market.
    const WTStockListView* eligibleList = eligible->listView();
    // The column is found by its tag, so the check does not depend on the order of the columns.
    const int marketColumn = int(eligibleList->columnTags().indexOf(QStringLiteral("1021")));
    ASSERT_GE(marketColumn, 0);
    for (int i = 0; i < eligibleList->rows().size(); ++i) {
        // The row's data keeps the code "17" while the cell shows the name, so reading the cell
        // would not give the market's code.
        EXPECT_EQ(WTRow::valueOfTag(*eligibleList->engineRow(i), u"1021"), QStringLiteral("17")) << i;
        EXPECT_EQ(eligibleList->rows().at(i)->item(marketColumn)->m_title, QStringLiteral("港股通")) << i;
    }
    shoot(QStringLiteral("trade_wealth_hk_eligible"));
    // Four digits are refused on the screen itself, before any search.
    type(eligible->searchTextField(), QStringLiteral("0070"));
    eligible->searchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("股票代码位数为5位，请重新输入！")), nullptr);
    dismissAll();
    eligible->searchTextField()->setText(QStringLiteral("00700"));
    eligible->searchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return !eligible->listView()->isAwaitingReply(); }));
    // Read after the reply has come, so that it is the search and not the request that filled the
    // list on opening.
    const QJsonObject search = lastRequest(12778);
    EXPECT_EQ(fieldOf(search, "1036"), QStringLiteral("00700"));
    EXPECT_EQ(fieldOf(search, "1277"), QStringLiteral("1"));
}

// Takes both declarations through the same round: open the form, fetch an entry from its
// information list, complete it, send it, then find it in the results. Codes are read from the
// tapped row and compared with the request, so the test does not depend on the peer's figures.
TEST_F(HKConnectPeerTest, BothDeclarationsFromTheirInformationListsAreRecorded)
{
    logInHK();
    menu()->menuEnter(QStringLiteral("公司行为申报"), QStringLiteral("港股通"));
    HKCompanyDeclarationViewController* company = nullptr;
    // The assignment inside the condition leaves the screen in company once the cast succeeds;
    // until then it is null and the wait goes on.
    ASSERT_TRUE(settle([&] { return (company = dynamic_cast<HKCompanyDeclarationViewController*>(top())); }));
    EXPECT_EQ(company->businessType()->textField()->text(), QStringLiteral("H63- 公司收购"));
    EXPECT_EQ(company->declarationType()->textField()->text(), QStringLiteral("申报"));

    // Bad input sends nothing.
    const int actions = requestCount(12772);
    company->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_NE(alertWith(QStringLiteral("  证券代码须为完整 5 位。")), nullptr);
    dismissAll();

    company->searchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    WTHKCompnayBehaviorInfoController* info = nullptr;
    ASSERT_TRUE(settle([&] {
        info = dynamic_cast<WTHKCompnayBehaviorInfoController*>(top());
        return info && info->listView() && !info->listView()->isAwaitingReply();
    }));
    drain();
    EXPECT_EQ(info->listView()->rows().size(), 14);
    shoot(QStringLiteral("trade_wealth_hk_action_information"));
    info->segmentedControl()->setSelectedSegmentIndex(1);
    // The index is set in code, so the event that a finger would cause is sent by hand.
    info->segmentedControl()->sendActionsForControlEvents(Control::ValueChanged);
    // The old list is not waiting either, so the wait has to look for the new type, 12, as well as
    // for the end of the reply.
    ASSERT_TRUE(settle([&] { return !info->listView()->isAwaitingReply() && info->listType() == 12; }));
    drain();
    EXPECT_GT(requestCount(12818), 0);
    const int row = rowOf(info->listView(), "1036", QStringLiteral("00941"));
    ASSERT_GE(row, 0);
    // Read before the tap, which leaves this list for the form.
    const QString action = cell(info->listView(), row, "6034");
    tapRow(info->listView(), row);
    // The tap must return to the form the search began from, with the chosen entry filled in.
    ASSERT_TRUE(waitForTop(company));
    ASSERT_TRUE(settle([&] { return company->stockName()->text() == QStringLiteral("中国移动"); }));
    EXPECT_EQ(company->tfStockCode()->text(), QStringLiteral("00941"));
    EXPECT_EQ(company->actionCode()->text(), action);
    EXPECT_TRUE(company->businessType()->textField()->text().startsWith(QStringLiteral("H6")));
    type(company->declarationAccount(), QStringLiteral("500"));
    // Scrolls back to the top, so that the picture shows the form from its first row.
    company->tradeView()->setContentOffset(PointF(0, 0));
    shoot(QStringLiteral("trade_wealth_hk_action_form"));
    company->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_NE(company->alertMsg(), nullptr);
    EXPECT_TRUE(company->alertMsg()->message().endsWith(QStringLiteral("   是否确认申报？\n")));
    tap(company->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject declared = lastRequest(12772);
    // The lookup chose the last account of the security's market.
    EXPECT_EQ(fieldOf(declared, "1019"), kHKSecond);
    EXPECT_EQ(fieldOf(declared, "6035"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(declared, "6036"), QStringLiteral("500"));
    EXPECT_EQ(requestCount(12772), actions + 1);
    // A declaration that succeeded empties the form, which is why the next case enters everything
    // again.
    EXPECT_TRUE(company->tfStockCode()->text().isEmpty());
    dismissAll();

    // Over the holding: the peer's text.
    type(company->tfStockCode(), QStringLiteral("00941"));
    ASSERT_TRUE(settle([&] { return !company->stockName()->text().isEmpty(); }));
    type(company->actionCode(), action);
    // 5000 is more than the holding of 00941; the form lets it through and the refusal comes from
    // the peer.
    type(company->declarationAccount(), QStringLiteral("5000"));
    company->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    tap(company->alertMsg(), 1);
    ASSERT_TRUE(waitForAlert(QStringLiteral("持仓数量不足"))) << qPrintable(shownAlerts());
    backToMenu();

    menu()->menuEnter(QStringLiteral("投票申报"), QStringLiteral("港股通"));
    HKVoteDeclarationViewController* vote = nullptr;
    ASSERT_TRUE(settle([&] { return (vote = dynamic_cast<HKVoteDeclarationViewController*>(top())); }));
    pick(vote->accountDownList(), 1);
    vote->searchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    WTHKVoteInfoController* votes = nullptr;
    ASSERT_TRUE(settle([&] {
        votes = dynamic_cast<WTHKVoteInfoController*>(top());
        return votes && votes->listView() && !votes->listView()->isAwaitingReply();
    }));
    // Narrows the list to one security, which leaves two rows.
    type(votes->searchTextField(), QStringLiteral("00700"));
    votes->searchButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return !votes->listView()->isAwaitingReply() && votes->listView()->rows().size() == 2; }));
    drain();
    shoot(QStringLiteral("trade_wealth_hk_vote_information"));
    const QString announcement = cell(votes->listView(), 1, "6020");
    const QString motion = cell(votes->listView(), 1, "6021");
    // Takes the second row, so that a form filled from the first one regardless of the tap would
    // fail.
    tapRow(votes->listView(), 1);
    ASSERT_TRUE(waitForTop(vote));
    ASSERT_TRUE(settle([&] { return vote->stockName()->text() == QStringLiteral("腾讯控股"); }));
    EXPECT_EQ(vote->annouuncementID()->text(), announcement);
    EXPECT_EQ(vote->motionID()->text(), motion);
    // All three amounts are entered, the two unused ones as 0.
    type(vote->agreeAmount(), QStringLiteral("100"));
    type(vote->opposeAmount(), QStringLiteral("0"));
    type(vote->giveUpAmount(), QStringLiteral("0"));
    vote->tradeView()->setContentOffset(PointF(0, 0));
    shoot(QStringLiteral("trade_wealth_hk_vote_form"));
    vote->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    tap(vote->alertMsg(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    const QJsonObject voted = lastRequest(12674);
    EXPECT_EQ(fieldOf(voted, "6020"), announcement);  // both ways under the same tags
    EXPECT_EQ(fieldOf(voted, "6021"), motion);
    EXPECT_EQ(fieldOf(voted, "1019"), kHKSecond);
    backToMenu();

    auto* results = openPushed<WTHKStocksListController>(QStringLiteral("投票申报结果"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(rowOf(results->listView(), "6020", announcement), 0);
    // The results are asked for the first account although the vote was cast with the second.
    EXPECT_EQ(fieldOf(lastRequest(12774), "1019"), kHKAccount);  // the first of market 17
    shoot(QStringLiteral("trade_wealth_hk_vote_results"));
    backToMenu();
    results = openPushed<WTHKStocksListController>(QStringLiteral("公司行为申报结果"));
    ASSERT_NE(results, nullptr);
    // Looks the declaration up by the action code read from the information list, wherever its row
    // stands.
    EXPECT_GE(rowOf(results->listView(), "6034", action), 0);
    shoot(QStringLiteral("trade_wealth_hk_action_results"));
}

} // namespace

namespace {

// What the detail screen's quick-trade sell entry of an HK-connect code asks
// of the trading entry (the detail tests check the asking): the form with
// the code, for one appearance.
TEST_F(HKConnectPeerTest, TheDetailScreensSellEntryOpensTheFormWithTheCode)
{
    logInHK();
    // Enters by the route used from outside the trade menu: the slot and the code are handed over
    // together.
    entry.switchTradeView({tradeslot::kHKConnectOrder, QStringLiteral("00700"), false, 1});
    auto* form = dynamic_cast<HKEntrustBuyAndSell*>(mgr()->screenAt(tradeslot::kHKConnectOrder));
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->title(), QStringLiteral("委托卖出"));
    EXPECT_EQ(form->tfStockCode()->text(), QStringLiteral("00700"));
    ASSERT_TRUE(settle([&] { return form->lbStockName()->text() == QStringLiteral("腾讯控股"); }));
    // The preset serves one appearance.
    backToMenu();
    // Opens the same slot again, so a code left over from the first appearance would show as
    // 00700.
    form = openForm(QStringLiteral("委托买入"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->tfStockCode()->text().isEmpty());
}

} // namespace
