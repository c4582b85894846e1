// Text input: every edit goes through the keyboard type's filter and the
// delegate; secure entry; editing and the keyboard area's notifications.

#include "platform/NotificationCenter.h"
#include "platform/SecureMemory.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "MemoryScan.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QtCore/QRandomGenerator>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

class FieldRecorder : public TextFieldDelegate {
public:
    QStringList calls;
    int maxLength = -1;
    bool allowBegin = true;
    bool allowEnd = true;
    bool resignOnReturn = false;

    bool shouldBeginEditing(TextField&) override
    {
        calls.append(QStringLiteral("shouldBegin"));
        return allowBegin;
    }
    void didBeginEditing(TextField&) override { calls.append(QStringLiteral("didBegin")); }
    bool shouldEndEditing(TextField&) override
    {
        calls.append(QStringLiteral("shouldEnd"));
        return allowEnd;
    }
    void didEndEditing(TextField&) override { calls.append(QStringLiteral("didEnd")); }
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override
    {
        calls.append(QStringLiteral("change %1 %2 '%3'").arg(location).arg(length).arg(replacement));
        return maxLength < 0 || field.text().size() - length + replacement.size() <= maxLength;
    }
    bool shouldReturn(TextField& field) override
    {
        calls.append(QStringLiteral("return"));
        if (resignOnReturn)
            field.resignFirstResponder();
        return true;
    }
};

class TextFieldTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        field = new TextField(RectF(10, 100, 200, 30));
        field->setDelegate(&recorder);
        window->addSubview(field);
        field->layoutIfNeeded();
        drain();
    }
    Window* window = nullptr;
    TextField* field = nullptr;
    FieldRecorder recorder;
};

