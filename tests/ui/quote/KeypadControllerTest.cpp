// The code search without a server: the query delay on the fake clock,
// the typing limits, the index keys, the shortcut codes, the field's edits
// and what it takes (pastes, input methods, keys), and the add buttons.

#include "QuoteTestSupport.h"

#include "market/model/QueryDataID.h"
#include "platform/Clock.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "ui/quote/SoftwareInfomation.h"

#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace quotetest;

namespace {

// The texts of the queued static-data requests (2939).
QStringList staticRequests()
{
    QStringList texts;
    for (const qnvtest::QueuedPacket& p : qnvtest::queuedPackets()) {
        // A body shorter than two bytes cannot hold the length read below.
        if (p.type != 2939 || p.body.size() < 2)
            continue;
        // The text is preceded by its byte count as a little-endian 16-bit number. Zero bytes are
        // taken out after decoding, so a padded text compares equal to the plain one.
        const int n = qFromLittleEndian<quint16>(p.body.constData());
        texts << QString::fromUtf8(p.body.mid(2, n)).remove(QChar(0));
    }
    return texts;
}

// Puts the search on a fake clock, so its query delay is stepped exactly and no test waits in real
// time. A test opens a search with openSearch, presses keys or edits the field, advances the
// clock, and reads what was asked from the packet queue through staticRequests.
class KeypadControllerTest : public QuoteTest {
protected:
    void SetUp() override
    {
        QuoteTest::SetUp();
        registerFake(QnvViewControllerMgr::kDetailScreen, QStringLiteral("detail"));
        show();
    }
    void TearDown() override
    {
        // The clock is a member and would otherwise outlive TearDown. Dropping it first keeps the
        // base fixture's clean-up off fake time.
        clock.reset();
        QuoteTest::TearDown();
    }
    // Pushes a search of the given view type; the result is null if the manager makes a screen of
    // another class. The queue is emptied after the push, so what the screen asks for on appearing
    // is not counted.
    KeypadController* openSearch(int viewType)
    {
        ViewController* screen = QnvViewControllerMgr::Instance()->newKeypadController(viewType);
        navigation()->pushViewController(screen, false);
        uitest::drain();
        qnvtest::clearQueue();
        // The old clock has to go before the new one is made. Assigning over it would build the
        // second while the first is still alive, and destroy the first afterwards.
        clock.reset();
        clock = std::make_unique<FakeClock>();
        return dynamic_cast<KeypadController*>(screen);
    }
    // The default gap of 0.1 s is shorter than the half-second query delay, so the keys count as
    // one run. Time also moves on after the last key.
    void type(KeypadController* search, const QStringList& keys, double gap = 0.1)
    {
        for (const QString& key : keys) {
            search->KeyPadClick(search->keyPadV(), key);
            clock->advance(gap);
        }
    }
    int autoSwitch() const { return QnvViewControllerMgr::Instance()->autoSwitchType(); }

