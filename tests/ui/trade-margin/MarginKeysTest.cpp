// The desktop's keys on the margin forms against the peer: Tab walks the
// credit form's fields, the arrows step its price (a new maximum at the
// stepped price), Return in the quantity asks for the confirmation, Enter
// confirms the order and Escape closes the result; Escape closes the
// account list, and on the history screen the date picker takes Enter and
// Escape.

#include "platform/ui/Responder.h"
#include "ui/trade-framework/CustomDatePicker.h"

#include "MarginTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {

using namespace margintest;

class MarginKeysTest : public MarginPeerTest {};

TEST_F(MarginKeysTest, TabArrowsEnterAndEscapeOnTheCreditForm)
{
    logInMargin();
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    openCredit(QStringLiteral("融资买入"));
    MarginTransaction* form = credit();
    typeCreditCode(QStringLiteral("600000"));
    ASSERT_TRUE(settle([&] { return !form->tfAvailbaleAmount()->text().isEmpty(); }));
    const QString proposed = form->tfPrice()->textField()->text();

    // Tab from the code to the price, arrows step it and ask again.
    ASSERT_TRUE(form->tfStockCode()->becomeFirstResponder());
    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->tfPrice()->textField());
    const int asked = requestCount(12124);
    key(Qt::Key_Up);
    const QString up = QString::number(proposed.toDouble() + 0.01, 'f', 2);
    EXPECT_EQ(form->tfPrice()->textField()->text(), up);
    ASSERT_TRUE(peerRead(12124, asked + 1));
    EXPECT_EQ(fieldOf(lastRequest(12124), "1041"), up);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(form->tfPrice()->textField()->text(), QString::number(proposed.toDouble() - 0.01, 'f', 2));

    // Tab to the quantity, typed; Return in this last field ends the
    // editing and asks for the confirmation, as the button does, once.
    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), form->tfNumber()->textField());
    QTest::keyClicks(edited(), QStringLiteral("100"));
    key(Qt::Key_Return);
    EXPECT_EQ(Responder::firstResponder(), nullptr);
    EXPECT_EQ(form->tfNumber()->textField()->text(), QStringLiteral("100"));
    ASSERT_NE(form->alertMsg(), nullptr);
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);

    // Enter confirms the order, Escape closes its result, which leaves the form.
    key(Qt::Key_Enter);
    ASSERT_TRUE(waitForAlertStarting(kSuccess));
    EXPECT_EQ(fieldOf(lastRequest(12026), "1041"), QString::number(proposed.toDouble() - 0.01, 'f', 2));
    // The result takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Escape);
    EXPECT_EQ(alertStarting(kSuccess), nullptr);
    EXPECT_TRUE(waitForTop(menu()));

    // Escape closes the open account list.
    openCredit(QStringLiteral("融资买入"));
    form->accountDownList()->dropdown();
    ASSERT_TRUE(form->accountDownList()->showList());
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->accountDownList()->showList());
}

TEST_F(MarginKeysTest, TheHistoryDatePickerTakesEnterAndEscape)
{
    logInMargin();
    auto* history = screen<MarginHistoryQueryController>(tradeslot::kMarginHistory);
    openFromMenu(QStringLiteral("历史成交"), history);
    ASSERT_TRUE(waitForList(history->listView()));
    CustomDatePicker* picker = history->datePicker();
    ASSERT_NE(picker, nullptr);
    const QString begin = history->beginDate()->text();

    // The begin date's picker: a day earlier, Enter takes it.
    Button opener;
    opener.setTag(0);
    history->selectDate(opener);
    drain();
    ASSERT_TRUE(picker->isShown());
    picker->picker()->setDate(picker->picker()->date().addDays(-1));
    key(Qt::Key_Enter);
    EXPECT_FALSE(picker->isShown());
    const QString earlier = history->beginDate()->text();
    EXPECT_LT(earlier, begin);

    // Escape leaves the date as it was.
    history->selectDate(opener);
    drain();
    ASSERT_TRUE(picker->isShown());
    picker->picker()->setDate(picker->picker()->date().addDays(-1));
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(history->beginDate()->text(), earlier);
}

} // namespace
