// Every field of the order forms that takes a whole number (a quantity, a
// number of shares, lots or contracts, an amount of whole yuan, a count),
// typed into key by key on its form against the loopback trading peer as a
// customer types a number with decimals: the point is refused, and so are
// the digits after it, so the field, and the confirmation after it, keep
// the whole part and never the digits of both sides joined into a number a
// hundred or a thousand times larger. The amounts of whole yuan that are no
// order of these roads (new repurchase, bank wealth, the fund plan) are
// typed and sent in MoneyFieldsTest.

#include "OrderRoads.h"
#include "NumberFieldCheck.h"

#include <typeinfo>

namespace {

using namespace orderroads;

// A whole-number field of a road's form and the whole part typed into it.
struct WholeField {
    const char* road;
    const char* field;
    std::function<TextField*(ViewController*)> get;
    QString whole;
};

template <class Form>
std::function<TextField*(ViewController*)> stepper(PriceTextField* (Form::*get)() const)
{
    return [get](ViewController* f) { return (as<Form>(f)->*get)()->textField(); };
}
template <class Form>
std::function<TextField*(ViewController*)> plain(TextField* (Form::*get)() const)
{
    return [get](ViewController* f) { return (as<Form>(f)->*get)(); };
}

QList<WholeField> wholeFields()
{
    const auto quantity = stepper<QuoteOrderForm>(&QuoteOrderForm::tfNumber);
    const QString hundred = QStringLiteral("100");
    QList<WholeField> fields;
    for (const char* road : {"stock_buy", "stock_sell", "intention_buy", "intention_sell", "fixed_buy", "fixed_sell",
                             "deal_confirm_buy", "deal_confirm_sell", "neeq_limit_buy", "neeq_limit_sell",
                             "neeq_fixed_buy", "neeq_fixed_sell", "neeq_confirm_buy", "neeq_confirm_sell",
                             "neeq_mutual_buy", "neeq_mutual_sell", "collateral_buy", "collateral_sell",
                             "financing_buy", "sell_to_repay", "short_sell", "buy_to_return"})
        fields.append({road, "quantity", quantity, hundred});
    for (const char* road : {"option_buy_open", "option_sell_open", "option_sell_close", "option_buy_close",
                             "option_covered_open", "option_covered_close"})
        fields.append({road, "contracts", stepper(&StockOptionPositionViewController::tfNumber), QStringLiteral("1")});
    fields += QList<WholeField>{
        {"warrant", "quantity", plain(&Warrant::tx3), hundred},
        {"new_share", "quantity", stepper(&PurchaseNewStock::tx3), QStringLiteral("1000")},
        {"money_redemption", "units on the number pad", plain(&CodeValueFundForm::amountField),
         QStringLiteral("1000")},
        {"fund_plan", "day", plain(&AIPOpen::cycleDay), QStringLiteral("8")},
        {"fund_plan", "amount on the number pad", plain(&AIPOpen::aipAmount), QStringLiteral("1000")},
        {"hk_buy", "quantity", stepper(&HKEntrustBuyAndSell::tfNumber), QStringLiteral("500")},
        {"hk_sell", "quantity", stepper(&HKEntrustBuyAndSell::tfNumber), QStringLiteral("500")},
        {"hk_vote", "announcement", plain(&HKVoteDeclarationViewController::annouuncementID), QStringLiteral("1")},
        {"hk_vote", "motion", plain(&HKVoteDeclarationViewController::motionID), QStringLiteral("1")},
        {"hk_vote", "for", plain(&HKVoteDeclarationViewController::agreeAmount), QStringLiteral("1")},
        {"hk_vote", "against", plain(&HKVoteDeclarationViewController::opposeAmount), QStringLiteral("1")},
        {"hk_vote", "abstaining", plain(&HKVoteDeclarationViewController::giveUpAmount), QStringLiteral("1")},
        {"bank_wealth_subscription", "amount", plain(&DJRProductSubscribeViewController::amountMoney),
         QStringLiteral("60000")},
        {"hk_company_action", "action", plain(&HKCompanyDeclarationViewController::actionCode),
         QStringLiteral("123456")},
        {"hk_company_action", "quantity", plain(&HKCompanyDeclarationViewController::declarationAccount), hundred},
        {"securities_return", "quantity", plain(&Coupons::tx3), hundred},
        {"collateral_transfer", "quantity", plain(&NewCollateralTransfer::amountField), hundred},
        {"collateral_in", "quantity", plain(&CollateralEntrustController::tx5), hundred},
        {"collateral_out", "quantity", plain(&CollateralEntrustController::tx5), hundred},
        {"option_exercise", "contracts", stepper(&StockOptionExerciseController::tfNumber), QStringLiteral("1")},
        {"option_lock", "shares", stepper(&StockOptionLockDetailController::tfNumber), hundred},
        {"option_unlock", "shares", stepper(&StockOptionLockDetailController::tfNumber), hundred},
    };
    return fields;
}

class WholeFieldsTest : public OrderRoadTest {
protected:
    // Each road with whole fields: its form filled for an order, each
    // whole field typed key by key with decimals, then the confirmation.
    void walk(const QList<OrderRoad>& roads)
    {
        const QList<WholeField> all = wholeFields();
        for (const OrderRoad& road : roads) {
            QList<WholeField> fields;
            for (const WholeField& field : all) {
                if (QLatin1StringView(field.road) == QLatin1StringView(road.name))
                    fields.append(field);
            }
            if (fields.isEmpty())
                continue;
            SCOPED_TRACE(road.name);
            ViewController* form = road.open();
            ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
            dismissAll();
            pasteAnswered(road, form, road.known);
            if (road.ready) {
                ASSERT_TRUE(settle([&] { return road.ready(form); }));
            }
            dismissAll();
            road.fill(form);

            QStringList joined;
            for (const WholeField& whole : fields) {
                SCOPED_TRACE(whole.field);
                TextField* field = whole.get(form);
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(field->becomeFirstResponder());
                field->setText(QString());
                numberfield::type(field, whole.whole + QStringLiteral(".07"));
                EXPECT_EQ(field->text(), whole.whole);
                field->resignFirstResponder();
                drain();
                joined.append(whole.whole + QStringLiteral("07"));
            }

            press(form);
            const QList<AlertView*> shown = AlertView::visibleAlerts();
            ASSERT_EQ(shown.size(), 1) << "not the confirmation alone";
            for (const QString& number : std::as_const(joined))
                EXPECT_FALSE(shown.first()->message().contains(number)) << shown.first()->message().toStdString();
            tap(shown.first(), 0);
            drain();
            dismissAll();
            if (HasFatalFailure())
                return;
        }
    }
};

// A field whose road is misnamed would be left out without a word.
TEST_F(WholeFieldsTest, EveryFieldStandsOnARoad)
{
    QStringList names;
    for (const OrderRoad& road : ordinaryRoads() + creditRoads() + optionRoads())
        names.append(QLatin1StringView(road.name));
    for (const WholeField& field : wholeFields())
        EXPECT_TRUE(names.contains(QLatin1StringView(field.road))) << field.road;
}

TEST_F(WholeFieldsTest, TheOrdinaryAccountsWholeFieldsKeepTheWholePartOfATypedDecimal)
{
    logInWithHK();
    walk(ordinaryRoads());
}

TEST_F(WholeFieldsTest, TheCreditAccountsWholeFieldsKeepTheWholePartOfATypedDecimal)
{
    logInMargin();
    walk(creditRoads());
}

TEST_F(WholeFieldsTest, TheOptionAccountsWholeFieldsKeepTheWholePartOfATypedDecimal)
{
    logInOptions();
    walk(optionRoads());
}

} // namespace
