/*
 * Describes order forms as data, so that one test body can run over many of them. A road holds
 * functions that open its form, find its fields and read what it shows, next to the codes,
 * function numbers and refusal text to expect. The fixture logs in and takes a road through its
 * steps: open, paste a code, wait for the answers, then fill and press. Waiting is done by count:
 * the answers m_answers has seen are set against the requests the peer says it has read. A road is
 * filled only after its look-up is answered, since the look-up may propose values of its own.
 */
#pragma once
// The order forms the trading menus reach, as roads over the loopback
// trading peer: how each one opens, its code field, a code the peer knows
// and one it does not, what the rest of an order needs, the peer's
// functions of the code's look-up and of the order, and the form's refusal
// of a code whose look-up found nothing. Where the form shows what an
// answer of the code brought (a name, a maximum, a value), the road names
// a second known code whose answers show otherwise, and what to read.
//
// One table per login (ordinary, credit and option accounts); the fixture
// logs in, opens forms and drives them as the customer does.

#include "platform/ui/Button.h"
#include "ui/service-contract/CustomerVote.h"
#include "ui/service-contract/ServiceContractScreens.h"
#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-repurchase/NSBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBHBBarginTransactionViewController.h"
#include "ui/trade-repurchase/NSBPriceTransactionViewController.h"
#include "ui/trade-repurchase/NewSanBanMenuViewController.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"
#include "ui/trade-stock/ConfirmEntrustController.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/IntentionEntrustBuy.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/StockMenus.h"
#include "ui/trade-stock/Warrant.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/HKDeclarations.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"

#include "../trade-wealth/OptionTestSupport.h"

#include <QtWidgets/QLineEdit>

#include <functional>

namespace orderroads {

using namespace optiontest;

// What a form shows from the answers to one of its requests.
struct Shown {
    // Compared with the request's number, not the answer's; answersTo allows for the difference.
    int function;  // the request
    std::function<QString(ViewController*)> text;
    // The kind of request the form sends (its 1026), where one function
    // serves several kinds whose answers differ; empty: any.
    QString kind = QString();
};

// The tables build roads by position, so the order of the members is part of their use. Those from
// the second code on have defaults, and a road may stop at its refusal. A road that needs a later
// member but not one before it must fill the gap, as bank_wealth_subscription does with a null
// price.
struct OrderRoad {
    const char* name;
    // Gives null when the form does not come up, so test for that before using the other
    // functions. It works through the fixture that built the table, so a road is good only as long
    // as that fixture lives.
    std::function<ViewController*()> open;
    // The field a code is pasted into. Like the road's other accessors it casts the controller to
    // the road's own form, so pass it only what this road's open returned.
    std::function<TextField*(ViewController*)> code;
    QString known;
    QString unknown;
    // Fills the rest of an order (all but the code).
    std::function<void(ViewController*)> fill;
    // The request that a code in the field sets off. pasteAnswered counts its answers.
    int lookUp;
    // A list, as one form can send its order under more than one function: new_share has 12508 and
    // 12512. ordersOf adds them up.
    QList<int> orders;
    // Most roads share the quote or the fund refusal. Some forms instead complain of the field the
    // look-up left empty: fund_dividend and fund_plan of the missing fund name,
    // bank_wealth_subscription of the missing available money.
    QString refusal;
    // A second known code, and what the answers of each code show.
    QString other = QString();
    // What to read for each request. The text for the known code and for the other one differs, so
    // a form still showing the first code's answer can be told from one that took in the second's.
    QList<Shown> shown = {};
    // The price field the look-up proposes a price in; null for none.
    std::function<PriceTextField*(ViewController*)> price = nullptr;
    // Whether the form has, after the look-up, what an order of the code
    // needs; null when the look-up's answer is all.
    std::function<bool(ViewController*)> ready = nullptr;
};

// The two leading spaces are part of the text, so a comparison with the alert's words must keep
// them.
inline const QString kQuoteRefusal = QStringLiteral("  证券代码尚无行情，请稍后再试。");
inline const QString kFundRefusal = QStringLiteral("  未查询到该基金，请检查基金代码。");
// A fund form's answer while the look-up of its code is still out.
inline const QString kLookUpOut = QStringLiteral("  正在查询，请稍后再试。");

// Gives null when the controller is null or of another type. The accessors below use the result at
// once, so they must be handed the form they are written for; FundTransfer's open tests it first.
template <class Form>
Form* as(ViewController* form)
{
    return dynamic_cast<Form*>(form);
}

// Replaces the whole text in one go, for the fields that only complete an order. The code goes
// through OrderRoadTest::paste instead, which enters it as input.
inline void setText(TextField* field, const QString& text)
{
    field->setText(text);
}

// The pieces of the forms with a quote and a five-level panel.
inline QString name(ViewController* f)
{
    return as<QuoteOrderForm>(f)->lbStockName()->text();
}
// The largest amount the form offers for the code, as shown text. Which request brings it differs
// by road, so the tables pair this reader with the function number.
inline QString maximum(ViewController* f)
{
    return as<QuoteOrderForm>(f)->tfAvailbaleAmount()->text();
}
inline TextField* quoteCode(ViewController* f)
{
    return as<QuoteOrderForm>(f)->tfStockCode();
}
inline PriceTextField* quotePrice(ViewController* f)
{
    return as<QuoteOrderForm>(f)->tfPrice();
}
// Runs after the look-up, so the 10.00 replaces a price the look-up may have proposed. The code is
// left alone: it is what a test varies.
inline void quoteFill(ViewController* f)
{
    as<QuoteOrderForm>(f)->tfPrice()->textField()->setText(QStringLiteral("10.00"));
    as<QuoteOrderForm>(f)->tfNumber()->textField()->setText(QStringLiteral("100"));
}

// The peer fixture extended by the order forms. Methods that open a screen give null when it does
// not come up, and those that wait return after a time limit, so their results have to be checked.
class OrderRoadTest : public OptionPeerTest {
protected:
    void SetUp() override
    {
        // The base comes first: it provides the trade connection the observer is attached to
        // below.
        OptionPeerTest::SetUp();
        registerTradeFundScreens();
        registerTradeRepurchaseScreens();
        registerServiceContractScreens();
        // Attached before logInWithHK logs in, so the count does not start late. allAnswered sets
        // this count against the peer's own count of requests, and an answer missed here would
        // keep the two apart.
        trade->observer.attachObserver(&m_answers);
    }

