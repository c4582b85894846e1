// The price entry field: steps in whole ticks, never below 0, the text's
// decimals, the typing filter of the guarded field, the end of an edit and
// the switch that turns stepping off.

#include "platform/ui/Button.h"
#include "ui/trade-framework/PriceTextField.h"

#include "TradeUiTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

using tradeui::TradeUiTest;

class Form : public PriceTextFieldDelegate {
public:
    void priceTextField(PriceTextField&, int updown) override { reports.append(updown); }
    PriceTextField* getPriceTextField() override { return guarded; }
    void textFieldChangeCharacters(PriceTextField&, int, int, const QString& replacement) override
    {
        edits.append(replacement);
    }
    QList<int> reports;
    QStringList edits;
    PriceTextField* guarded = nullptr;
};

class PriceTextFieldTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        field = new PriceTextField(RectF(10, 10, 150, 30));
        root->view()->addSubview(field);
        field->setDelegate(&form);
    }
    PriceTextField* field = nullptr;
    Form form;
};

TEST_F(PriceTextFieldTest, LaysOutTheFieldBetweenItsButtons)
{
    EXPECT_EQ(field->textField()->frame(), RectF(0, 0, 150, 30));
    EXPECT_EQ(field->upButton()->frame(), RectF(120, 1, 28, 28));
    EXPECT_EQ(field->downButton()->frame(), RectF(1, 1, 28, 28));
    EXPECT_EQ(field->digit(), 2);
    EXPECT_EQ(field->curValue(), 0);
    field->setcurValue(12.5f);
    saveScreenshot(field, QStringLiteral("price_text_field"));
}

TEST_F(PriceTextFieldTest, StepsMoveByTheIncrementAndShowTheDigits)
{
    struct Case {
        float start, step;
        int digits;
        bool up;
        int presses;
        QString text;
    } cases[] = {
        {10.00f, 0.01f, 2, true, 1, QStringLiteral("10.01")},
        {0.005f, 0.01f, 2, false, 1, QStringLiteral("0.00")},
        {0.0f, 0.01f, 2, false, 1, QStringLiteral("0.00")},
        {0.0f, 0.001f, 3, true, 10, QStringLiteral("0.010")},
        {9.99f, 0.01f, 2, true, 1000, QStringLiteral("19.99")},  // no drift over many steps
        {5.0f, 1.0f, 0, false, 2, QStringLiteral("3")},
        {1.2345f, 0.0001f, 4, true, 1, QStringLiteral("1.2346")},
    };
    for (const Case& c : cases) {
        field->setDigit(c.digits);
        field->setIncrement(c.step);
        field->setcurValue(c.start);
        form.reports.clear();
        for (int i = 0; i < c.presses; ++i)
            c.up ? field->clickUP() : field->clickDown();
        EXPECT_EQ(field->getValueStr(), c.text) << c.start << (c.up ? " up " : " down ") << c.presses;
        EXPECT_EQ(form.reports, QList<int>(c.presses, c.up ? 0 : 1));
    }
    EXPECT_EQ(field->curValue(), 1.2346f);

    // A step of 0 changes and reports nothing.
    field->setIncrement(0);
    form.reports.clear();
    field->clickUP();
    field->clickDown();
    EXPECT_EQ(field->getValueStr(), QStringLiteral("1.2346"));
    EXPECT_TRUE(form.reports.isEmpty());

    // Five decimals: the number moves and is reported, the text stays.
    field->setDigit(5);
    field->setIncrement(0.00001f);
    field->clickUP();
    EXPECT_EQ(field->getValueStr(), QStringLiteral("1.2346"));
    EXPECT_EQ(field->ticks(), 123461);
    EXPECT_EQ(form.reports, QList<int>{0});

    // setCurValue sets the number only; setcurValue shows it.
    field->setDigit(2);
    field->setCurValue(3.5f);
    EXPECT_EQ(field->getValueStr(), QStringLiteral("1.2346"));
    field->setcurValue(3.5f);
    EXPECT_EQ(field->getValueStr(), QStringLiteral("3.50"));
}