TEST_F(TextFieldTest, TheNumberPadTypesDigitsOnlyWhateverTheDesktopKeyboardSends)
{
    struct Case {
        KeyboardType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {KeyboardType::NumberPad, "12a3.4-", "1234"},
        {KeyboardType::DecimalPad, "12a3.4-", "123.4"},
        {KeyboardType::PhonePad, "+86 138*#x", "+86138*#"},
        {KeyboardType::Default, "Ab 1", "Ab 1"},
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    for (const Case& c : cases) {
        field->setText(QString());
        field->setKeyboardType(c.type);
        QTest::keyClicks(field->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
    // Pasting goes through the same filter.
    field->setText(QString());
    field->setKeyboardType(KeyboardType::NumberPad);
    QGuiApplication::clipboard()->setText(QStringLiteral("6a0b0c0d0e0f"));
    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("600000"));
}

TEST_F(TextFieldTest, AnInputRuleJudgesTheWholeTextAndRefusesAPasteWhole)
{
    // Digits only, at most six: a paste the keyboard cannot type, or that the
    // rule refuses, changes nothing and never reaches the delegate.
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setInputRule([](const QString& text) {
        return text.size() <= 6 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    });
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Case {
        const char* name;
        QString pasted;
        QString kept;
    } cases[] = {
        {"digits", QStringLiteral("123"), QStringLiteral("123")},
        {"a sign", QStringLiteral("-500"), QString()},
        {"an exponent", QStringLiteral("1e9"), QString()},
        {"full-width digits", QStringLiteral("１２"), QString()},
        {"control characters", QStringLiteral("1\x1b[31m0\a0\t0"), QString()},
        {"too long", QStringLiteral("1234567"), QString()},
    };
    for (const Case& c : cases) {
        field->setText(QString());
        recorder.calls.clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
        EXPECT_EQ(field->text(), c.kept) << c.name;
        EXPECT_EQ(recorder.calls.isEmpty(), c.kept.isEmpty()) << c.name;
    }
    // Keystrokes are edits of their own: the refused ones change nothing.
    field->setText(QString());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("-12e345678"));
    EXPECT_EQ(field->text(), QStringLiteral("123456"));
    // A paste over a selection is judged on the text it would leave.
    field->lineEdit()->setSelection(0, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("99456"));
    EXPECT_TRUE(field->acceptsText(QStringLiteral("1")));
    EXPECT_FALSE(field->acceptsText(QStringLiteral("a")));
}

// The line edit edits by itself too: a middle click pastes the desktop's
// selection (QLineEdit::insert, the call it makes), the desktop's key
// scheme deletes words. Each such change is taken back and judged as the
// field's own paste or deletion: keyboard type, rule, delegate.
TEST_F(TextFieldTest, WhatTheLineEditChangesByItselfGoesThroughTheRuleAndTheDelegate)
{
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setInputRule([](const QString& text) {
        return text.size() <= 6 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    });
    ASSERT_TRUE(field->becomeFirstResponder());
    QLineEdit* edit = field->lineEdit();
    struct Case {
        const char* name;
        QString before;
        int cursor;
        std::function<void()> edit;
        QString after;
        QStringList asked;  // the delegate's questions
    };
    const Case cases[] = {
        {"digits pasted", QStringLiteral("12"), 1, [edit] { edit->insert(QStringLiteral("34")); },
         QStringLiteral("1342"), {QStringLiteral("change 1 0 '34'")}},
        {"a sign refused whole", QStringLiteral("12"), 2, [edit] { edit->insert(QStringLiteral("-500")); },
         QStringLiteral("12"), {}},
        {"full-width digits refused", QString(), 0, [edit] { edit->insert(QStringLiteral("１２")); }, QString(), {}},
        {"too long refused", QStringLiteral("1234"), 4, [edit] { edit->insert(QStringLiteral("567")); },
         QStringLiteral("1234"), {}},
        {"over a selection", QStringLiteral("123456"), 0,
         [edit] {
             edit->setSelection(1, 3);
             edit->insert(QStringLiteral("9"));
         },
         QStringLiteral("1956"), {QStringLiteral("change 1 3 '9'")}},
        {"a deletion", QStringLiteral("123"), 2, [edit] { edit->backspace(); }, QStringLiteral("13"),
         {QStringLiteral("change 1 1 ''")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.before);
        edit->setCursorPosition(c.cursor);
        recorder.calls.clear();
        c.edit();
        EXPECT_EQ(field->text(), c.before) << "taken back at once";
        drain();
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(recorder.calls, c.asked);
    }

    // Input that follows finds the change offered first.
    field->setText(QStringLiteral("1"));
    edit->setCursorPosition(1);
    edit->insert(QStringLiteral("2"));
    QTest::keyClicks(edit, QStringLiteral("3"));
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    // A text the program sets meanwhile wins.
    edit->insert(QStringLiteral("4"));
    field->setText(QStringLiteral("7"));
    drain();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

TEST_F(TextFieldTest, TheDelegateSeesEveryChangeAsARangeAndMayRefuseIt)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    recorder.calls.clear();
    recorder.maxLength = 6;
    QTest::keyClicks(field->lineEdit(), QStringLiteral("SH600000"));
    EXPECT_EQ(field->text(), QStringLiteral("SH6000"));
    EXPECT_EQ(recorder.calls.first(), QStringLiteral("change 0 0 'S'"));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("change 6 0 '0'"));  // refused
    recorder.calls.clear();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("change 5 1 ''")}));
    EXPECT_EQ(field->text(), QStringLiteral("SH600"));
    // Typing over a selection replaces it.
    recorder.calls.clear();
    field->lineEdit()->setSelection(0, 2);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("Z"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("change 0 2 'Z'")}));
    EXPECT_EQ(field->text(), QStringLiteral("Z600"));
    // Undo would bypass the delegate and does nothing.
    QTest::keySequence(field->lineEdit(), QKeySequence::Undo);
    EXPECT_EQ(field->text(), QStringLiteral("Z600"));
}

TEST_F(TextFieldTest, AllCharactersCapitalisesWhatIsTyped)
{
    field->setAutocapitalizationType(TextField::Autocapitalization::AllCharacters);
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("sh60"));
    EXPECT_EQ(field->text(), QStringLiteral("SH60"));
}

