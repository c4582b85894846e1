// The trading forms' input rule: number fields hold at most what a request
// field carries and refuse longer or malformed text whole, typed or
// pasted; code fields refuse a paste with characters of no code; the price
// box does not step past what its field holds; and decimals of any length
// compare exactly.

#include "platform/ui/Window.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/NumberInput.h"

#include "../../platform/ui/UiTestSupport.h"
#include "NumberFieldCheck.h"

#include <functional>

namespace {

using tradekit::NumberKind;

// Gives each test a window of its own and a way to put fields in it. The tests hand a field its
// rule through setNumberInput or setCodeInput, feed it keys and pastes with the numberfield
// helpers, and compare the text left in it.
class NumberInputTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
    }
    // Returns a field already in the window and being edited, which the numberfield helpers need.
    // The keyboard is set first and matters to the result: a code field on the number pad refuses
    // letters. A test that loops over cases deletes the field before it asks for the next.
    TextField* addField(KeyboardType keyboard)
    {
        auto* field = new TextField(RectF(10, 100, 200, 30));
        field->setKeyboardType(keyboard);
        window->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        return field;
    }
    Window* window = nullptr;
};

// The three valid values are 19 characters long with the point counted in: 16 digits, a point and
// 2 decimals, or 17 digits, a point and 1 decimal. A limit counting digits alone would let a
// twentieth character in.
TEST_F(NumberInputTest, NumberFieldsRefuseLongOrMalformedTextWhole)
{
    struct Case {
        const char* name;
        NumberKind kind;
        KeyboardType keyboard;
        QString valid;  // the longest value its request carries
    } cases[] = {
        {"quantity on the number pad", NumberKind::Whole, KeyboardType::NumberPad, numberfield::longest()},
        {"amount on the punctuation keyboard", NumberKind::Decimal, KeyboardType::NumbersAndPunctuation,
         QStringLiteral("1234567890123456.55")},
        {"price on the decimal pad", NumberKind::Decimal, KeyboardType::DecimalPad,
         QStringLiteral("12345678901234567.8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextField* field = addField(c.keyboard);
        tradekit::setNumberInput(field, c.kind);
        numberfield::expectRefused(field, QString());
        // The second round starts from text. From an empty field alone, a refused paste that
        // leaves the text as it was looks the same as one that clears it.
        numberfield::expectRefused(field, QStringLiteral("100"));
        // expectRefused has left the field empty, so the paste at the end of its text puts in the
        // valid value alone.
        numberfield::paste(field, c.valid);
        EXPECT_EQ(field->text(), c.valid);
        // One more character is refused, typed or pasted.
        numberfield::type(field, QStringLiteral("5"));
        // One check serves both attempts: had either 5 got in, the text would be 20 characters
        // long.
        numberfield::paste(field, QStringLiteral("5"));
        EXPECT_EQ(field->text(), c.valid);
        field->setText(QString());
        // The same value once more, key by key: 19 keys are taken and the twentieth is refused, so
        // the limit does not hang on how the text arrives.
        numberfield::type(field, c.valid + QStringLiteral("5"));
        EXPECT_EQ(field->text(), c.valid) << "typed: the key past the last is refused";
        delete field;
    }
}

TEST_F(NumberInputTest, DecimalsTakeOnePointAfterADigitAndWholeNumbersNone)
{
    TextField* price = addField(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(price, NumberKind::Decimal);
    numberfield::type(price, QStringLiteral("1.23"));
    EXPECT_EQ(price->text(), QStringLiteral("1.23"));
    // Deleting the digit before the point would leave ".23": refused.
    price->lineEdit()->setCursorPosition(1);
    // The cursor stands between the 1 and the point. The call reports the refusal by returning
    // false, and the text check shows that nothing went.
    EXPECT_FALSE(price->deleteBackward());
    EXPECT_EQ(price->text(), QStringLiteral("1.23"));
    // Pasted at the end this would make 1.234.5, with two points. It is refused whole, not cut
    // down to the digits that would fit.
    numberfield::paste(price, QStringLiteral("4.5"));
    EXPECT_EQ(price->text(), QStringLiteral("1.23"));

    TextField* quantity = addField(KeyboardType::NumbersAndPunctuation);
    tradekit::setNumberInput(quantity, NumberKind::Whole);
    // The keyboard is the one the decimal field above has, so the refusal comes from the kind. The
    // field stays empty and keeps neither the 0 nor a joined 05.
    numberfield::paste(quantity, QStringLiteral("0.5"));
    EXPECT_EQ(quantity->text(), QString());
}

// Typed key by key, a point the field refuses stops the keys after it: the
// field keeps what came before the point, never the digits of both sides
// joined into another number.
TEST_F(NumberInputTest, KeysAfterARefusedPointAreNeverJoinedToTheNumber)
{
    struct Case {
        const char* name;
        NumberKind kind;
        KeyboardType keyboard;
        // UTF-16 literals, because the ideographic full stop and the full-width point in the table
        // are outside Latin-1.
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {
        {"whole yuan on the number pad", NumberKind::Whole, KeyboardType::NumberPad, u"1000.00", u"1000"},
        {"whole yuan, three decimals", NumberKind::Whole, KeyboardType::NumberPad, u"100000.555", u"100000"},
        {"a quantity", NumberKind::Whole, KeyboardType::NumbersAndPunctuation, u"100.5", u"100"},
        {"a lone zero", NumberKind::Whole, KeyboardType::NumbersAndPunctuation, u"0.5", u"0"},
        {"the input method's full stop", NumberKind::Whole, KeyboardType::NumberPad, u"1000。00", u"1000"},
        {"a full-width point", NumberKind::Whole, KeyboardType::NumbersAndPunctuation, u"10．5", u"10"},
        {"money on the number pad", NumberKind::Money, KeyboardType::NumberPad, u"500.55", u"500"},
        {"a point before any digit", NumberKind::Decimal, KeyboardType::NumbersAndPunctuation, u".5", u""},
        {"a second point", NumberKind::Decimal, KeyboardType::NumbersAndPunctuation, u"1.2.3", u"1.2"},
        // No point refused: the keys go on.
        {"a third decimal", NumberKind::Money, KeyboardType::NumbersAndPunctuation, u"10.555", u"10.55"},
        {"a thousands separator", NumberKind::Whole, KeyboardType::NumbersAndPunctuation, u"1,000", u"1000"},
        // A mobile number has no decimals to lose.
        {"a mobile number", NumberKind::Digits, KeyboardType::NumberPad, u"138.0013.8000", u"13800138000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextField* field = addField(c.keyboard);
        tradekit::setNumberInput(field, c.kind);
        // In 1.2.3 the first point is taken, the second is refused and holds the typing, and the 3
        // is dropped: 1.2 stays, not 1.23. In 10.555 the refused key is a digit, which holds
        // nothing.
        numberfield::type(field, QString::fromUtf16(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf16(c.kept));
        delete field;
    }
}

// The keys go in again once the customer edits the field; a paste refused
// whole stops nothing.
TEST_F(NumberInputTest, EditingTheFieldLetsTheKeysInAgain)
{
    TextField* field = addField(KeyboardType::NumberPad);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    tradekit::setNumberInput(field, NumberKind::Whole);
    // Brings the field to 1000 with the typing held by the refused point. The 5 is then tried as a
    // paste and as a key, and neither gets in, so a case that follows starts from a hold that only
    // its own edit can end.
    const auto held = [&] {
        field->setText(QString());
        numberfield::type(field, QStringLiteral("1000."));
        EXPECT_TRUE(field->isTypingHeld());
        numberfield::paste(field, QStringLiteral("5"));
        numberfield::type(field, QStringLiteral("5"));
        EXPECT_EQ(field->text(), QStringLiteral("1000"));
    };
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"BackSpace", [&] { field->deleteBackward(); }, "0", "1000"},
        {"the clear button", [&] { field->clearButtonTapped(); }, "7", "7"},
        {"a selection typed over", [&] { field->lineEdit()->selectAll(); }, "8", "8"},
        {"editing ended and begun", [&] {
             // Ending and beginning the editing keeps the text, so the 9 is added to 1000 and
             // gives 10009, where the clear button and the selection leave the new key alone.
             field->resignFirstResponder();
             field->becomeFirstResponder();
         }, "9", "10009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        held();
        c.edit();
        numberfield::type(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept));
        // The BackSpace case rests on this check. 1000 loses its last digit and the typed 0 brings
        // it back, so the text alone reads the same as in a field still held.
        EXPECT_FALSE(field->isTypingHeld());
    }

    field->setText(QString());
    numberfield::paste(field, QStringLiteral("1000.00"));
    EXPECT_EQ(field->text(), QString());
    numberfield::type(field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("7")) << "a refused paste holds nothing";
}

// A point with no decimal after it goes when the editing ends, before
// whoever hears of the end reads the field; the editing of a number
// already whole changes nothing.
TEST_F(NumberInputTest, ABarePointGoesWhenTheEditingEnds)
{
    // Keeps the text as the delegate finds it at the moment it is told of the end. Reading the
    // field only after resignFirstResponder would not show whether the point went before or after
    // that call.
    struct EndWatch : TextFieldDelegate {
        QString read;
        void didEndEditing(TextField& field) override { read = field.text(); }
    } watch;
    const struct {
        const char* name;
        NumberKind kind;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"money", NumberKind::Money, "500.", "500"},
        {"money, a second point", NumberKind::Money, "500..5", "500"},
        {"a price", NumberKind::Decimal, "9.", "9"},
        {"a lone zero", NumberKind::Decimal, "0.", "0"},
        {"decimals", NumberKind::Money, "500.5", "500.5"},
        {"whole", NumberKind::Whole, "500", "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField* field = addField(KeyboardType::NumbersAndPunctuation);
        field->setDelegate(&watch);
        tradekit::setNumberInput(field, c.kind);
        // For 500..5 the first point is taken, the second is refused and holds back the 5, which
        // leaves 500. until the editing ends and the bare point goes.
        numberfield::type(field, QString::fromLatin1(c.typed));
        field->resignFirstResponder();
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(watch.read, QString::fromLatin1(c.kept));
        delete field;
    }
}

TEST_F(NumberInputTest, CodeFieldsRefuseAPasteWithCharactersOfNoCode)
{
    TextField* code = addField(KeyboardType::NumberPad);
    tradekit::setCodeInput(code);
    // Borrows the number fields' table of malformed text. Each input goes into an emptied field,
    // so anything left afterwards came from the refused paste.
    for (const numberfield::Input& input : numberfield::refusedInputs()) {
        if (QStringLiteral("over-long") == QLatin1StringView(input.name))
            continue;  // a code's length is the form's code rule
        code->setText(QString());
        numberfield::paste(code, input.text);
        EXPECT_EQ(code->text(), QString()) << input.name;
    }
    // Letters are code characters, but not on the number pad.
    numberfield::paste(code, QStringLiteral("60a000"));
    EXPECT_EQ(code->text(), QString());
    numberfield::paste(code, QStringLiteral("60000012"));
    EXPECT_EQ(code->text(), QStringLiteral("60000012"));

    TextField* seat = addField(KeyboardType::Default);
    tradekit::setCodeInput(seat, tradekit::kFieldBytes);
    numberfield::paste(seat, QStringLiteral("A123456789"));
    EXPECT_EQ(seat->text(), QStringLiteral("A123456789"));
    // The seat field holds 10 characters and these 10 would make 20, past kFieldBytes. The paste
    // is refused whole, not cut at the limit.
    numberfield::paste(seat, QStringLiteral("0123456789"));
    EXPECT_EQ(seat->text(), QStringLiteral("A123456789")) << "20 characters";
    // One more character fits the length, as 11 is under the limit, so here it is the character
    // itself that is refused.
    numberfield::paste(seat, QStringLiteral("-"));
    EXPECT_EQ(seat->text(), QStringLiteral("A123456789"));
}

TEST_F(NumberInputTest, ThePriceBoxStepsOnlyToATextItsFieldHolds)
{
    auto* box = new PriceTextField(RectF(10, 150, 220, 30));
    window->addSubview(box);
    // Ends the editing before it steps, so the step starts from a finished text. The assertion
    // leaves only this lambda when it fails; the test goes on to its own checks.
    const auto typeAndStep = [&](const QString& typed, bool up) {
        ASSERT_TRUE(box->textField()->becomeFirstResponder());
        box->textField()->setText(QString());
        numberfield::type(box->textField(), typed);
        box->textField()->resignFirstResponder();
        up ? box->clickUP() : box->clickDown();
    };
    // Five characters at most: 99999 has no step up.
    box->setDigit(0);
    box->setIncrement(1);
    // With five characters a step up from 99999 would give 100000, which has six, so the text
    // stays as it was. The step down to 99998 shows that the box does step where the result fits.
    tradekit::setNumberInput(box, NumberKind::Whole, 5);
    typeAndStep(QStringLiteral("99999"), true);
    EXPECT_EQ(box->textField()->text(), QStringLiteral("99999"));
    typeAndStep(QStringLiteral("99999"), false);
    EXPECT_EQ(box->textField()->text(), QStringLiteral("99998"));
    box->setDigit(2);
    box->setIncrement(0.01f);
    // Replaces the five-character rule set on the same box. 12.34 and a step of 0.01 must read
    // exactly 12.35, with the two decimals of setDigit, though the increment is a float.
    tradekit::setNumberInput(box, NumberKind::Decimal);
    typeAndStep(QStringLiteral("12.34"), true);
    EXPECT_EQ(box->textField()->text(), QStringLiteral("12.35"));
}

TEST(DecimalOrder, DigitsOfAnyLengthCompareExactly)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1234567890123456789", "500", 1},
        {"9999999999999", "10000000000000", -1},
        {"10.1", "10.100", 0},
        {"0.5", "0.51", -1},
        {"0.6", "0.51", 1},
        {"007", "7.0", 0},
        {"-2.5", "1", -1},
        {"-2.5", "-3", 1},
        {"", "0.000", 0},
        {"abc", "0", 0},
        {"1.2.3", "0", 0},
        {"-0", "0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entrust::compareDecimals(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
            << c.a << " vs " << c.b;
        // Swapping the two sides must turn the sign, which catches a comparison that treats only
        // its first argument rightly.
        EXPECT_EQ(entrust::compareDecimals(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order)
            << c.b << " vs " << c.a;
    }
    // A price or quantity too long for millionths is not zero, and a
    // 19-digit quantity is above the maximum.
    EXPECT_FALSE(entrust::isZeroPrice(QStringLiteral("12345678901234567.8")));
    EXPECT_TRUE(entrust::isZeroPrice(QStringLiteral("0.000")));
    EXPECT_FALSE(entrust::isBelowOne(QStringLiteral("9999999999999")));
    EXPECT_FALSE(entrust::isBelowOne(QStringLiteral("1234567890123456789")));
    EXPECT_TRUE(entrust::isBelowOne(QStringLiteral("0.5")));
    // An empty quantity counts as zero, and so as below one.
    EXPECT_TRUE(entrust::isBelowOne(QString()));
    // The first argument picks the buying words. 1234567890123456789 against a maximum of 500 must
    // give the warning, though the quantity is too long for millionths.
    EXPECT_EQ(entrust::warningLine(false, QStringLiteral("10.00"), QStringLiteral("1234567890123456789"),
                                   QStringLiteral("500"), QString(), QString()),
              QStringLiteral("买入数量大于最大可买,交易可能不会成功!"));
}

} // namespace