TEST_F(PriceTextFieldTest, TheGuardedFieldTakesUnsignedDecimalsOnly)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"12", true},  {"12.", true},  {"12.34", true}, {"", true},     {"0.5", true},
                 {".5", false}, {"1.2.3", false}, {"-1", false}, {"1e5", false}, {"12 ", false},
                 {"１２", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PriceTextField::isAcceptedPrice(QString::fromUtf8(c.text)), c.accepted) << c.text;

    TextField* text = field->textField();
    text->setText(QStringLiteral("12"));
    // Unguarded: any edit passes (and is told to the form).
    EXPECT_TRUE(field->shouldChangeCharacters(*text, 2, 0, QStringLiteral("a")));
    form.guarded = field;
    EXPECT_FALSE(field->shouldChangeCharacters(*text, 2, 0, QStringLiteral("a")));
    EXPECT_TRUE(field->shouldChangeCharacters(*text, 2, 0, QStringLiteral(".")));
    EXPECT_FALSE(field->shouldChangeCharacters(*text, 0, 0, QStringLiteral(".")));
    EXPECT_TRUE(field->shouldChangeCharacters(*text, 0, 2, QString()));
    EXPECT_EQ(form.edits.size(), 5);
    // Another form's price field is not guarded by this one.
    PriceTextField other(RectF(0, 0, 100, 30));
    other.setDelegate(&form);
    EXPECT_TRUE(other.shouldChangeCharacters(*other.textField(), 0, 0, QStringLiteral("x")));
}

TEST_F(PriceTextFieldTest, EndingAnEditTakesTheNumberFromTheText)
{
    field->textField()->setText(QStringLiteral("8.88"));
    field->didEndEditing(*field->textField());
    EXPECT_EQ(field->ticks(), 888);
    EXPECT_EQ(form.reports, QList<int>{2});
    field->textField()->setText(QStringLiteral("abc"));
    field->didEndEditing(*field->textField());
    EXPECT_EQ(field->curValue(), 0);

    // A number too long for the tick count is held at the largest price
    // and stepping up from there stays there, instead of wrapping negative.
    field->textField()->setText(QStringLiteral("99999999999999999999999"));
    field->didEndEditing(*field->textField());
    const qint64 largest = field->ticks();
    EXPECT_GT(largest, 0);
    field->setIncrement(0.01f);
    field->clickUP();
    EXPECT_EQ(field->ticks(), largest);
    field->clickDown();
    EXPECT_EQ(field->ticks(), largest - 1);
}

// A quantity longer than a double holds exactly steps by its lot, never
// the other way; past the largest price, up leaves the number typed.
TEST_F(PriceTextFieldTest, ALongNumberTypedStepsTheWayOfTheButton)
{
    const struct {
        const char* typed;
        int digits;
        float step;
        bool up;
        const char* shown;
    } cases[] = {
        {"9007199254740900", 0, 100, true, "9007199254741000"},
        {"9007199254740900", 0, 100, false, "9007199254740800"},
        {"123456789012345678", 0, 1, true, "123456789012345679"},
        {"99999999999999999999", 0, 100, true, "99999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setDigit(c.digits);
        field->setIncrement(c.step);
        field->textField()->setText(QString::fromLatin1(c.typed));
        field->didEndEditing(*field->textField());
        c.up ? field->clickUP() : field->clickDown();
        EXPECT_EQ(field->getValueStr(), QString::fromLatin1(c.shown));
    }
}

TEST_F(PriceTextFieldTest, TheArrowsStepFromTheNumberBeingTyped)
{
    // An earlier step left 1000; then 12345 is typed and, still in the
    // field, Up and Down step from what is typed.
    field->setDigit(0);
    field->setIncrement(1000);
    field->setcurValue(1000);
    field->textField()->setText(QStringLiteral("12345"));
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(field->textField()->lineEdit(), &event);
    };
    press(Qt::Key_Up);
    EXPECT_EQ(field->getValueStr(), QStringLiteral("13345"));
    field->textField()->setText(QStringLiteral("500"));
    press(Qt::Key_Down);
    EXPECT_EQ(field->getValueStr(), QStringLiteral("0"));
    EXPECT_EQ(form.reports, (QList<int>{0, 1}));
}

TEST_F(PriceTextFieldTest, SteppingCanBeSwitchedOff)
{
    field->setIncrement(0.01f);
    field->setBtnStatus(false);
    field->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
    field->downButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(form.reports.isEmpty());
    EXPECT_FALSE(field->upButton()->isUserInteractionEnabled());
    field->setBtnStatus(true);
    field->upButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(form.reports, QList<int>{0});
    EXPECT_EQ(field->getValueStr(), QStringLiteral("0.01"));
}

} // namespace