    // The ordinary account's login, with an HK-connect shareholder account
    // for the HK forms.
    void logInWithHK()
    {
        QJsonArray shareholders;
        // A list of rows, each an array of two strings, hence the array within the array. There is
        // one row here.
        shareholders.append(QJsonArray{QStringLiteral("17"), QStringLiteral("H10001000")});
        // The peer is told of the account before logIn, so that the login already finds it.
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("hk")},
                            {QStringLiteral("account"), QStringLiteral("10001000")},
                            {QStringLiteral("shareholders"), shareholders}});
        logIn();
    }
    // A form over the trading menu.
    ViewController* openSlot(int slot, const QVariant& type = QVariant())
    {
        // Goes back to the trading menu first. Without it, each road would open over the form the
        // road before it had left.
        navigation->popToViewController(mgr()->screenAt(0), false);
        drain();
        // The type picks the variant where one slot serves several: EntrustBuy takes 0 for
        // stock_buy and 1 for stock_sell.
        mgr()->switchCurView(slot, type);
        // Fetched only after the switch, and returned only once it is on top; a screen that merely
        // exists at the slot is not enough.
        ViewController* form = mgr()->screenAt(slot);
        return waitForTop(form) ? form : nullptr;
    }
    // A row of a label menu opened at its slot; the screen on top after it.
    template <class Menu>
    ViewController* openMenuRow(int menuSlot, const QString& label)
    {
        ViewController* menu = openSlot(menuSlot);
        if (!menu)
            return nullptr;
        // The template argument must be the class of the screen at menuSlot, as the cast result is
        // used at once.
        dynamic_cast<Menu*>(menu)->menuEnter(label);
        // Being on top is not enough: the view must be loaded too, because the accessors read its
        // fields straight away. On a time-out the result is null, not the menu.
        return settle([&] { return top() != menu && top()->isViewLoaded(); }) ? top() : nullptr;
    }
    // A row of the trading menu's sections; the screen on top after it.
    ViewController* openTradeRow(const QString& label, const QString& section)
    {
        ViewController* shown = openTradeMenuRow(label, section);
        // A row that leads to anything but a TradeTableForm gives null, as does one whose form
        // never reports isviewupdate. The controller goes back as shown, since the roads cast it
        // to their own type.
        auto* form = dynamic_cast<tradekit::TradeTableForm*>(shown);
        return form && settle([&] { return form->isviewupdate(); }) ? shown : nullptr;
    }
    // A row of the margin menu; the screen on top after it.
    ViewController* openMarginRow(const QString& label)
    {
        // Goes back to the margin menu and not to the root, because the rows are entered on that
        // menu.
        navigation->popToViewController(menu(), false);
        drain();
        menu()->marginMenuEnter(label);
        return settle([&] { return top() != menu() && top()->isViewLoaded(); }) ? top() : nullptr;
    }
    // Adds what is counted under the function's number and under the next one, so an answer filed
    // under either is found: for 11102 that is 11102 and 11103.
    int answersTo(int function) { return m_answers.count.value(function) + m_answers.count.value(function + 1); }
    // Waits until every request sent has been answered, and the answers
    // taken in, but for those the peer keeps back; false when that does not
    // come. The peer's count is the one it has once it read a heartbeat
    // sent after the requests: read at once, it missed a request still on
    // its way (the funds the listed forms ask for when the look-up's
    // refusal comes), whose wait then timed out on the clock the test moved
    // on next.
    bool allAnswered(int keptBack = 0)
    {
        // Bounds the rounds, not each wait: no new round starts after it, though one under way may
        // run on to the limits of its own waits.
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            // Noted before the heartbeat goes out, so the check at the end of the round can tell
            // whether answers came in during it.
            const int taken = answersTaken();
            // The peer's heartbeat count so far. The round waits for one more than this, which
            // must be a heartbeat the peer had not read yet.
            const int heartbeats = control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("counts")}})
                                       .value(QStringLiteral("heartbeats"))
                                       .toInt();
            if (!trade->requestheart())
                return false;
            // The heartbeat follows the requests down the same connection, so once it is counted
            // the peer has read what was sent before it, and its count of requests can be relied
            // on.
            const QJsonObject seen = awaitCounts(QJsonObject{{QStringLiteral("heartbeats"), heartbeats + 1}});
            if (seen.isEmpty())
                return false;
            const int read = seen.value(QStringLiteral("requests")).toInt();
            // Answers the peer keeps back never arrive, so they are added to this side. With 8
            // requests read and 1 kept back, 7 answers are enough.
            if (!settle([&] { return answersTaken() + keptBack >= read; }))
                return false;
            // An answer taken meanwhile may have sent a request after the heartbeat.
            if (answersTaken() == taken && read == taken + keptBack)
                return true;
        }
        return false;
    }
    // Until the form shows what `shows` looks for and every request is
    // answered (allAnswered), and it still shows it then.
    bool allAnsweredShowing(const std::function<bool()>& shows, int keptBack = 0)
    {
        // The text is looked at twice because an answer that allAnswered waits for may still
        // overwrite it. The first look also keeps the count from being taken before the form has
        // got that far.
        return settle(shows) && allAnswered(keptBack) && settle(shows);
    }
    int answersTaken() const
    {
        int taken = 0;
        // as_const keeps the loop from detaching the shared Qt container, which would copy it on
        // each call.
        for (const int count : std::as_const(m_answers.count))
            taken += count;
        return taken;
    }
    // A code pasted over the field's whole text, as the customer does it.
    static void paste(TextField* field, const QString& code)
    {
        // The field has to be edited before the selection and the input mean anything to it. With
        // the whole text selected the code replaces it; otherwise it would be added at the cursor.
        field->becomeFirstResponder();
        field->lineEdit()->selectAll();
        // insertText and not setText, so the code passes the field's input rule and the form hears
        // of it as it does of a customer's paste.
        field->insertText(code);
        drain();
    }
    // The customer takes the last character back, then pastes the code.
    static void retype(TextField* field, const QString& code)
    {
        field->becomeFirstResponder();
        // Puts the cursor at the end without a selection, so that BackSpace takes one character
        // and not a selected run.
        field->lineEdit()->end(false);
        // Pasting 600000 over 600000 leaves the text as it was. With the 0 taken back first the
        // field reads 60000, and the paste is a change again. The drain after it lets the form
        // deal with the shorter code before the whole one arrives.
        field->deleteBackward();
        drain();
        paste(field, code);
    }
    // Pastes a code and waits for the answers to the requests the paste
    // sent, its look-up's among them. Any answer of the look-up's function
    // will not do: one to a request sent before (the form's own look-up as
    // it opened, answered late) is not the pasted code's.
    void pasteAnswered(const OrderRoad& road, ViewController* form, const QString& code)
    {
        // Both marks are taken before the paste. Serials after this one, up to the one read after
        // the paste, belong to the requests the paste set off.
        const quint64 before = trade->lastQueuedSerial();
        const int answered = answersTo(road.lookUp);
        paste(road.code(form), code);
        const quint64 sent = trade->lastQueuedSerial();
        // The request must be queued by the time paste returns from its drain. If none was, the
        // wait below could not tell this code's answer from another's, so the check ends here.
        ASSERT_GT(sent, before) << road.name << " asked nothing for " << code.toStdString();
        // Needs both: one more answer of the look-up's function, and no answer still due to the
        // requests of this paste. With serials 12 before and 14 after, requests 13 and 14 must
        // both be settled. A late answer to request 11 can raise the count but does not settle
        // those two.
        ASSERT_TRUE(settle([&] { return answersTo(road.lookUp) > answered && !awaitsAnyOf(before, sent); }));
        drain();
    }
    // Whether an answer to a request queued after `after`, up to `last`, can
    // still come.
    static bool awaitsAnyOf(quint64 after, quint64 last)
    {
        const TradeCatalogue* catalogue = TradeCatalogue::Instance();
        // Starts one past the mark, as the request with that serial was queued before the paste.
        // With both marks equal the loop does not run and the result is false.
        for (quint64 ticket = after + 1; ticket <= last; ++ticket) {
            if (catalogue->awaitsAnswer(ticket))
                return true;
        }
        return false;
    }
    // The order forms come from two bases that each have an iconAction of their own, so both are
    // tried. Any other controller is reported as a failure, and the test goes on. The drain lets
    // the alert come up before the caller looks for it.
    static void press(ViewController* form)
    {
        if (auto* plain = dynamic_cast<tradekit::TradeForm*>(form))
            plain->iconAction();
        else if (auto* table = dynamic_cast<tradekit::TradeTableForm*>(form))
            table->iconAction();
        else
            ADD_FAILURE() << "not an order form";
        drain();
    }
    // The form, its look-up of the known code in, takes an order of it to
    // the confirmation naming the code; the confirmation is cancelled.
    void expectConfirmation(const OrderRoad& road, ViewController* form)
    {
        // Set by one road in these tables, bank_wealth_subscription, whose form also needs the
        // available money. Pressing before that is shown would bring a refusal and not the
        // confirmation.
        if (road.ready) {
            ASSERT_TRUE(settle([&] { return road.ready(form); }));
        }
        // Clears alerts left by earlier steps, so that the one counted after the press can only
        // come from this order.
        dismissAll();
        road.fill(form);
        press(form);
        const QList<AlertView*> confirmation = AlertView::visibleAlerts();
        // Exactly one alert: none means the press did nothing, and the next line needs the first
        // to exist. A refusal would also be a single alert, which is why the message must name the
        // code too.
        ASSERT_EQ(confirmation.size(), 1);
        EXPECT_TRUE(confirmation.first()->message().contains(road.known))
            << confirmation.first()->message().toStdString();
        // Button 0 cancels, so the form is taken as far as the confirmation and no order goes out.
        tap(confirmation.first(), 0);
        drain();
        dismissAll();
    }
    // Adds up the requests counted for each of the road's order functions. To see whether a press
    // sent an order, compare the sum before and after it.
    int ordersOf(const OrderRoad& road)
    {
        int sent = 0;
        for (const int function : road.orders)
            sent += requestCount(function);
        return sent;
    }

    // ----- the tables

    QList<OrderRoad> ordinaryRoads();
    QList<OrderRoad> creditRoads();
    QList<OrderRoad> optionRoads();
};