    std::unique_ptr<FakeClock> clock;
};

TEST_F(KeypadControllerTest, FastKeysSendOneQueryHalfASecondAfterTheLast)
{
    KeypadController* search = openSearch(0);
    ASSERT_NE(search, nullptr);
    type(search, {QStringLiteral("6"), QStringLiteral("0")});
    // The third key is pressed without type(), which would advance the clock after it. The 0.49 s
    // below therefore count from this key exactly.
    search->KeyPadClick(search->keyPadV(), QStringLiteral("0"));
    clock->advance(0.49);
    EXPECT_TRUE(staticRequests().isEmpty());
    // Now 0.51 s have passed since the last key, so the two checks close in on the half second
    // from both sides.
    clock->advance(0.02);
    EXPECT_EQ(staticRequests(), QStringList{QStringLiteral("600")});
    // Two more idle seconds show that the delay fires once and does not repeat.
    clock->advance(2);
    EXPECT_EQ(staticRequests().size(), 1);

    // A key after the screen left sends nothing.
    search->KeyPadClick(search->keyPadV(), QStringLiteral("1"));
    // The screen leaves while the key's delay is still running. The queue is then cleared, so only
    // a query from that leftover delay could show up.
    navigation()->popViewController(false);
    uitest::drain();
    qnvtest::clearQueue();
    clock->advance(1);
    EXPECT_TRUE(staticRequests().isEmpty());
}

TEST_F(KeypadControllerTest, TypingStopsAtSixCharacters)
{
    KeypadController* search = openSearch(0);
    // Four characters leave room for two, so the key 000 below is cut to 00 and the field reads
    // 601300.
    type(search, {QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")});
    // Lets the query for 6013 go out and removes it, so the empty queue below speaks for the cut
    // key alone.
    clock->advance(1);
    qnvtest::clearQueue();
    search->KeyPadClick(search->keyPadV(), QStringLiteral("000"));
    EXPECT_EQ(search->displayTF()->text(), QStringLiteral("601300"));
    clock->advance(1);
    EXPECT_TRUE(staticRequests().isEmpty()) << "a cut key sends nothing";
    search->KeyPadClick(search->keyPadV(), QStringLiteral("7"));
    EXPECT_EQ(search->displayTF()->text(), QStringLiteral("601300"));

    // The sixth character hands the answer to the home screen; deleting
    // takes it back.
    search->displayTF()->setText(QStringLiteral("60000"));
    search->KeyPadClick(search->keyPadV(), QStringLiteral("0"));
    EXPECT_EQ(autoSwitch(), 1);
    search->KeyPadDeleteKeyClick(search->keyPadV());
    EXPECT_EQ(search->displayTF()->text(), QStringLiteral("60000"));
    EXPECT_EQ(autoSwitch(), 0);
}

TEST_F(KeypadControllerTest, IndexKeyOpensTheIndexOrFillsTheField)
{
    // View type 0 opens the index at once, while view type 1 further down only puts its code in
    // the field.
    KeypadController* search = openSearch(0);
    search->KeyPadClick(search->keyPadV(), QStringLiteral("SH000001"));
    uitest::drain();
    // This is far below the half-second delay, so the index opens without waiting for a query.
    clock->advance(0.01);
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH000001"));
    EXPECT_EQ(engine()->stk_name, QStringLiteral("上证指数"));
    EXPECT_EQ(engine()->stk_curType, 5);
    ASSERT_GE(stack().size(), 3);
    EXPECT_EQ(stack().last(), QStringLiteral("detail"));
    // The entry below the top is checked because going back from the detail has to land on the
    // list, not on the search.
    EXPECT_EQ(stack().at(stack().size() - 2), QStringLiteral("screen")) << "the history list under the detail";
    EXPECT_EQ(listScreen()->menuTypeValue(), 1026);
    const QList<int> types = qnvtest::queuedTypes();
    EXPECT_TRUE(types.contains(2965)) << "rise/fall statistics of the index";
    EXPECT_FALSE(staticRequests().contains(QStringLiteral("000001"))) << "no query";
    EXPECT_FALSE(types.contains(2941)) << "an index gets no ticks";

    QnvViewControllerMgr::Instance()->popToRootView(false);
    uitest::drain();
    KeypadController* pick = openSearch(1);
    pick->KeyPadClick(pick->keyPadV(), QStringLiteral("SH000001"));
    // The market prefix is dropped for the field, so SH000001 becomes 000001 and is queried after
    // the usual delay like typed digits.
    EXPECT_EQ(pick->displayTF()->text(), QStringLiteral("000001"));
    clock->advance(0.6);
    EXPECT_EQ(staticRequests(), QStringList{QStringLiteral("000001")});
}

TEST_F(KeypadControllerTest, ShortcutCodesOnTheSearchKey)
{
    struct Case {
        QString text;
        QStringList sent;  // static-data requests
        bool home;         // back on the home screen
        int menuType;      // quote list variant shown, 0 none
        ListRequest list;  // the list asked for, when menuType
    };
    // The first three texts neither ask nor move. 88 is sent as typed, 03 is replaced by the code
    // of the index, and the last four leave the search for a quote list with its own request.
    const QList<Case> cases = {
        {QStringLiteral("68"), {}, false, 0, {}},
        {QStringLiteral("91"), {}, false, 0, {}},
        {QStringLiteral("WUB584"), {}, false, 0, {}},
        {QStringLiteral("88"), {QStringLiteral("88")}, false, 0, {}},
        {QStringLiteral("03"), {QStringLiteral("SH000001")}, false, 0, {}},
        {QStringLiteral("1"), {}, true, 1001, plain(11, 509, 9, 1, 0, 10)},
        {QStringLiteral("67"), {}, true, 1001, plain(25, 509, 1, 0, 0, 10)},
        {QStringLiteral("30"), {}, true, 1002, plain(105, 145, 9, 1, 0, 10)},
        {QStringLiteral("83"), {}, true, 1019, plain(21, 160, 25, 0, 0, 10)},
    };
    // View types 0 and 2 must treat the codes alike. View type 1 has a test of its own for the
    // search key.
    for (int viewType : {0, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 in view type %2").arg(c.text).arg(viewType)));
            KeypadController* search = openSearch(viewType);
            search->displayTF()->setText(c.text);
            search->KeyPadReturnKeyClick(search->keyPadV());
            uitest::drain();
            EXPECT_EQ(staticRequests(), c.sent);
            if (c.text == u"03") {
                EXPECT_EQ(autoSwitch(), 1);
            }
            if (c.menuType) {
                // Two screens on the stack mean the search has been taken off and the list stands
                // right on the home screen.
                ASSERT_EQ(stack().size(), 2);
                EXPECT_EQ(listScreen()->menuTypeValue(), c.menuType);
                EXPECT_TRUE(listRequests().contains(c.list)) << c.list;
            } else {
                EXPECT_EQ(top(), search) << "no move";
            }
            // Fake time ends before the screens are popped. The reset in the next openSearch then
            // finds no clock, which is harmless for an empty pointer.
            clock.reset();
            QnvViewControllerMgr::Instance()->popToRootView(false);
            uitest::drain();
        }
    }

    // The diagnostics code in lower case.
    KeypadController* search = openSearch(0);
    search->displayTF()->setText(QStringLiteral("qez274"));
    // Goes through the field's own return key instead of the keypad's search key, so both ways in
    // have to know the codes.
    EXPECT_TRUE(search->shouldReturn(*search->displayTF()));
    uitest::drain();
    EXPECT_NE(dynamic_cast<SoftwareInfomation*>(top()), nullptr);
}

TEST_F(KeypadControllerTest, SearchKeySendsAtOnceAndReturnKeyHandsOverOnlyInPlainSearch)
{
    KeypadController* pick = openSearch(1);
    pick->displayTF()->setText(QStringLiteral("pfyh"));
    pick->KeyPadReturnKeyClick(pick->keyPadV());
    // The clock has not moved since the key, so the query was sent without the delay, and in
    // capitals.
    EXPECT_EQ(staticRequests(), QStringList{QStringLiteral("PFYH")});
    EXPECT_EQ(autoSwitch(), 1);
    // The search key has just set this to 1. Without the reset, the check below could not tell
    // whether the return key sets it too.
    QnvViewControllerMgr::Instance()->setAutoSwitchType(0);
    pick->shouldReturn(*pick->displayTF());
    EXPECT_EQ(autoSwitch(), 0);
}

TEST_F(KeypadControllerTest, SearchKeyTextIsCutAtACharacterBoundary)
{
    // The results fit a limit of nine bytes with two for a Chinese character. Eleven letters are
    // cut to nine; of six Chinese characters four stay (8 bytes, a fifth would make 10); one
    // letter and four characters fill 1 + 8 = 9 exactly. A character is dropped whole rather than
    // split.
    EXPECT_EQ(KeypadController::searchKeyText(QStringLiteral("abcdefghijk")), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(KeypadController::searchKeyText(QStringLiteral("浦发银行浦发")), QStringLiteral("浦发银行"));
    EXPECT_EQ(KeypadController::searchKeyText(QStringLiteral("a浦发银行浦")), QStringLiteral("A浦发银行"));
}

TEST_F(KeypadControllerTest, FieldEditsUseTheEditedRange)
{
    KeypadController* search = openSearch(0);
    TextField& field = *search->displayTF();
    field.setText(QStringLiteral("600"));
    // Deleting the whole selection empties the field: the list shows again.
    EXPECT_TRUE(search->shouldChangeCharacters(field, 0, 3, QString()));
    const ListRequest history = lastListRequest();
    EXPECT_EQ(history.list, 106);
    // Emptying the field asks for a list but must leave no query waiting, so a full second goes by
    // before the check.
    clock->advance(1);
    EXPECT_TRUE(staticRequests().isEmpty());
    // Pasting over the first character queries the new text.
    field.setText(QStringLiteral("600"));
    EXPECT_TRUE(search->shouldChangeCharacters(field, 0, 1, QStringLiteral("3")));
    // The call above only allows the edit, so the test writes the result itself: 3 over the first
    // character of 600 gives 300.
    field.setText(QStringLiteral("300"));
    clock->advance(0.6);
    EXPECT_EQ(staticRequests(), QStringList{QStringLiteral("300")});
    // More than six characters are refused, and a refused edit asks
    // nothing, so the field's spinner does not start for it.
    search->activityIndicator()->stopAnimating();
    // Three characters kept and four added would make seven, one over the limit.
    EXPECT_FALSE(search->shouldChangeCharacters(field, 3, 0, QStringLiteral("0001")));
    EXPECT_FALSE(search->activityIndicator()->isAnimating());
}

// The field takes what the keypad types (digits, letters, its space bar),
// its letters as the keypad's capitals however they come; a paste or an
// input method's text with anything else is refused whole and asks
// nothing, but for a pasted code with its market, which is its code, and a
// paste's blanks around it. Keys of the desktop keyboard type through the
// keypad.
TEST_F(KeypadControllerTest, TheFieldTakesTheKeypadsCharactersAndRefusesOtherPastesWhole)
{
    KeypadController* search = openSearch(0);
    TextField* field = search->displayTF();
    // Pastes, input-method text and keys are sent to the field's line edit below, so the field has
    // to be in editing first.
    ASSERT_TRUE(field->becomeFirstResponder());
    uitest::drain();
    enum class Way { Paste, InputMethod, Keys };
    // An empty kept text stands for a refusal: the field stays empty and no query goes out. The
    // market is taken off before the length is judged, so SH600000 passes although it has eight
    // characters, while SH6000001 still leaves seven digits and is refused.
    const struct {
        const char* name;
        Way way;
        QString input;
        QString kept;  // the field afterwards, and its query
    } cases[] = {
        {"a code", Way::Paste, QStringLiteral("600000"), QStringLiteral("600000")},
        {"pinyin initials", Way::Paste, QStringLiteral("pfyh"), QStringLiteral("PFYH")},
        {"letters and digits", Way::Paste, QStringLiteral("1e9"), QStringLiteral("1E9")},
        {"the space bar's space", Way::Paste, QStringLiteral("zg pa"), QStringLiteral("ZG PA")},
        {"a sign", Way::Paste, QStringLiteral("-500"), QString()},
        {"full-width digits", Way::Paste, QStringLiteral("１２３４"), QString()},
        {"invisible marks", Way::Paste, QStringLiteral("12\u202E3\u200B4"), QString()},
        {"a tab", Way::Paste, QStringLiteral("60\t01"), QString()},
        {"a name", Way::Paste, QStringLiteral("浦发银行"), QString()},
        {"a point", Way::Paste, QStringLiteral("600.00"), QString()},
        {"seven characters", Way::Paste, QStringLiteral("6000001"), QString()},
        {"a code with its market", Way::Paste, QStringLiteral("SH600000"), QStringLiteral("600000")},
        {"a code with its market in small letters", Way::Paste, QStringLiteral("sz000001"), QStringLiteral("000001")},
        {"a code with its market behind a point", Way::Paste, QStringLiteral("600000.SH"), QStringLiteral("600000")},
        {"a Hong Kong code with its market", Way::Paste, QStringLiteral("HK00700"), QStringLiteral("00700")},
        {"a copied line", Way::Paste, QStringLiteral(" 600000\n"), QStringLiteral("600000")},
        {"a code with no market before it", Way::Paste, QStringLiteral("QQ600000"), QString()},
        {"a market before a code too long", Way::Paste, QStringLiteral("SH6000001"), QString()},
        {"a market before letters", Way::Paste, QStringLiteral("SHPFYHXX"), QString()},
        {"an input method's letters", Way::InputMethod, QStringLiteral("zgpa"), QStringLiteral("ZGPA")},
        {"an input method's full-width digits", Way::InputMethod, QStringLiteral("６００"), QString()},
        {"an input method's name", Way::InputMethod, QStringLiteral("平安"), QString()},
        {"keys: digits and letters", Way::Keys, QStringLiteral("6a0"), QStringLiteral("6A0")},
        {"keys: a sign and a point", Way::Keys, QStringLiteral("-."), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input starts from an empty field. The second that follows lets any query still
        // waiting from the case before go out, and the queue is then cleared of it.
        field->setText(QString());
        clock->advance(1);
        qnvtest::clearQueue();
        switch (c.way) {
        case Way::Paste:
            QGuiApplication::clipboard()->setText(c.input);
            QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
            break;
        case Way::InputMethod: {
            // A commit string is how an input method delivers finished text. It arrives in one
            // piece without key presses, so it has to be checked apart from the keys.
            QInputMethodEvent commit;
            commit.setCommitString(c.input);
            QCoreApplication::sendEvent(field->lineEdit(), &commit);
            break;
        }
        case Way::Keys:
            QTest::keyClicks(field->lineEdit(), c.input);
            break;
        }
        EXPECT_EQ(field->text(), c.kept);
        clock->advance(1);
        // The query has to equal the text that was kept, and there is one per input: the three
        // keys of 6a0 come with no fake time between them and end in a single query for 6A0.
        EXPECT_EQ(staticRequests(), c.kept.isEmpty() ? QStringList() : QStringList{c.kept});
    }
}

// Escape puts the keypad away and only it: the field goes on being edited
// by the desktop's keyboard, ringed, BackSpace deleting as the digits and
// a paste type; Return still searches; Escape again leaves the search.
TEST_F(KeypadControllerTest, EscapePutsOnlyTheKeypadAwayTheFieldGoesOnTakingTheKeys)
{
    KeypadController* search = openSearch(0);
    TextField* field = search->displayTF();
    ASSERT_TRUE(field->becomeFirstResponder());
    uitest::drain();
    // Checked before Escape, since otherwise a keypad that never came up would pass as one put
    // away.
    ASSERT_TRUE(search->keyPadV()->isVisible());
    // Keys go to the line edit while the field is first responder and to the host widget
    // otherwise. The target is worked out anew for each key, because the key before may have moved
    // the focus.
    const auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = Responder::firstResponder() == field ? static_cast<QWidget*>(field->lineEdit())
                                                               : Screen::main().hostWidget();
        QTest::keyClick(target, Qt::Key(key), mods);
        uitest::drain();
    };
    // Looks for the ring's colour one point in from the left edge at half height. The grabbed
    // image is in device pixels, so points are multiplied by its ratio: at ratio 2 a field 30
    // points high is sampled at (2, 30).
    const auto ringed = [&] {
        const QImage shot = field->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        return shot.pixelColor(QPointF(1 * dpr, field->bounds().height() / 2 * dpr).toPoint()) == focusring::kColor;
    };
    press(Qt::Key_6);
    press(Qt::Key_0);
    press(Qt::Key_1);
    ASSERT_EQ(field->text(), QStringLiteral("601"));

    press(Qt::Key_Escape);
    EXPECT_FALSE(search->keyPadV()->isVisible()) << "the keypad stayed";
    // The first Escape may close only the keypad, so the search must still be the top screen.
    EXPECT_EQ(top(), search);
    EXPECT_EQ(Responder::firstResponder(), field) << "the field no longer edited";
    EXPECT_TRUE(ringed()) << "the field lost its ring";
    press(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("60"));
    press(Qt::Key_0);
    EXPECT_EQ(field->text(), QStringLiteral("600"));
    // Two zeros after 600 make 60000, which stays under the six-character limit and is taken
    // whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("00"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("60000"));
    EXPECT_FALSE(search->keyPadV()->isVisible()) << "typing brought the keypad back";
    // Typing and pasting have a delayed query of their own. It is let out and cleared here, so the
    // one seen after Return comes from Return.
    clock->advance(1);
    qnvtest::clearQueue();
    press(Qt::Key_Return);
    EXPECT_EQ(staticRequests(), QStringList{QStringLiteral("60000")}) << "Return searched nothing";

    press(Qt::Key_Escape);
    // The pointer is only compared here and not followed, since the search has left the stack.
    EXPECT_NE(top(), search) << "the second Escape left the search be";
}

TEST_F(KeypadControllerTest, AddButtonsAddAndTellTheScreenUnder)
{
    // Over the self-selected list: it asks for the list when shown again.
    engine()->selfselstocklist.clear();
    // The list has to be on the stack before the search is pushed, as the add button tells the
    // screen underneath.
    StockListViewController* list = openList(1025, 107);
    KeypadController* search = openSearch(0);
    QueryDataID entry;
    entry.code = QStringLiteral("SH600000");
    entry.name = QStringLiteral("浦发银行");
    // The entry is planted as the search result in place of a server's answer, and the table is
    // reloaded to take it in.
    engine()->securityQueryData = {entry};
    search->queryTable()->reloadData();
    Button button;
    // The tag is the row of the result the button belongs to; 0 is the only entry.
    button.setTag(0);
    search->cellRightBtnClick(&button);
    EXPECT_EQ(engine()->selfselstocklist, QStringList{QStringLiteral("SH600000")});
    // Adding only marks the list as needing new data. The request for list 107 goes out once the
    // search is popped, and the mark is cleared with it.
    EXPECT_TRUE(list->isRequestData());
    EXPECT_TRUE(button.isHidden());
    qnvtest::clearQueue();
    navigation()->popViewController(false);
    uitest::drain();
    EXPECT_EQ(lastListRequest().list, 107);
    EXPECT_FALSE(list->isRequestData());

    // Over the editor: the row appears at the top of its table.
    list->processSelfListMenu(3);
    uitest::drain();
    auto* editor = dynamic_cast<StkAddBatController*>(top());
    ASSERT_NE(editor, nullptr);
    // This search uses view type 2 and stands over the editor, so the same button call has to
    // update the editor's rows as well.
    KeypadController* adder = openSearch(2);
    entry.code = QStringLiteral("SZ000001");
    entry.name = QStringLiteral("平安银行");
    engine()->securityQueryData = {entry};
    // The button still has tag 0, which now means the newly planted entry.
    adder->cellRightBtnClick(&button);
    ASSERT_FALSE(editor->array().isEmpty());
    EXPECT_EQ(editor->array().first().code, QStringLiteral("SZ000001"));
    EXPECT_EQ(editor->array().first().name, QStringLiteral("平安银行"));
    // A refused code (held already) leaves the rows as the list is.
    adder->cellRightBtnClick(&button);
    // Comparing the two sizes catches a refused code that would still add a row to the editor.
    EXPECT_EQ(editor->array().size(), engine()->selfselstocklist.size());
}

} // namespace
