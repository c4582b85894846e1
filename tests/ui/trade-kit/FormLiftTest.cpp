// The forms that scroll their content up while a low field is edited, as
// the phone made room for its keyboard: editing a lifted field lifts the
// form by its own offset, Tab from one lifted field to the next keeps it
// there, Tab on out of them brings the form back in place unless what Tab
// reached would lie off the screen there, and Return ends the editing and
// brings it back too.

#include "ui/service-contract/CustomerVote.h"
#include "ui/service-contract/ServiceContractScreens.h"
#include "ui/trade-fund/ExchangeFundForms.h"
#include "ui/trade-fund/FundAccountScreens.h"
#include "ui/trade-fund/OpenEndFundForms.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-repurchase/FundAccountForm.h"
#include "ui/trade-wealth/HKDeclarations.h"
#include "ui/trade-wealth/TradeWealthScreens.h"

#include "platform/ui/KeyNavigation.h"
#include "platform/ui/ScrollView.h"

#include "../trade-repurchase/RepurchaseTestSupport.h"

#include <functional>
#include <typeinfo>

namespace {

using namespace repurchasetest;

class FormLiftTest : public RepurchasePeerTest {
protected:
    void SetUp() override
    {
        RepurchasePeerTest::SetUp();
        registerTradeFundScreens();
        registerTradeWealthScreens();
        registerServiceContractScreens();
    }
    static void click(View* view)
    {
        uitest::Finger finger;
        finger.tap(uitest::screenPoint(view, rectCenter(view->bounds())));
        drain();
    }
};

// The scroll view around a view.
ScrollView* scrollAround(View* view)
{
    for (View* up = view ? view->superview() : nullptr; up; up = up->superview()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(up))
            return scroll;
    }
    return nullptr;
}

TEST_F(FormLiftTest, TabOutOfTheLiftedFieldsAndReturnPutTheFormBackInPlace)
{
    logInAs(0);
    // The allocation asks the fund password, a second lifted field.
    trade->RETURN11101_1563 = QStringLiteral("1");
    struct Case {
        const char* name;
        std::function<ViewController*()> open;
        // The fields that lift the form, the first one's editing started by
        // a click, and the offset the customer sees then.
        std::function<QList<TextField*>(ViewController*)> lifted;
        qreal offset;
    };
    const Case cases[] = {
        {"fund allocation", [&] { return openSlotOnTop(tradeslot::kFundsFlitting); },
         [](ViewController* s) {
             auto* form = dynamic_cast<FundsFlitting*>(s);
             return QList<TextField*>{form->tx4(), form->passwordField()};
         },
         100},
        {"ETF redemption", [&] { return openSlotOnTop(EtfFundAtone::kSlot, 2); },
         [](ViewController* s) {
             auto* form = dynamic_cast<EtfFundAtone*>(s);
             return QList<TextField*>{form->codeField(), form->unitsField()};
         },
         60},
        {"fund account opening", [&] { return openSlotOnTop(FundOpenForm::kSlot); },
         [](ViewController* s) {
             auto* form = dynamic_cast<FundOpenForm*>(s);
             return QList<TextField*>{form->telephoneField(), form->mobileField(), form->emailField()};
         },
         120},
        {"fund conversion", [&] { return openSlotOnTop(FundTransfer::kSlot); },
         [](ViewController* s) { return QList<TextField*>{dynamic_cast<FundTransfer*>(s)->sharesField()}; }, 100},
        {"online vote", [&] { return openSlotOnTop(tradeslot::kCustomerVote); },
         [](ViewController* s) { return QList<TextField*>{dynamic_cast<CustomerVote*>(s)->tx3()}; }, 35},
        {"HK vote declaration", [&] { return openTradeMenuRow(QStringLiteral("投票申报"), QStringLiteral("港股通")); },
         [](ViewController* s) {
             auto* form = dynamic_cast<HKVoteDeclarationViewController*>(s);
             return QList<TextField*>{form->agreeAmount(), form->opposeAmount(), form->giveUpAmount()};
         },
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewController* form = c.open();
        ASSERT_NE(form, nullptr) << "on top: " << typeid(*top()).name();
        drain(5);
        dismissAll();
        const QList<TextField*> lifted = c.lifted(form);
        TextField* first = lifted.first();
        ScrollView* content = scrollAround(first);
        ASSERT_NE(content, nullptr);
        const auto offset = [&] { return content->contentOffset().y(); };

        click(first);
        ASSERT_TRUE(first->isFirstResponder());
        EXPECT_TRUE(settle([&] { return offset() == c.offset; })) << offset();

        // Tab walks on; the form stays up while a lifted field is edited.
        TextField* editing = first;
        int tabs = 0;
        for (; tabs < 8 && lifted.contains(editing); ++tabs) {
            key(Qt::Key_Tab);
            editing = dynamic_cast<TextField*>(Responder::firstResponder());
            if (lifted.contains(editing)) {
                EXPECT_TRUE(settle([&] { return offset() == c.offset; })) << offset();
            }
        }
        ASSERT_FALSE(lifted.contains(editing));
        EXPECT_EQ(tabs, lifted.size());
        // Out of them: back in place, unless what Tab reached lies below
        // the screen there; then it stays in sight.
        View* reached = editing ? static_cast<View*>(editing) : keynav::selectedView();
        ASSERT_NE(reached, nullptr);
        ASSERT_TRUE(reached->isDescendantOfView(content)) << typeid(*reached).name();
        const RectF place = reached->convertRectToView(reached->bounds(), content);
        if (place.bottom() > content->bounds().height()) {
            drain();
            EXPECT_TRUE(content->bounds().contains(place)) << offset();
        } else {
            EXPECT_TRUE(settle([&] { return offset() == 0; })) << offset();
        }

        // Return ends the editing and puts the form back.
        click(first);
        ASSERT_TRUE(first->isFirstResponder());
        EXPECT_TRUE(settle([&] { return offset() == c.offset; })) << offset();
        key(Qt::Key_Return);
        EXPECT_FALSE(first->isFirstResponder());
        EXPECT_TRUE(settle([&] { return offset() == 0; })) << offset();
    }
}

} // namespace