TEST_F(TextFieldTest, SecureEntryShowsBulletsAndRefusesToCopy)
{
    field->setSecureTextEntry(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("s3cret"));
    EXPECT_EQ(field->text(), QStringLiteral("s3cret"));
    EXPECT_NE(field->lineEdit()->displayText(), QStringLiteral("s3cret"));
    EXPECT_EQ(field->lineEdit()->displayText().size(), 6);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    field->lineEdit()->selectAll();
    QTest::keySequence(field->lineEdit(), QKeySequence::Copy);
    QTest::keySequence(field->lineEdit(), QKeySequence::Cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(field->text().isEmpty());  // cut still deletes
}

// A secure field lets go of no copy of what was typed unwiped: not the
// texts an edit replaces, not the whole texts its rule judges, not the
// text it is cleared of. (The secret is made for this run and typed key
// by key, so its UTF-16 form stands only where the field put it.)
TEST_F(TextFieldTest, SecureEntryWipesEveryTextItLetsGo)
{
    field->setSecureTextEntry(true);
    field->setInputRule([](const QString& text) { return text.size() <= 200; });
    // Long, so that what frees its copies is unlikely to hand their memory
    // on at once.
    QByteArray secret = "Sf";
    while (secret.size() < 150)
        secret += QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const auto copies = [&secret] { return qnvtest::utf16OccurrencesInMemory(QLatin1StringView(secret)); };
    ASSERT_TRUE(field->becomeFirstResponder());
    for (const char c : std::as_const(secret))
        QTest::keyClick(field->lineEdit(), c);
    // A slip put right at the end, and one at the start.
    QTest::keyClick(field->lineEdit(), 'x');
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(field->lineEdit(), Qt::Key_Home);
    QTest::keyClick(field->lineEdit(), 'y');
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(field->text() == QLatin1StringView(secret));
    // The field's own text, and nothing else.
    EXPECT_EQ(copies(), 1);
    field->setText(QString());
    EXPECT_EQ(copies(), 0);
    SecureMemory::wipe(secret.data(), size_t(secret.size()));
}

TEST_F(TextFieldTest, EditingBeginsAndEndsThroughTheDelegate)
{
    recorder.allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    recorder.allowBegin = true;
    recorder.calls.clear();
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("shouldBegin"), QStringLiteral("didBegin")}));
    EXPECT_TRUE(field->isEditing());
    recorder.allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));  // forced: no question
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("didEnd"));
}

TEST_F(TextFieldTest, AClickBeginsEditingAndReturnAsksTheDelegate)
{
    Finger finger;
    finger.tap(screenPoint(field, {20, 15}));
    EXPECT_TRUE(field->isFirstResponder());
    recorder.resignOnReturn = true;
    recorder.calls.clear();
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(recorder.calls.first(), QStringLiteral("return"));
    EXPECT_FALSE(field->isFirstResponder());
}

// The border and padding beside the text are the field's: a click there
// begins editing too, the caret at the nearer end; not on a disabled field
// or one whose delegate refuses.
TEST_F(TextFieldTest, AClickBesideTheTextBeginsEditingWithTheCaretAtTheNearerEnd)
{
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setText(QStringLiteral("12345"));
    field->layoutIfNeeded();
    ASSERT_GT(field->lineEdit()->x(), 2);
    Finger finger;
    struct Case {
        qreal x;
        int caret;
    };
    for (const Case c : {Case{2, 0}, Case{197, 5}}) {
        SCOPED_TRACE(c.x);
        finger.tap(screenPoint(field, {c.x, 15}));
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_EQ(field->lineEdit()->cursorPosition(), c.caret);
        field->resignFirstResponder();
    }
    recorder.allowBegin = false;
    finger.tap(screenPoint(field, {197, 15}));
    EXPECT_FALSE(field->isFirstResponder());
    recorder.allowBegin = true;
    field->setEnabled(false);
    finger.tap(screenPoint(field, {197, 15}));
    EXPECT_FALSE(field->isFirstResponder());
}