// ----- the ordinary account's forms

inline QList<OrderRoad> OrderRoadTest::ordinaryRoads()
{
    // These small readers serve the five listed and money fund roads, whose forms are all read as
    // CodeValueFundForm. They capture nothing, so the roads can keep copies of them.
    const auto codeValue = [](ViewController* f) { return as<CodeValueFundForm>(f)->codeField(); };
    const auto codeValueName = [](ViewController* f) { return as<CodeValueFundForm>(f)->nameField()->text(); };
    const auto amount = [](ViewController* f) { setText(as<CodeValueFundForm>(f)->amountField(), QStringLiteral("1000")); };
    // The HK order form is read through its own class and not as a QuoteOrderForm, so it has its
    // own counterparts of quoteFill, quoteCode, name, maximum and quotePrice.
    const auto hkFill = [](ViewController* f) {
        auto* form = as<HKEntrustBuyAndSell>(f);
        form->tfPrice()->textField()->setText(QStringLiteral("1.000"));
        form->tfNumber()->textField()->setText(QStringLiteral("500"));
    };
    const auto hkCode = [](ViewController* f) { return as<HKEntrustBuyAndSell>(f)->tfStockCode(); };
    const auto hkName = [](ViewController* f) { return as<HKEntrustBuyAndSell>(f)->lbStockName()->text(); };
    const auto hkMaximum = [](ViewController* f) { return as<HKEntrustBuyAndSell>(f)->tfAvailbaleAmount()->text(); };
    const auto hkPrice = [](ViewController* f) { return as<HKEntrustBuyAndSell>(f)->tfPrice(); };
    // Shared by hk_vote and hk_company_action, whose forms have the code field and the name from
    // HKDeclarationForm.
    const auto declarationCode = [](ViewController* f) { return as<HKDeclarationForm>(f)->tfStockCode(); };
    const auto declarationName = [](ViewController* f) { return as<HKDeclarationForm>(f)->stockName()->text(); };
    // Buying and selling are one form opened with direction 0 or 1; only the request for the
    // maximum differs, 11110 or 11146. The inner function copies direction, because the road is
    // used long after this helper has returned.
    const auto stockRoad = [&](const char* road, int direction, int maximumFunction) {
        return OrderRoad{road, [this, direction] { return openSlot(EntrustBuy::kSlot, direction); }, quoteCode,
                         QStringLiteral("600000"), QStringLiteral("999999"), quoteFill, 11102, {11116}, kQuoteRefusal,
                         QStringLiteral("600036"), {{11102, name}, {maximumFunction, maximum}}, quotePrice};
    };
    // The row is captured as a pointer, which holds because the callers pass string literals. The
    // six rows share the order function 12072, so what tells the roads apart is the row that opens
    // them and the request for the maximum.
    const auto transferRoad = [&](const char* road, const char16_t* row, QList<Shown> shown) {
        return OrderRoad{road,
                         [this, row] { return openMenuRow<StockTransfer>(StockTransfer::kSlot, QString::fromUtf16(row)); },
                         quoteCode, QStringLiteral("600000"), QStringLiteral("999999"), quoteFill, 11102, {12072},
                         kQuoteRefusal, QStringLiteral("600036"), std::move(shown), quotePrice};
    };
    // The fields beyond price and quantity come in through more, which is null for the limit and
    // fixed orders.
    const auto neeqRoad = [&](const char* road, const char16_t* row, std::function<void(ViewController*)> more,
                              QList<Shown> shown) {
        return OrderRoad{road,
                         [this, row] {
                             return openMenuRow<NewSanBanMenuViewController>(tradeslot::kNeeqMenu,
                                                                             QString::fromUtf16(row));
                         },
                         quoteCode, QStringLiteral("430017"), QStringLiteral("999999"),
                         [more](ViewController* f) {
                             quoteFill(f);
                             // An empty std::function throws when it is called, so the roads
                             // without further fields need this test.
                             if (more)
                                 more(f);
                         },
                         11102, {12526}, kQuoteRefusal, QStringLiteral("830799"), std::move(shown), quotePrice};
    };
    // A deal confirmation needs a number besides price and quantity. neeqRoad runs this after
    // quoteFill, so it sets only that field.
    const auto confirmation = [](ViewController* f) {
        setText(as<NSBBarginTransactionViewController>(f)->appointNumberTextField(), QStringLiteral("300001"));
    };
    // The mutual orders need a seat, a holder and an agreement number as well. Their roads name
    // only the stock's name as shown, with no request for a maximum.
    const auto mutual = [](ViewController* f) {
        auto* form = as<NSBHBBarginTransactionViewController>(f);
        setText(form->seatField(), QStringLiteral("002188"));
        setText(form->holderField(), QStringLiteral("0899001234"));
        setText(form->agreementField(), QStringLiteral("880001"));
    };
    // Subscription and purchase are both read as FundEntrustForm and share the look-up 11916 and
    // the order function 11900; the slot and the pair of codes are what differ.
    const auto openEnd = [&](const char* road, int slot, const char* known, const char* other) {
        return OrderRoad{road, [this, slot] { return openSlot(slot); },
                         [](ViewController* f) { return as<FundEntrustForm>(f)->codeField(); },
                         QString::fromLatin1(known), QStringLiteral("999999"),
                         [](ViewController* f) { setText(as<FundEntrustForm>(f)->amountField(), QStringLiteral("1000")); },
                         11916, {11900}, kFundRefusal, QString::fromLatin1(other),
                         {{11916, [](ViewController* f) { return as<FundEntrustForm>(f)->nameField()->text(); }}}};
    };
    // listed_subscription and fund_split stop at their refusal: they have no second code and
    // nothing to read, so a test that changes from one code to another has to pass them over.
    return {
        stockRoad("stock_buy", 0, 11110),
        stockRoad("stock_sell", 1, 11146),
        transferRoad("intention_buy", u"意向买入", {{11102, name}, {11110, maximum}}),
        transferRoad("intention_sell", u"意向卖出", {{11102, name}, {11146, maximum}}),
        transferRoad("fixed_buy", u"定价买入", {{11102, name}, {11110, maximum}}),
        transferRoad("fixed_sell", u"定价卖出", {{11102, name}, {11146, maximum}}),
        transferRoad("deal_confirm_buy", u"成交确认买入", {{11102, name}, {11110, maximum}}),
        transferRoad("deal_confirm_sell", u"成交确认卖出", {{11102, name}, {11146, maximum}}),
        {"warrant", [this] { return openSlot(Warrant::kSlot, 0); }, [](ViewController* f) { return as<Warrant>(f)->tx1(); },
         QStringLiteral("580990"), QStringLiteral("999999"),
         [](ViewController* f) {
             setText(as<Warrant>(f)->tx2(), QStringLiteral("1.00"));
             setText(as<Warrant>(f)->tx3(), QStringLiteral("100"));
         },
         11102, {12020}, kQuoteRefusal, QStringLiteral("031005"),
         {{11102, [](ViewController* f) { return as<Warrant>(f)->tx4()->text(); }},
          {11110, [](ViewController* f) { return as<Warrant>(f)->tx5()->text(); }}}},
        {"new_share", [this] { return openSlot(PurchaseNewStock::kSlot, 102); },
         [](ViewController* f) { return as<PurchaseNewStock>(f)->tx1(); }, QStringLiteral("732118"),
         QStringLiteral("732999"),
         [](ViewController* f) {
             // This is also the box the road names as its price field, so the 10.00 replaces a
             // price the look-up proposed.
             setText(as<PurchaseNewStock>(f)->tx2()->textField(), QStringLiteral("10.00"));
             setText(as<PurchaseNewStock>(f)->tx3()->textField(), QStringLiteral("1000"));
         },
         11102, {12508, 12512}, kQuoteRefusal, QStringLiteral("001389"),
         {{11102, [](ViewController* f) { return as<PurchaseNewStock>(f)->lbStockName()->text(); }},
          {12124, [](ViewController* f) { return as<PurchaseNewStock>(f)->tx4()->text(); }}},
         [](ViewController* f) { return as<PurchaseNewStock>(f)->tx2(); }},
        neeqRoad("neeq_limit_buy", u"限价买入", nullptr, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_limit_sell", u"限价卖出", nullptr, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_fixed_buy", u"定价买入", nullptr, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_fixed_sell", u"定价卖出", nullptr, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_confirm_buy", u"成交确认买入", confirmation, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_confirm_sell", u"成交确认卖出", confirmation, {{11102, name}, {12124, maximum}}),
        neeqRoad("neeq_mutual_buy", u"互报成交确认买入", mutual, {{11102, name}}),
        neeqRoad("neeq_mutual_sell", u"互报成交确认卖出", mutual, {{11102, name}}),
        {"listed_subscription", [this] { return openSlot(IFundEntrustRG::kSlot); }, codeValue, QStringLiteral("501001"),
         QStringLiteral("999999"), amount, 11102, {12018}, kFundRefusal},
        {"listed_purchase", [this] { return openSlot(IFundEntrustSG::kSlot); }, codeValue, QStringLiteral("510050"),
         QStringLiteral("999999"), amount, 11102, {12018}, kFundRefusal, QStringLiteral("159915"),
         {{11102, codeValueName}}},
        {"listed_redemption", [this] { return openSlot(IFundAtone::kSlot); }, codeValue, QStringLiteral("161725"),
         QStringLiteral("999999"), amount, 11102, {12018}, kFundRefusal, QStringLiteral("510050"),
         {{11102, codeValueName}, {11146, [](ViewController* f) { return as<CodeValueFundForm>(f)->valueField()->text(); }}}},
        {"money_purchase", [this] { return openSlot(IHBFundEntrustRG::kSlot, 0); }, codeValue,
         QStringLiteral("511990"), QStringLiteral("511999"), amount, 11102, {12342}, kFundRefusal,
         QStringLiteral("159001"), {{11102, codeValueName}}},
        {"money_redemption", [this] { return openSlot(IHBFundEntrustSH::kSlot); }, codeValue, QStringLiteral("511990"),
         QStringLiteral("511999"), amount, 11102, {12342}, kFundRefusal, QStringLiteral("159001"),
         {{11102, codeValueName}, {11146, [](ViewController* f) { return as<CodeValueFundForm>(f)->valueField()->text(); }}}},
        {"etf_redemption", [this] { return openSlot(EtfFundAtone::kSlot, 2); },
         [](ViewController* f) { return as<EtfFundAtone>(f)->codeField(); }, QStringLiteral("510050"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<EtfFundAtone>(f)->unitsField(), QStringLiteral("10000")); }, 11102,
         {12424}, kFundRefusal, QStringLiteral("159915"),
         {{11102, [](ViewController* f) { return as<EtfFundAtone>(f)->nameLabel()->text(); }}}},
        {"fund_split", [this] { return openSlot(FundMergedSplits::kSlot, 70); },
         [](ViewController* f) { return as<FundMergedSplits>(f)->codeField(); }, QStringLiteral("502048"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundMergedSplits>(f)->unitsField(), QStringLiteral("4000")); }, 11102,
         {11116}, kFundRefusal},
        openEnd("fund_subscription", FundEntrustRG::kSlot, "110015", "110057"),
        openEnd("fund_purchase", FundEntrustSG::kSlot, "110001", "110029"),
        {"fund_redemption", [this] { return openSlot(FundAtone::kSlot); },
         [](ViewController* f) { return as<FundAtone>(f)->codeField(); }, QStringLiteral("110001"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundAtone>(f)->sharesField(), QStringLiteral("100")); }, 11916, {11900},
         kFundRefusal, QStringLiteral("110008"),
         {{11916, [](ViewController* f) { return as<FundAtone>(f)->nameField()->text(); }},
          {11906, [](ViewController* f) { return as<FundAtone>(f)->redeemableField()->text(); }}}},
        {"fund_conversion",
         [this]() -> ViewController* {
             // The cast passes a null from openSlot through, so the one test below covers a form
             // that did not open as well as one of another type.
             auto* form = as<FundTransfer>(openSlot(FundTransfer::kSlot));
             if (!form)
                 return nullptr;
             // The out code, found: the in code is the one tried.
             const int answered = answersTo(11916);
             // Both codes of a conversion are looked up through 11916. The out code's answer is
             // waited for here, name and all, so that it is in before a test starts counting
             // answers for the in code.
             paste(form->outCodeField(), QStringLiteral("110001"));
             return settle([&] { return answersTo(11916) > answered && !form->outNameField()->text().isEmpty(); })
                        ? form
                        : nullptr;
         },
         [](ViewController* f) { return as<FundTransfer>(f)->inCodeField(); }, QStringLiteral("110050"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<FundTransfer>(f)->sharesField(), QStringLiteral("100")); }, 11916,
         {11904}, kFundRefusal, QStringLiteral("110008"),
         {{11916, [](ViewController* f) { return as<FundTransfer>(f)->inNameField()->text(); }}}},
        {"fund_dividend", [this] { return openSlot(FundDividend::kSlot); },
         [](ViewController* f) { return as<FundDividend>(f)->codeField(); }, QStringLiteral("110001"),
         QStringLiteral("999999"), [](ViewController*) {}, 11916, {11914}, QStringLiteral("  基金名称没有填写！"),
         QStringLiteral("110008"),
         {{11916, [](ViewController* f) { return as<FundDividend>(f)->nameField()->text(); }}}},
        {"fund_plan", [this] { return openSlot(AIPOpen::kSlot); },
         [](ViewController* f) { return as<AIPOpen>(f)->fundCode(); }, QStringLiteral("110001"),
         QStringLiteral("999999"),
         [](ViewController* f) {
             // The look-up does not supply these two, so the fill has to. The fund name comes with
             // the code, and its absence is what the road's refusal is about.
             setText(as<AIPOpen>(f)->aipAmount(), QStringLiteral("1000"));
             setText(as<AIPOpen>(f)->cycleDay(), QStringLiteral("8"));
         },
         11916, {12082}, QStringLiteral("  基金名称必须填写。"), QStringLiteral("110008"),
         {{11916, [](ViewController* f) { return as<AIPOpen>(f)->fundName()->text(); }}}},
        {"hk_buy", [this] { return openSlot(tradeslot::kHKConnectOrder, 0); }, hkCode, QStringLiteral("00700"),
         QStringLiteral("99999"), hkFill, 12670, {12650}, kQuoteRefusal, QStringLiteral("00941"),
         {{12670, hkName}, {12124, hkMaximum}}, hkPrice},
        {"hk_sell", [this] { return openSlot(tradeslot::kHKConnectOrder, 1); }, hkCode, QStringLiteral("00941"),
         QStringLiteral("99999"), hkFill, 12670, {12650}, kQuoteRefusal, QStringLiteral("00700"),
         {{12670, hkName}, {12124, hkMaximum}}, hkPrice},
        {"hk_vote", [this] { return openTradeRow(QStringLiteral("投票申报"), QStringLiteral("港股通")); },
         declarationCode, QStringLiteral("00700"), QStringLiteral("99999"),
         [](ViewController* f) {
             auto* form = as<HKVoteDeclarationViewController>(f);
             // The two numbers and the three amounts all take the same 1, since the road needs the
             // fields filled and not a particular vote.
             for (TextField* field : {form->annouuncementID(), form->motionID(), form->agreeAmount(),
                                      form->opposeAmount(), form->giveUpAmount()})
                 setText(field, QStringLiteral("1"));
         },
         12670, {12674}, kQuoteRefusal, QStringLiteral("00941"), {{12670, declarationName}}},
        {"bank_wealth_subscription",
         [this]() -> ViewController* {
             // Does by hand what openSlot does at its start, because this form is reached by a row
             // of the trading menu and not by its slot.
             navigation->popToViewController(mgr()->screenAt(0), false);
             drain();
             screen<TradeMenu>(tradeslot::kTradeMenu)->TradeMenuEnter(QStringLiteral("银行理财认购"), QString());
             DJRProductSubscribeViewController* form = nullptr;
             settle([&] {
                 // Looked up anew at each check, since the screen on top changes while the row
                 // opens. What is returned is therefore null unless this form was on top at the
                 // last check.
                 form = dynamic_cast<DJRProductSubscribeViewController*>(top());
                 // The form asks for its list as it opens. Waiting for that reply keeps it apart
                 // from the answers to the code pasted next.
                 return form && form->listView() && !form->listView()->isAwaitingReply();
             });
             return form;
         },
         [](ViewController* f) { return as<DJRProductSubscribeViewController>(f)->productCode(); },
         QStringLiteral("600101"), QStringLiteral("699999"),
         [](ViewController* f) { setText(as<DJRProductSubscribeViewController>(f)->amountMoney(), QStringLiteral("60000")); },
         12604, {12606}, QStringLiteral("  可用资金不能为空。"), QStringLiteral("600102"),
         {{12604, [](ViewController* f) { return as<DJRProductSubscribeViewController>(f)->productName()->text(); }}},
         nullptr,
         [](ViewController* f) { return !as<DJRProductSubscribeViewController>(f)->availableMoney()->text().isEmpty(); }},
        {"hk_company_action", [this] { return openTradeRow(QStringLiteral("公司行为申报"), QStringLiteral("港股通")); },
         declarationCode, QStringLiteral("00700"), QStringLiteral("99999"),
         [](ViewController* f) {
             // An action code and an amount complete this order; the stock code and its name come
             // from the look-up, as they do for the vote.
             auto* form = as<HKCompanyDeclarationViewController>(f);
             setText(form->actionCode(), QStringLiteral("123456"));
             setText(form->declarationAccount(), QStringLiteral("100"));
         },
         12670, {12772}, kQuoteRefusal, QStringLiteral("00941"), {{12670, declarationName}}},
    };
}

