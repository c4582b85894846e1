// Every field of the trading forms that takes an amount of money, typed
// into on its form against the loopback trading peer: a sum of money has
// at most two decimals (fen), so the key of a third decimal is refused and
// a paste with one is refused whole; what the field keeps is what the
// confirmation shows and what the request carries. A field of whole yuan
// refuses the point itself, and the keys typed after it. A point typed
// last, with no decimal after it (a second point typed is refused, and
// holds the keys after it), is dropped once the form's button is pressed,
// even while the field is still edited: the amount is confirmed and sent
// whole, never as "10.".

#include "platform/ui/Button.h"
#include "ui/trade-fund/AIPOpen.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-margin/CreditScreens.h"
#include "ui/trade-repurchase/BankTransferForm.h"
#include "ui/trade-repurchase/FundAccountForm.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-repurchase/TradeRepurchaseScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"
#include "ui/trade-wealth/BankWealthSubscribe.h"
#include "ui/trade-wealth/CashProductScreens.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"

#include "NumberFieldCheck.h"
#include "../trade-wealth/OptionTestSupport.h"

#include <QtCore/QRegularExpression>

#include <functional>
#include <typeinfo>

namespace {

using namespace optiontest;

// Picks the rows a test walks. The three accounts are logged into differently, so a row can only
// be opened in a test that has made the matching login first.
enum class Account { Ordinary, Credit, Option };

// One money field: the account it is reached with, how its form is reached
// and filled but for the amount (the field returned), the form's button,
// the request and tag that carry the amount, and the decimals the field
// takes (2, or 0 for whole yuan) after the whole part typed.
struct MoneyField {
    // Put into the trace while the row is walked, so a failed expectation in the shared walk can
    // be told apart by form.
    const char* name;
    Account account;
    // Must leave the form on top, because the shared press looks for its button there. It returns
    // null when a screen, a list or a looked-up value does not arrive, and the walk then stops
    // with the class of the screen on top.
    std::function<TextField*()> open;
    std::function<void()> press;
    // The number of the request, not of its answer; answersTo() also looks at the number after it.
    int function;
    const char* tag;
    // The walk only tells 0 from the rest: with 0 the amount kept is the whole part alone,
    // otherwise the whole part and ".55".
    int decimals;
    // Digits only, since the walk appends the decimals itself: "10" becomes "10.555" or "10..5".
    // It has to be an amount the form accepts, as the walk expects the confirmation to be the only
    // alert after the press.
    QString whole;
};

// Holds one table of money fields and one walk over it. A row's open() brings its form up filled
// but for the amount, then walk() types the amount, presses the button, and reads it back from the
// field, the confirmation and the request the peer got.
class MoneyFieldsTest : public OptionPeerTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the trading link the observer is attached to below is not set
        // up in this class.
        OptionPeerTest::SetUp();
        registerTradeFundScreens();
        registerTradeRepurchaseScreens();
        // From here on the answers are counted per function; the walk waits on these counts before
        // it leaves a form.
        trade->observer.attachObserver(&m_answers);
    }

    // Null when the screen on top is of another class, so it can be polled while a form is still
    // on its way.
    template <class Form>
    Form* onTop()
    {
        return dynamic_cast<Form*>(top());
    }
    // A slot's screen over the trading menu, on top.
    template <class Form>
    Form* openSlot(int slot, const QVariant& type = QVariant())
    {
        // Going back to the menu first drops the form of the row before, so that each slot opens
        // over the same stack.
        navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
        drain();
        mgr()->switchCurView(slot, type);
        auto* form = screen<Form>(slot);
        // Null unless the slot's screen did get on top, so callers need a single check before
        // using the form.
        return waitForTop(form) ? form : nullptr;
    }
    // The form's own submit button, pressed.
    void pressSubmit()
    {
        // The forms come from two base classes, each with its own submitButton(), so both are
        // tried. A form of neither kind leaves the button null and fails here by its class name;
        // such forms bring a press of their own in the table.
        Button* button = nullptr;
        if (auto* plain = dynamic_cast<tradekit::TradeForm*>(top()))
            button = plain->submitButton();
        else if (auto* table = dynamic_cast<tradekit::TradeTableForm*>(top()))
            button = table->submitButton();
        ASSERT_NE(button, nullptr) << "no submit button on " << typeid(*top()).name();
        button->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
    }
    // Adds up the counts under the request's number and the next one, so an answer is noticed
    // under either: for 11122 the counts of 11122 and 11123. Only a rise over an earlier reading
    // means anything, as rows that share a function add to the same sum.
    int answersTo(int function) { return m_answers.count.value(function) + m_answers.count.value(function + 1); }
    // A code typed as the customer does, then what shows once it is known.
    bool typeCode(TextField* code, const QString& text, const std::function<bool()>& known)
    {
        // The field must be the one being edited before keys go in. The result is false if the
        // known condition never comes true, which the openers turn into a null field.
        code->becomeFirstResponder();
        numberfield::type(code, text);
        drain();
        return settle(known);
    }

    // A bank transfer of a kind on a slot, its bank picked and a password
    // typed wherever the bank's rule asks one.
    TextField* bankTransfer(int slot, int kind, ViewController* under)
    {
        // The menu to go back to is passed in, because the ordinary and the credit account open
        // this form over different menus.
        navigation->popToViewController(under, false);
        drain();
        mgr()->switchCurView(slot, kind);
        return bankTransferOnTop(slot);
    }
    // Split from bankTransfer() for the option account, whose menu entry has already opened the
    // form. It only waits and fills, and does not navigate.
    TextField* bankTransferOnTop(int slot)
    {
        auto* form = screen<BankTransferForm>(slot);
        // The bank list is filled from the records, so picking a bank has to wait until they are
        // in.
        if (!waitForTop(form) || !settle([&] { return !form->records().isEmpty(); }))
            return nullptr;
        drain();
        pick(form->yhmc(), int(form->yhmc()->list().indexOf(QStringLiteral("招商银行"))));
        // Read after the bank is picked, since the bank decides which of the two passwords is
        // asked for. A disabled field is left alone.
        if (form->yhmm()->isEnabled())
            type(form->yhmm(), QStringLiteral("1357"));
        if (form->zjmm()->isEnabled())
            type(form->zjmm(), QStringLiteral("2468"));
        return form->zzje();
    }
    // Screen 49 with a list type, its new list's page in.
    WTPriceRepurchaseController* repurchaseHost(int listType)
    {
        auto* host = screen<WTPriceRepurchaseController>(tradeslot::kPriceRepurchaseList);
        navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
        drain();
        // The host is reused between list types and may still hold the list of an earlier visit. A
        // QPointer turns null if that list is destroyed, so a new list that happens to get the
        // same address is not taken for the old one.
        const QPointer<WTPRCollectionTableView> previous = host->listRowView();
        mgr()->switchCurView(tradeslot::kPriceRepurchaseList, listType);
        // Three things must hold: a list is there, it is not the earlier one, and its reply has
        // come. Without the second, an old list that is already filled would end the wait at once.
        if (!waitForTop(host) || !settle([&] {
                return host->listRowView() && host->listRowView() != previous.data()
                    && !host->listRowView()->isAwaitingReply();
            }))
            return nullptr;
        drain();
        return host;
    }
    // A row of a repurchase list tapped, then a button of its alert.
    static void act(WTPRCollectionTableView* list, int row, int button)
    {
        tapRow(list, row);
        drain();
        // This failure only returns from act(), not from the opener that called it; the check at
        // the end of the walk's loop is there for failures inside helpers like this.
        ASSERT_NE(list->detailAlert(), nullptr);
        tap(list->detailAlert(), button);
        drain();
    }

    // Building the table opens nothing: the rows hold closures that run when the walk reaches
    // them. They outlive this function, so they copy the locals they use and keep no references to
    // them.
    QList<MoneyField> moneyFields()
    {
        // Finds its button when called, on whatever form is on top then, which is why one closure
        // serves most rows.
        const auto submit = [this] { pressSubmit(); };
        // The listed and money funds' forms: the code, then its value.
        const auto codeValueFund = [this](int slot, int kind, const char* code) {
            // The slot, kind and code are copied, as the outer call is over long before the form
            // is opened. The code is a pointer to a string literal, which stays valid.
            return [this, slot, kind, code]() -> TextField* {
                auto* form = openSlot<CodeValueFundForm>(slot, kind);
                // The value field filling in is the sign that the code was found; the amount is
                // not touched before that.
                if (!form || !typeCode(form->codeField(), QString::fromLatin1(code),
                                       [form] { return !form->valueField()->text().isEmpty(); }))
                    return nullptr;
                return form->amountField();
            };
        };
        const auto openEndFund = [this](int slot, const char* code) {
            return [this, slot, code]() -> TextField* {
                auto* form = openSlot<FundEntrustForm>(slot);
                // Same pattern as the code-and-value forms, but here the available funds are what
                // shows that the code's look-up is done.
                if (!form || !typeCode(form->codeField(), QString::fromLatin1(code),
                                       [form] { return !form->fundsField()->text().isEmpty(); }))
                    return nullptr;
                return form->amountField();
            };
        };
        // The menu is looked up when a row opens, not while the table is being built.
        const auto tradeMenu = [this] { return mgr()->screenAt(tradeslot::kTradeMenu); };
        const auto marginMenu = [this] { return static_cast<ViewController*>(menu()); };
        using banktransfer::kBankToSecurities;
        using banktransfer::kSecuritiesToBank;
        // The whole part for most rows: kept as "10.55" after the third decimal is refused, and as
        // "10" once a bare point is dropped.
        const QString ten = QStringLiteral("10");
        return {
            // The ordinary account.
            {"bank_to_securities", Account::Ordinary,
             [=, this] { return bankTransfer(tradeslot::kBankTransfer, kBankToSecurities, tradeMenu()); }, submit,
             11122, "1192", 2, ten},
            {"securities_to_bank", Account::Ordinary,
             [=, this] { return bankTransfer(tradeslot::kBankTransfer, kSecuritiesToBank, tradeMenu()); }, submit,
             11122, "1192", 2, ten},
            {"fund_allocation", Account::Ordinary,
             [this]() -> TextField* {
                 auto* form = openSlot<FundsFlitting>(tradeslot::kFundsFlitting);
                 if (!form || !settle([form] { return !form->accounts().isEmpty(); }))
                     return nullptr;
                 drain();
                 // Waiting for the accounts above matters here: the receiving list has no second
                 // entry to pick before they are in.
                 pick(form->inList(), 1);
                 if (form->passwordField()->isEnabled())
                     type(form->passwordField(), QStringLiteral("2468"));
                 return form->tx4();
             },
             submit, 12094, "1192", 2, ten},
            {"reserved_amount", Account::Ordinary,
             [this]() -> TextField* {
                 WTPriceRepurchaseController* host = repurchaseHost(WTPriceRepurchaseController::kReservedAmount);
                 // The amount is handed out only once lockint() reads 1; until then the form is
                 // not ready for this row.
                 if (!host || !settle([host] { return host->lockint() == 1; }))
                     return nullptr;
                 return host->amountField();
             },
             submit, 12308, "1737", 2, ten},
            {"repurchase_order", Account::Ordinary,
             [this]() -> TextField* {
                 WTPriceRepurchaseController* host = repurchaseHost(0);
                 if (!host)
                     return nullptr;
                 // The order form is reached through the list, by button 1 of the first row's
                 // alert, and not by a slot switch.
                 act(host->listRowView(), 0, 1);
                 auto* order = screen<PriceRepurchase>(PriceRepurchase::kSlot);
                 if (!waitForTop(order) || !settle([order] { return !order->fundsField()->text().isEmpty(); }))
                     return nullptr;
                 // The amount sits in a control that wraps a text field, so the inner field is
                 // returned. This row takes whole yuan: "20000.555" typed leaves "20000".
                 return order->amountField()->textField();
             },
             submit, 12192, "1040", 0, QStringLiteral("20000")},
            {"cash_product_registration", Account::Ordinary,
             [this]() -> TextField* {
                 auto* form = openSlot<CashRegister>(tradeslot::kCashRegister);
                 // Two replies are awaited, the list's and the funds', because either may come
                 // last.
                 if (!form || !waitForList(form->listView())
                     || !settle([form] { return !form->fundsField()->text().isEmpty(); }))
                     return nullptr;
                 return form->amountField();
             },
             submit, 12296, "1737", 2, ten},
            {"new_reserved_withdrawal", Account::Ordinary,
             [this]() -> TextField* {
                 WTPriceRepurchaseController* host = repurchaseHost(14);
                 if (!host || !host->withdrawalButton())
                     return nullptr;
                 // The withdrawal form is opened from the list's own button, which may be absent,
                 // hence the null check before it.
                 host->withdrawalButton()->sendActionsForControlEvents(Control::TouchUpInside);
                 auto* form = screen<WTAddNewOrderMoney>(tradeslot::kNewReservedWithdrawal);
                 if (!waitForTop(form) || !settle([form] {
                         return !form->productList()->list().isEmpty() && !form->fundsField()->text().isEmpty();
                     }))
                     return nullptr;
                 return form->amountField();
             },
             submit, 12312, "1192", 2, ten},
            {"reserved_withdrawal_change", Account::Ordinary,
             [this]() -> TextField* {
                 WTPriceRepurchaseController* host = repurchaseHost(14);
                 // The tap below needs a first row, so an empty list ends the opener with null.
                 if (!host || host->listRowView()->rows().isEmpty())
                     return nullptr;
                 // Button 2 of the row's alert changes the amount, where the repurchase list above
                 // used button 1 to order.
                 act(host->listRowView(), 0, 2);
                 auto* form = screen<WTModifyMoneyAmount>(tradeslot::kReservedAmountChange);
                 if (!waitForTop(form) || !settle([form] { return !form->fundsField()->text().isEmpty(); }))
                     return nullptr;
                 return form->amountField();
             },
             submit, 12312, "1192", 2, ten},
            {"fund_subscription", Account::Ordinary, openEndFund(FundEntrustRG::kSlot, "110015"), submit, 11900,
             "1093", 2, ten},
            {"fund_purchase", Account::Ordinary, openEndFund(FundEntrustSG::kSlot, "110001"), submit, 11900, "1093",
             2, ten},
            {"listed_fund_subscription", Account::Ordinary, codeValueFund(IFundEntrustRG::kSlot, 0, "501001"), submit,
             12018, "1040", 2, ten},
            {"listed_fund_purchase", Account::Ordinary, codeValueFund(IFundEntrustSG::kSlot, 0, "510050"), submit,
             12018, "1040", 2, ten},
            {"money_fund_purchase", Account::Ordinary, codeValueFund(IHBFundEntrustRG::kSlot, 0, "511990"), submit,
             12342, "1040", 2, ten},
            {"money_fund_subscription", Account::Ordinary, codeValueFund(IHBFundEntrustRG::kSlot, 1, "511990"),
             submit, 12342, "1040", 2, ten},
            {"fund_plan", Account::Ordinary,
             [this]() -> TextField* {
                 navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
                 drain();
                 mgr()->switchCurView(AIPMenu::kSlot);
                 auto* plans = screen<AIPMenu>(AIPMenu::kSlot);
                 if (!waitForTop(plans))
                     return nullptr;
                 // The plan form is two menus deep: the trade menu, then the plan menu, whose
                 // entry is chosen by its text.
                 plans->FundMenuEnter(QStringLiteral("基金定时定额登记"));
                 auto* form = screen<AIPOpen>(AIPOpen::kSlot);
                 if (!waitForTop(form) || !settle([form] { return !form->companyNames().isEmpty(); })
                     || !typeCode(form->fundCode(), QStringLiteral("110001"),
                                  [form] { return !form->fundName()->text().isEmpty(); }))
                     return nullptr;
                 // The mode is chosen through the wheel in three steps, and a row counts only
                 // after the confirm. Alerts are cleared before the day is typed.
                 form->openWheel(AIPOpen::Wheel::Mode);
                 form->selectWheelRow(0);
                 form->confirmWheel();
                 dismissAll();
                 type(form->cycleDay(), QStringLiteral("8"));
                 return form->aipAmount();
             },
             submit, 12082, "1093", 0, QStringLiteral("500")},
            {"bank_wealth_subscription", Account::Ordinary,
             [this]() -> TextField* {
                 auto* menu = screen<TradeMenu>(tradeslot::kTradeMenu);
                 navigation->popToViewController(menu, false);
                 drain();
                 menu->TradeMenuEnter(QStringLiteral("银行理财认购"), QString());
                 DJRProductSubscribeViewController* form = nullptr;
                 // The form is fetched anew at each poll, as it is null until the product screen
                 // is on top, and its list may come later still.
                 if (!settle([&] {
                         form = onTop<DJRProductSubscribeViewController>();
                         return form && form->listView() && !form->listView()->isAwaitingReply();
                     }))
                     return nullptr;
                 if (!typeCode(form->productCode(), QStringLiteral("600102"),
                               [form] { return !form->availableMoney()->text().isEmpty(); }))
                     return nullptr;
                 return form->amountMoney();
             },
             [this] {
                 // Fetched again from the top, since the opener's local is gone by now. The form
                 // is pressed through its own confirm button instead of the shared submit.
                 auto* form = onTop<DJRProductSubscribeViewController>();
                 ASSERT_NE(form, nullptr);
                 form->confirmBtn()->sendActionsForControlEvents(Control::TouchUpInside);
             },
             12606, "1040", 0, QStringLiteral("12000")},

            // The credit account.
            {"credit_bank_to_securities", Account::Credit,
             [=, this] { return bankTransfer(tradeslot::kMarginBankTransfer, kBankToSecurities, marginMenu()); },
             submit, 11122, "1192", 2, ten},
            {"credit_securities_to_bank", Account::Credit,
             [=, this] { return bankTransfer(tradeslot::kMarginBankTransfer, kSecuritiesToBank, marginMenu()); },
             submit, 11122, "1192", 2, ten},
            {"cash_repayment", Account::Credit,
             [this]() -> TextField* {
                 // The entry is chosen from the margin menu, so that menu has to be back on top
                 // first.
                 backToMenu();
                 menu()->marginMenuEnter(QStringLiteral("现金还款"));
                 if (!waitForTop(cash()) || !settle([this] { return !cash()->tx3()->text().isEmpty(); }))
                     return nullptr;
                 return cash()->tx4();
             },
             submit, 12026, "1041", 2, ten},
            {"credit_limit_change", Account::Credit,
             [this]() -> TextField* {
                 auto* form = screen<CreditchangesController>(tradeslot::kCreditChange);
                 backToMenu();
                 menu()->marginMenuEnter(QStringLiteral("授信变更"));
                 // The limits must be known before the amount is entered.
                 if (!waitForTop(form) || !settle([form] { return form->limitsKnown(); }))
                     return nullptr;
                 return form->tfChangedFunds();
             },
             [this] {
                 screen<CreditchangesController>(tradeslot::kCreditChange)
                     ->confirmButton()
                     ->sendActionsForControlEvents(Control::TouchUpInside);
             },
             12420, "1475", 2, QStringLiteral("350000")},

            // The option account.
            {"option_bank_to_securities", Account::Option,
             [this]() -> TextField* {
                 // Same form and tag as the ordinary account's transfer, but the request is 12632
                 // and not 11122, so these rows cannot share the ordinary ones.
                 return enter(QStringLiteral("银行转证券")) ? bankTransferOnTop(tradeslot::kBankTransfer) : nullptr;
             },
             submit, 12632, "1192", 2, ten},
            {"option_securities_to_bank", Account::Option,
             [this]() -> TextField* {
                 return enter(QStringLiteral("证券转银行")) ? bankTransferOnTop(tradeslot::kBankTransfer) : nullptr;
             },
             submit, 12632, "1192", 2, ten},
        };
    }

    // What the customer types into a money field before pressing its
    // form's button.
    enum class Typing {
        ThirdDecimal,  // a third decimal, refused; the field's editing ended
        BarePoint,     // "..5" after the yuan: the point alone stays; still edited
    };

    // The money fields of the account: typed, pasted, confirmed and sent.
    void walk(Account account, Typing typing = Typing::ThirdDecimal)
    {
        // The rows run one after another in a single login, so each must leave no alert and no
        // answer pending for the next.
        for (const MoneyField& money : moneyFields()) {
            if (money.account != account)
                continue;
            SCOPED_TRACE(money.name);
            TextField* field = money.open();
            ASSERT_NE(field, nullptr) << "on top: " << typeid(*top()).name();
            // Alerts raised while the form was opened would otherwise be counted with the
            // confirmation below.
            dismissAll();
            ASSERT_TRUE(field->isEnabled());
            const QString third = money.whole + QStringLiteral(".555");

            ASSERT_TRUE(field->becomeFirstResponder());
            // A form may open with an amount already filled in; the keys must start from an empty
            // field for the expected text to hold.
            field->setText(QString());
            // The keys of whole yuan stop at the point, and the decimals
            // typed after it never join the yuan; those of fen stop at the
            // third decimal, or at the second point.
            QString kept;
            if (typing == Typing::ThirdDecimal) {
                numberfield::paste(field, third);
                EXPECT_EQ(field->text(), QString()) << "pasted with a third decimal";
                // A failed EXPECT does not stop the walk, so the field is emptied again to keep a
                // wrongly accepted paste out of the typing check.
                field->setText(QString());
                numberfield::type(field, third);
                // With "10" typed as "10.555" the last 5 is refused and "10.55" stays; with "500"
                // in a whole-yuan field the point is refused and "500" stays.
                kept = money.decimals == 0 ? money.whole : money.whole + QStringLiteral(".55");
                EXPECT_EQ(field->text(), kept) << "typed";
                field->resignFirstResponder();
            } else {
                // "10..5" leaves "10." in a fen field and "500..5" leaves "500" in a yuan field.
                // Editing is not ended here, so it is the press itself that has to drop the point.
                numberfield::type(field, money.whole + QStringLiteral("..5"));
                EXPECT_EQ(field->text(), money.decimals == 0 ? money.whole : money.whole + u'.') << "typed";
                kept = money.whole;
            }
            drain();

            // Both counts are read before the press, because several rows use the same function
            // and the totals already include the earlier ones.
            const int sent = requestCount(money.function);
            const int answered = answersTo(money.function);
            money.press();
            drain();
            const QList<AlertView*> shown = AlertView::visibleAlerts();
            // Exactly one alert: none would mean the press did nothing, and a second would be a
            // notice beside the confirmation.
            ASSERT_EQ(shown.size(), 1) << "not the confirmation alone";
            AlertView* confirmation = shown.first();
            // A label, its colon (the money funds' is the ASCII one), the amount.
            const QRegularExpression line(QStringLiteral("[：:]") + QRegularExpression::escape(kept) + u'\n');
            // The match runs from the colon to the line's end with the point taken literally, so a
            // line ending in "10." or "10.555" does not pass for "10" or "10.55".
            EXPECT_TRUE(confirmation->message().contains(line)) << confirmation->message().toStdString();
            // Read after the press: for a bare point the field itself must have gone from "10." to
            // "10", not just the message.
            EXPECT_EQ(field->text(), kept) << "shown";
            EXPECT_FALSE(confirmation->message().contains(third)) << confirmation->message().toStdString();
            // Looks for "10555", the sum that would come out if the refused point were lost and
            // the decimals joined the yuan.
            EXPECT_FALSE(confirmation->message().contains(money.whole + QStringLiteral("555")))
                << confirmation->message().toStdString();
            // Button 1 is the one that sends; the peer must then have read one request more than
            // before the press.
            tap(confirmation, 1);
            ASSERT_TRUE(peerRead(money.function, sent + 1));
            // Compared as text, so "10.550" or "10." would fail even though the sum is equal.
            EXPECT_EQ(fieldOf(lastRequest(money.function), money.tag), kept);
            // The answer in, before the next form.
            ASSERT_TRUE(settle([&] { return answersTo(money.function) > answered; }));
            drain();
            dismissAll();
            // A fatal failure inside a helper returns from that helper alone. Without this check
            // the walk would go on to the next form from an unknown screen.
            if (HasFatalFailure())
                return;
        }
    }
};