// While a screen is being replaced (a switch put off) the keys that act do
// nothing, in a field too; what is typed, spaces included, goes in.
TEST_F(TextFieldTest, WhileTheScreenChangesReturnWaitsAndTypingGoesOn)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    recorder.resignOnReturn = true;
    const std::shared_ptr<ScreenChange> change = ScreenChange::begin(nullptr, ScreenChange::Keys::Held);
    recorder.calls.clear();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("a b"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("a b"));
    EXPECT_FALSE(recorder.calls.contains(QStringLiteral("return")));
    EXPECT_TRUE(field->isFirstResponder());
    change->end();
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("return")));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, TabWalksTheWindowsFieldsInReadingOrder)
{
    // field at (10, 100); a row of two below it, one above, one off.
    auto* above = new TextField(RectF(10, 40, 200, 30));
    auto* right = new TextField(RectF(160, 160, 100, 30));
    auto* left = new TextField(RectF(10, 160, 100, 30));
    auto* disabled = new TextField(RectF(10, 220, 100, 30));
    disabled->setEnabled(false);
    auto* hidden = new TextField(RectF(10, 260, 100, 30));
    hidden->setHidden(true);
    for (TextField* f : {above, right, left, disabled, hidden})
        window->addSubview(f);
    drain();
    ASSERT_TRUE(field->becomeFirstResponder());
    const QList<TextField*> forward{left, right, above, field};
    for (TextField* next : forward) {
        QTest::keyClick(dynamic_cast<TextField*>(Responder::firstResponder())->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(Responder::firstResponder(), next);
    }
    QTest::keyClick(field->lineEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Responder::firstResponder(), above);
    // A field whose delegate refuses is passed over.
    ASSERT_TRUE(left->becomeFirstResponder());
    recorder.allowBegin = false;
    QTest::keyClick(left->lineEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Responder::firstResponder(), above);
}

// Tab moves the typing without a click: the field being edited wears the
// keyboard's ring (whatever its border), the others do not.
TEST_F(TextFieldTest, OnlyTheFieldBeingEditedWearsTheRing)
{
    auto* rounded = new TextField(RectF(10, 160, 200, 30));
    rounded->setBorderStyle(TextField::BorderStyle::RoundedRect);
    window->addSubview(rounded);
    drain();
    const auto ringed = [](TextField* f) {
        const QImage shot = f->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        const QColor edge = shot.pixelColor(QPointF(1 * dpr, f->bounds().height() / 2 * dpr).toPoint());
        return edge == focusring::kColor;
    };
    EXPECT_FALSE(ringed(field));
    EXPECT_FALSE(ringed(rounded));
    ASSERT_TRUE(field->becomeFirstResponder());
    drain();
    EXPECT_TRUE(ringed(field));
    EXPECT_FALSE(ringed(rounded));
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    drain();
    ASSERT_EQ(Responder::firstResponder(), rounded);
    EXPECT_FALSE(ringed(field));
    EXPECT_TRUE(ringed(rounded));
    rounded->resignFirstResponder();
    drain();
    EXPECT_FALSE(ringed(rounded));
}

TEST_F(TextFieldTest, TheKeyboardAreaAnnouncesItselfAndStaysWhileTheFocusMoves)
{
    QStringList seen;
    RectF endFrame;
    auto& center = NotificationCenter::defaultCenter();
    for (const QString& name : {Keyboard::kWillShowNotification, Keyboard::kDidShowNotification,
                                Keyboard::kWillHideNotification, Keyboard::kDidHideNotification}) {
        center.addObserver(name, [&, name](const Notification& n) {
            seen.append(name);
            endFrame = n.userInfo.value(Keyboard::kFrameEndKey).toRectF();
        });
    }
    field->setKeyboardType(KeyboardType::NumberPad);
    // The desktop's own keyboard takes no room: nothing to announce, nothing
    // over the form.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(Keyboard::isVisible());
    field->resignFirstResponder();
    drain();

    // The phone's keyboard height gives the stand-in panel.
    Keyboard::setSystemKeyboardHeight(Keyboard::kDefaultHeight);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(seen, (QStringList{Keyboard::kWillShowNotification, Keyboard::kDidShowNotification}));
    EXPECT_EQ(endFrame, RectF(0, Screen::main().height() - 216, 320, 216));
    EXPECT_TRUE(Keyboard::isVisible());

    auto* other = new TextField(RectF(10, 140, 200, 30));
    window->addSubview(other);
    seen.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    drain();
    EXPECT_FALSE(seen.contains(Keyboard::kWillHideNotification));
    EXPECT_TRUE(Keyboard::isVisible());

    // An input view of its own replaces the system keyboard's room.
    auto* keypad = new View(RectF(0, 0, 320, 162));
    other->resignFirstResponder();
    drain();
    EXPECT_TRUE(seen.contains(Keyboard::kDidHideNotification));
    field->setInputView(keypad);
    seen.clear();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(Keyboard::currentInputView(), keypad);
    EXPECT_EQ(endFrame, RectF(0, Screen::main().height() - 162, 320, 162));
    field->resignFirstResponder();
    drain();
    EXPECT_EQ(keypad->superview(), nullptr);  // handed back, not deleted
    delete keypad;
}

TEST_F(TextFieldTest, ChangesPostTheTextNotificationAndEditingChanged)
{
    int notified = 0;
    int changed = 0;
    NotificationCenter::defaultCenter().addObserver(TextField::kTextDidChangeNotification,
                                                    [&](const Notification& n) {
                                                        if (n.userInfo.value(QStringLiteral("object")).value<QObject*>() == field)
                                                            ++notified;
                                                    });
    field->addTarget(Control::EditingChanged, [&](Control&) { ++changed; });
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    field->setText(QStringLiteral("set in code"));  // not a user change
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(changed, 2);
}

TEST_F(TextFieldTest, TheClearButtonAsksAndClears)
{
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setText(QStringLiteral("600000"));
    ASSERT_TRUE(field->becomeFirstResponder());
    field->clearButtonTapped();
    EXPECT_TRUE(field->text().isEmpty());
}

class ViewRecorder : public TextViewDelegate {
public:
    QStringList changes;
    bool shouldChangeText(TextView&, int location, int length, const QString& replacement) override
    {
        changes.append(QStringLiteral("%1 %2 '%3'").arg(location).arg(length).arg(replacement));
        return !replacement.contains(u'x');
    }
};

TEST_F(TextFieldTest, TextViewsFilterAndAskTooAndReadOnlyOnesTakeNothing)
{
    ViewRecorder viewRecorder;
    auto* text = new TextView(RectF(0, 200, 300, 100));
    text->setDelegate(&viewRecorder);
    window->addSubview(text);
    text->layoutIfNeeded();
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_TRUE(text->insertText(QStringLiteral("ab")));
    EXPECT_FALSE(text->insertText(QStringLiteral("x")));
    EXPECT_TRUE(text->insertText(QStringLiteral("\n")));
    EXPECT_EQ(text->text(), QStringLiteral("ab\n"));
    EXPECT_EQ(viewRecorder.changes.first(), QStringLiteral("0 0 'ab'"));
    text->setEditable(false);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(text->insertText(QStringLiteral("c")));
    EXPECT_FALSE(text->becomeFirstResponder());
}

} // namespace