// ----- the credit account's forms

inline QList<OrderRoad> OrderRoadTest::creditRoads()
{
    // kind: the business of the form's 12124 (empty for another maximum).
    const auto orderRoad = [&](const char* road, const char16_t* row, QList<int> orders, int maximumFunction,
                               const char* kind = "") {
        // The six roads made here differ in the margin menu's row, the order function and the
        // request for the maximum. The row is a literal, so the pointer captured for it stays
        // good.
        return OrderRoad{road, [this, row] { return openMarginRow(QString::fromUtf16(row)); }, quoteCode,
                         QStringLiteral("600000"), QStringLiteral("999999"), quoteFill, 11102, std::move(orders),
                         kQuoteRefusal, QStringLiteral("600036"),
                         {{11102, name}, {maximumFunction, maximum, QString::fromLatin1(kind)}}, quotePrice};
    };
    // Kept as one cast for the readers of both transfer directions, which copy it into their own
    // captures so that the roads do not depend on this variable.
    const auto entrust = [](ViewController* f) { return as<CollateralEntrustController>(f); };
    // Transfers in and out use the same form and the same order function 12150; the row alone
    // decides the direction.
    const auto entrustRoad = [&](const char* road, const char16_t* row) {
        return OrderRoad{road, [this, row] { return openMarginRow(QString::fromUtf16(row)); },
                         [entrust](ViewController* f) { return entrust(f)->tx3(); }, QStringLiteral("600000"),
                         QStringLiteral("999999"),
                         [entrust](ViewController* f) { setText(entrust(f)->tx5(), QStringLiteral("100")); }, 11102,
                         {12150}, kQuoteRefusal, QStringLiteral("600036"),
                         {{11102, [entrust](ViewController* f) { return entrust(f)->lbStockName()->text(); }}}};
    };
    // Four of the orders go out as 12026 and ask for their maximum through 12124, so the function
    // number alone cannot say whose answer came. The kind does: 1 for financing_buy, 2 for
    // short_sell, 3 for sell_to_repay and 4 for buy_to_return.
    return {
        orderRoad("collateral_buy", u"普通买入", {12134}, 11110),
        orderRoad("collateral_sell", u"普通卖出", {12134}, 12130),
        orderRoad("financing_buy", u"融资买入", {12026}, 12124, "1"),
        orderRoad("sell_to_repay", u"卖券还款", {12026}, 12124, "3"),
        orderRoad("short_sell", u"融券卖出", {12026}, 12124, "2"),
        orderRoad("buy_to_return", u"买券还券", {12026}, 12124, "4"),
        {"securities_return", [this] { return openMarginRow(QStringLiteral("现券还券")); },
         [](ViewController* f) { return as<Coupons>(f)->tx1(); }, QStringLiteral("600000"), QStringLiteral("999999"),
         [](ViewController* f) { setText(as<Coupons>(f)->tx3(), QStringLiteral("100")); }, 11102, {12026},
         kQuoteRefusal, QStringLiteral("600036"),
         {{11102, [](ViewController* f) { return as<Coupons>(f)->tsname()->text(); }}}},
        {"collateral_transfer",
         [this]() -> ViewController* {
             // The row may bring up a login of its own before the form. Where it does, the
             // password goes in and the button is pressed; where it does not, the form is already
             // on its way.
             ViewController* shown = openMarginRow(QStringLiteral("担保品划转"));
             auto* login = screen<CollateralTransferLogin>(tradeslot::kCollateralLogin);
             if (shown == login) {
                 login->txPassword()->setText(kTradePassword);
                 login->btn1()->sendActionsForControlEvents(Control::TouchUpInside);
             }
             // Fetched by its slot after the login step, because shown may still be the login
             // screen. Unless the form reaches the top the road gives null.
             ViewController* form = mgr()->screenAt(tradeslot::kCollateralTransfer);
             return waitForTop(form) ? form : nullptr;
         },
         [](ViewController* f) { return as<NewCollateralTransfer>(f)->codeField(); }, QStringLiteral("600000"),
         QStringLiteral("999999"),
         [](ViewController* f) { setText(as<NewCollateralTransfer>(f)->amountField(), QStringLiteral("100")); }, 11102,
         {12150}, kQuoteRefusal, QStringLiteral("600036"),
         {{11102, [](ViewController* f) { return as<NewCollateralTransfer>(f)->nameLabel()->text(); }},
          {12130, [](ViewController* f) { return as<NewCollateralTransfer>(f)->availableLabel()->text(); }}}},
        entrustRoad("collateral_in", u"担保品转入"),
        entrustRoad("collateral_out", u"担保品转出"),
        {"online_vote", [this] { return openMarginRow(QStringLiteral("网上投票")); },
         [](ViewController* f) { return as<CustomerVote>(f)->tx1(); }, QStringLiteral("738000"),
         QStringLiteral("999999"),
         [](ViewController* f) {
             // Both fields are needed besides the code. They are plain text fields here, without
             // the inner textField that the order forms' boxes have.
             setText(as<CustomerVote>(f)->tx2(), QStringLiteral("1.00"));
             setText(as<CustomerVote>(f)->tx3(), QStringLiteral("1"));
         },
         11102, {12246}, kQuoteRefusal, QStringLiteral("738036"),
         {{11102, [](ViewController* f) { return as<CustomerVote>(f)->tsname()->text(); }}}},
    };
}