// The only account with whole-yuan rows (the repurchase order, the fund plan and the bank-wealth
// subscription), so both branches of the expected amount are run here.
TEST_F(MoneyFieldsTest, TheOrdinaryAccountsMoneyFieldsTakeAndSendAtMostTwoDecimals)
{
    logIn();
    walk(Account::Ordinary);
}

// The margin login comes first, as the rows start from the credit account's own menu. The four
// rows all take two decimals.
TEST_F(MoneyFieldsTest, TheCreditAccountsMoneyFieldsTakeAndSendAtMostTwoDecimals)
{
    logInMargin();
    walk(Account::Credit);
}

// Two rows, the transfers each way, both reached through the option menu's entries.
TEST_F(MoneyFieldsTest, TheOptionAccountsMoneyFieldsTakeAndSendAtMostTwoDecimals)
{
    logInOptions();
    walk(Account::Option);
}

// The same rows with the field still being edited at the press. In the whole-yuan rows the point
// never gets in, so there the press must simply leave the amount as it is.
TEST_F(MoneyFieldsTest, TheOrdinaryAccountsMoneyFieldsSendNoBarePoint)
{
    logIn();
    walk(Account::Ordinary, Typing::BarePoint);
}

// Includes the credit limit change, whose own confirm button must drop the point just as the
// shared submit does: "350000." is sent as "350000".
TEST_F(MoneyFieldsTest, TheCreditAccountsMoneyFieldsSendNoBarePoint)
{
    logInMargin();
    walk(Account::Credit, Typing::BarePoint);
}

// Checks the transfers' amounts under request 12632, where tag 1192 must read "10" and not "10.".
TEST_F(MoneyFieldsTest, TheOptionAccountsMoneyFieldsSendNoBarePoint)
{
    logInOptions();
    walk(Account::Option, Typing::BarePoint);
}

} // namespace
