// Enter outside a field on the order forms that lay a list, a second
// button or drop-downs beside their rows: it does what a click on the
// form's own submit button does (the same check or confirmation, once),
// on the stock, margin, cash-product, HK-connect and bank-wealth forms.

#include "ui/trade-margin/CollateralTransferForms.h"
#include "ui/trade-margin/TradeMarginScreens.h"
#include "ui/trade-stock/NewShareScreens.h"
#include "ui/trade-stock/Warrant.h"
#include "ui/trade-wealth/CashWithdrawalForms.h"
#include "ui/trade-wealth/HKDeclarations.h"

#include <typeinfo>

#include "CashWealthTestSupport.h"

namespace cashtest {
namespace {

class FormEnterKeyTest : public CashWealthPeerTest {
protected:
    void SetUp() override
    {
        CashWealthPeerTest::SetUp();
        registerTradeMarginScreens();
    }
    // What the customer reads in the alerts on screen.
    static QStringList shownAlerts()
    {
        QStringList texts;
        for (AlertView* alert : AlertView::visibleAlerts())
            texts.append(alert->title() + u'|' + alert->message());
        return texts;
    }
};

template <class Form>
Button* submitOf(ViewController* screen)
{
    auto* form = dynamic_cast<Form*>(screen);
    return form ? form->submitButton() : nullptr;
}

TEST_F(FormEnterKeyTest, EnterOutsideAFieldDoesWhatTheSubmitButtonDoes)
{
    logIn();
    struct Case {
        const char* name;
        std::function<ViewController*()> open;
        std::function<Button*(ViewController*)> button;
        // What the form fills from its answers before the customer acts.
        std::function<bool(ViewController*)> filled = [](ViewController*) { return true; };
    };
    // The contract forms fill their code from their contract list.
    const auto contractFilled = [](ViewController* s) {
        auto* form = dynamic_cast<CashContractForm*>(s);
        return form && !form->codeList()->textField()->text().isEmpty();
    };
    const Case cases[] = {
        {"warrant exercise", [&] { return openSlotOnTop(Warrant::kSlot); },
         [](ViewController* s) { return dynamic_cast<Warrant*>(s)->okButton(); }},
        {"new-share subscription", [&] { return openSlotOnTop(PurchaseNewStock::kSlot, 100); },
         [](ViewController* s) { return dynamic_cast<PurchaseNewStock*>(s)->buyButton(); }},
        {"collateral transfer in", [&] { return openSlotOnTop(tradeslot::kCollateralEntrust); },
         [](ViewController* s) { return dynamic_cast<CollateralEntrustController*>(s)->confirmButton(); }},
        {"product registration", [&] { return openSlotOnTop(CashRegister::kSlot); }, submitOf<CashRegister>},
        {"contract status", [&] { return openSlotOnTop(CqtStatusMainten::kSlot); }, submitOf<CqtStatusMainten>,
         contractFilled},
        {"contract cancellation", [&] { return openSlotOnTop(CashCancelMonthContract::kSlot); },
         submitOf<CashCancelMonthContract>, contractFilled},
        {"reserved withdrawal", [&] { return openSlotOnTop(tradeslot::kNewReservedWithdrawal); },
         submitOf<WTAddNewOrderMoney>},
        {"vote declaration", [&] { return openTradeMenuRow(QStringLiteral("投票申报"), QStringLiteral("港股通")); },
         [](ViewController* s) { return dynamic_cast<HKVoteDeclarationViewController*>(s)->confirmButton(); }},
        {"bank-wealth subscription", [&] { return openTradeMenuRow(QStringLiteral("银行理财认购"), QString()); },
         [](ViewController* s) { return dynamic_cast<DJRProductSubscribeViewController*>(s)->confirmBtn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewController* form = c.open();
        ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
        ASSERT_TRUE(settle([&] { return c.filled(form); }));
        drain(5);
        dismissAll();
        Button* button = c.button(form);
        ASSERT_NE(button, nullptr);

        button->sendActionsForControlEvents(Control::TouchUpInside);
        drain();
        const QStringList byClick = shownAlerts();
        ASSERT_EQ(byClick.size(), 1) << qPrintable(byClick.join(u'/'));
        dismissAll();
        if (Responder* editing = Responder::firstResponder())
            editing->resignFirstResponder();

        key(Qt::Key_Return);
        EXPECT_EQ(shownAlerts(), byClick);
        dismissAll();
        EXPECT_EQ(top(), form);
    }
}

} // namespace
} // namespace cashtest