// ----- the option account's forms

inline QList<OrderRoad> OrderRoadTest::optionRoads()
{
    // maximum: the kind's maximum differs between the two codes (a close
    // or a covered order without a position of either shows 0 for both);
    // kind: the order kind its 12570 asks for.
    const auto orderRoad = [&](const char* name, const char16_t* row, const char* known, const char* other,
                               bool maximum, const char* kind) {
        // Inside this helper name and maximum are its parameters and hide the free functions so
        // called, so the readers are written out. The contract's name, brought by 12566, is shown
        // on all six roads.
        QList<Shown> shown{{12566, [](ViewController* f) {
                                return as<StockOptionPositionViewController>(f)->lbContractName()->text();
                            }}};
        // The kind is used only here, so a road with maximum false lists no 12570 at all and a
        // test reads just the contract's name from it.
        if (maximum)
            shown.append({12570,
                          [](ViewController* f) {
                              return as<StockOptionPositionViewController>(f)->lbAvailPositionNumber()->text();
                          },
                          QString::fromLatin1(kind)});
        return OrderRoad{name,
                         [this, row]() -> ViewController* {
                             // A row can end on another screen than the order form. Comparing with
                             // orderForm turns that into null, and the accessors never see the
                             // wrong class.
                             return enter(QString::fromUtf16(row)) == orderForm() ? orderForm() : nullptr;
                         },
                         [](ViewController* f) { return as<StockOptionPositionViewController>(f)->tfContractCode(); },
                         QString::fromLatin1(known), QStringLiteral("99999999"),
                         [](ViewController* f) {
                             // Sets price and quantity after the look-up, so the 0.1000 replaces a
                             // price proposed for the contract.
                             auto* form = as<StockOptionPositionViewController>(f);
                             form->tfPrice()->textField()->setText(QStringLiteral("0.1000"));
                             form->tfNumber()->textField()->setText(QStringLiteral("1"));
                         },
                         12566, {12560, 12584}, kQuoteRefusal, QString::fromLatin1(other), shown,
                         [](ViewController* f) { return as<StockOptionPositionViewController>(f)->tfPrice(); }};
    };
    const auto lockRoad = [&](const char* name, const char16_t* row) {
        return OrderRoad{name,
                         [this, row]() -> ViewController* {
                             ViewController* shown = enter(QString::fromUtf16(row));
                             // Locking may first ask for the ordinary account's login. The row is
                             // not entered again after it: the lock form is expected on top by
                             // itself.
                             if (shown == secondLogin()) {
                                 logInOrdinary();
                                 // A fatal assertion inside logInOrdinary leaves only that
                                 // function, so this lambda has to ask for the failure itself and
                                 // give up.
                                 if (HasFatalFailure())
                                     return nullptr;
                             }
                             return top() == lockForm() ? lockForm() : nullptr;
                         },
                         [](ViewController* f) { return as<StockOptionLockDetailController>(f)->tfStockCode(); },
                         QStringLiteral("510050"), QStringLiteral("999999"),
                         [](ViewController* f) {
                             // Only a quantity is needed. These roads end at the refusal, with no
                             // second code, nothing to read and no price field.
                             as<StockOptionLockDetailController>(f)->tfNumber()->textField()->setText(
                                 QStringLiteral("100"));
                         },
                         11102, {12582}, kQuoteRefusal};
    };
    // The opening orders go from 10004003 to 10004001 and the closing ones from 10004001 to
    // 10004004. For the three roads marked true the maximum differs between the two codes, so
    // there it can show which code's answer the form holds.
    return {
        orderRoad("option_buy_open", u"买入开仓", "10004003", "10004001", true, "1"),
        orderRoad("option_sell_open", u"卖出开仓", "10004003", "10004001", true, "3"),
        orderRoad("option_sell_close", u"卖出平仓", "10004001", "10004004", true, "4"),
        orderRoad("option_buy_close", u"买入平仓", "10004001", "10004004", false, "2"),
        orderRoad("option_covered_open", u"备兑开仓", "10004003", "10004001", false, "5"),
        orderRoad("option_covered_close", u"备兑平仓", "10004001", "10004004", false, "6"),
        {"option_exercise", [this] { return enter(QStringLiteral("行权")); },
         [](ViewController* f) { return as<StockOptionExerciseController>(f)->codeField(); },
         QStringLiteral("10004001"), QStringLiteral("99999999"),
         [](ViewController* f) {
             // The price is a plain field on this form while the quantity is a box with a field
             // inside, hence the two ways of setting them. The road's 12570 names no kind, so an
             // answer of any kind will do.
             auto* form = as<StockOptionExerciseController>(f);
             form->priceField()->setText(QStringLiteral("2.600"));
             form->tfNumber()->textField()->setText(QStringLiteral("1"));
         },
         12566, {12562}, kQuoteRefusal, QStringLiteral("10004004"),
         {{12566, [](ViewController* f) { return as<StockOptionExerciseController>(f)->nameLabel()->text(); }},
          {12570, [](ViewController* f) { return as<StockOptionExerciseController>(f)->availableLabel()->text(); }}}},
        lockRoad("option_lock", u"证券锁定"),
        lockRoad("option_unlock", u"证券解锁"),
    };
}

} // namespace orderroads