// Tab walks the window's inputs in reading order (Shift+Tab back), round
// from the last to the first, past hidden and read-only ones.
TEST_F(TextFieldTest, TabWalksTheWindowsInputsInReadingOrder)
{
    auto* below = new TextField(RectF(10, 200, 200, 30));
    auto* right = new TextField(RectF(220, 100, 90, 30));
    auto* hidden = new TextField(RectF(10, 150, 200, 30));
    hidden->setHidden(true);
    auto* notes = new TextView(RectF(10, 250, 200, 60));
    auto* readOnly = new TextView(RectF(10, 320, 200, 60));
    readOnly->setEditable(false);
    for (View* v : std::initializer_list<View*>{below, right, hidden, notes, readOnly})
        window->addSubview(v);
    drain();
    // The Qt editor of the input being edited, as the desktop focus has it.
    auto editing = []() -> QWidget* {
        if (auto* f = dynamic_cast<TextField*>(Responder::firstResponder()))
            return f->lineEdit();
        if (auto* t = dynamic_cast<TextView*>(Responder::firstResponder()))
            return t->textEdit();
        return nullptr;
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    const QList<View*> forward{right, below, notes, field};
    for (View* next : forward) {
        ASSERT_TRUE(editing());
        QTest::keyClick(editing(), Qt::Key_Tab);
        drain();
        EXPECT_TRUE(next->isFirstResponder());
    }
    QTest::keyClick(editing(), Qt::Key_Backtab, Qt::ShiftModifier);
    drain();
    EXPECT_TRUE(notes->isFirstResponder());
    // A tab types nothing.
    EXPECT_TRUE(notes->text().isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(TextFieldTest, TextViewSelectionIsReadAndSetInUtf16Offsets)
{
    auto* notes = new TextView(RectF(10, 250, 200, 60));
    window->addSubview(notes);
    notes->setText(QStringLiteral("138,139"));
    notes->setSelectedRange(3);
    EXPECT_EQ(notes->selectedRange(), std::make_pair(3, 0));
    notes->setSelectedRange(2, 3);
    EXPECT_EQ(notes->selectedRange(), std::make_pair(2, 3));
    notes->setSelectedRange(40, 2);
    EXPECT_EQ(notes->selectedRange(), std::make_pair(7, 0));
}
