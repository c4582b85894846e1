// The price-alert editor's threshold input (keystrokes by field kind and
// decimals, the length bound, a refused key kept out of the next field,
// pasted text refused whole, the
// keypad's delete, next, save and hide keys, typed against tapped input),
// the quote of an editor opened right after another, and the centre's
// current-alert row texts and heights.

#include "AlertsTestSupport.h"

#include "peers/GateProxy.h"
#include "platform/ui/Fonts.h"
#include "ui/home/QnvMainScreenController.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <utility>

using namespace alertstest;

namespace {

class AlertInputTest : public AlertsTest {
protected:
    // A new editor on a security without an alert, shown; it has asked for its quote.
    stkPriceAlertSettingController* pushEditor(const QString& code)
    {
        auto* editor = stkPriceAlertSettingController::editorFor(code, QStringLiteral("测试"));
        navigation()->pushViewController(editor, false);
        uitest::drain();
        return editor;
    }
    // The same, its quote in.
    stkPriceAlertSettingController* openEditor(const QString& code = QStringLiteral("SH601048"))
    {
        auto* editor = pushEditor(code);
        EXPECT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
        EXPECT_TRUE(settleConnection());
        return editor;
    }
    static void focus(stkPriceAlertSettingController* editor, int tag)
    {
        TextField* field = editor->fieldOfTag(tag);
        ASSERT_TRUE(field) << tag;
        ASSERT_TRUE(field->becomeFirstResponder());
        // The keypad builds its keys when it is first drawn.
        uitest::drain();
    }
    // Taps each character on the keypad into the field being edited.
    static void tapKeys(stkPriceAlertSettingController* editor, const QString& keys)
    {
        for (const QChar key : keys)
            editor->KeyPadClick(editor->keyPadV(), QString(key));
    }
    // Types each character on the desktop keyboard.
    static void typeKeys(stkPriceAlertSettingController* editor, const QString& keys)
    {
        for (const QChar key : keys) {
            const int code = key == u'.' ? Qt::Key_Period : Qt::Key_0 + (key.unicode() - u'0');
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
            editor->keyPadV()->handleKey(press);
        }
    }
    static void pressKey(stkPriceAlertSettingController* editor, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        ASSERT_TRUE(editor->keyPadV()->handleKey(press)) << key;
        uitest::drain();
    }
    static int editedTag(stkPriceAlertSettingController* editor)
    {
        return editor->txtField() ? editor->txtField()->tag() : -1;
    }
};

} // namespace

TEST_F(AlertInputTest, KeystrokesFollowTheFieldsDigitRulesAndTheFocusStays)
{
    struct Case {
        const char* name;
        int tag;
        int priceDecimals;  // the security's price decimals (static quote)
        QString keys;
        QString text;       // the field afterwards
        float value;        // the alert's threshold afterwards
        int focusedTag;     // the field edited afterwards (-1: none)
    };
    const Case cases[] = {
        {"price with 2 decimals: the last decimal fills the field", 0, 2, QStringLiteral("12.34"),
         QStringLiteral("12.34"), 12.34f, 0},
        {"a point first is refused", 0, 2, QStringLiteral("."), QString(), -1.0f, 0},
        {"a second point is refused", 1, 2, QStringLiteral("1.."), QStringLiteral("1."), 1.0f, 1},
        {"ten digits fill the field", 0, 2, QStringLiteral("1234567890"), QStringLiteral("1234567890"),
         1234567890.0f, 0},
        {"an eleventh digit is refused", 0, 2, QStringLiteral("12345678901"), QStringLiteral("1234567890"),
         1234567890.0f, 0},
        {"a per-cent field allows 2 decimals", 100, 3, QStringLiteral("3.14"), QStringLiteral("3.14"), 3.14f, 100},
        {"price with 3 decimals takes a third", 1, 3, QStringLiteral("9.876"), QStringLiteral("9.876"), 9.876f, 1},
        {"no decimals: a digit after the point is refused", 0, 0, QStringLiteral("12.5"), QStringLiteral("12."),
         12.0f, 0},
        {"the turnover field", 102, 2, QStringLiteral("0.25"), QStringLiteral("0.25"), 0.25f, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer's quote of SH601048 has 2 decimals; the case's own count
        // stands in for another security's.
        auto* editor = openEditor();
        engine()->securitystaticlist->median = c.priceDecimals;
        engine()->securitystaticlist->code = QStringLiteral("SH601048");
        editor->responseSecurityDynamic();
        focus(editor, c.tag);
        tapKeys(editor, c.keys);
        TextField* field = editor->fieldOfTag(c.tag);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), c.text);
        const STKPriceAlertItem& item = editor->item();
        const float value = c.tag == 0 ? item.fHighPrice : c.tag == 1 ? item.fLowPrice
                          : c.tag == 100 ? item.fZF : c.tag == 101 ? item.fDF : item.fHS;
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(editedTag(editor), c.focusedTag);
        navigation()->popViewController(false);
        uitest::drain();
    }
}

TEST_F(AlertInputTest, AKeyBeyondAFullFieldIsRefusedAndNeverLandsInTheNextField)
{
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "tapped");
        auto* editor = openEditor();  // the peer's SH601048 has 2 price decimals
        focus(editor, 0);
        typed ? typeKeys(editor, QStringLiteral("7.123")) : tapKeys(editor, QStringLiteral("7.123"));
        EXPECT_EQ(editor->fieldOfTag(0)->text(), QStringLiteral("7.12"));
        EXPECT_EQ(editor->fieldOfTag(1)->text(), QString());
        EXPECT_FLOAT_EQ(editor->item().fHighPrice, 7.12f);
        EXPECT_FLOAT_EQ(editor->item().fLowPrice, -1.0f);
        EXPECT_EQ(editedTag(editor), 0);
        navigation()->popViewController(false);
        uitest::drain();
    }
}

TEST_F(AlertInputTest, APastedThresholdIsTakenOrRefusedWhole)
{
    auto* editor = openEditor();
    struct Case {
        const char* name;
        int tag;
        QString pasted;
        QString text;
        float value;
    } cases[] = {
        {"an exponent", 0, QStringLiteral("1e9"), QString(), -1.0f},
        {"a sign", 100, QStringLiteral("-5"), QString(), -1.0f},
        {"full-width digits", 101, QStringLiteral("５"), QString(), -1.0f},
        {"control characters", 1, QStringLiteral("1\x1b[31m0\a0\t0"), QString(), -1.0f},
        {"too many decimals", 102, QStringLiteral("1.234"), QString(), -1.0f},
        {"eleven characters", 1, QStringLiteral("12345678901"), QString(), -1.0f},
        {"a price", 0, QStringLiteral("7.5"), QStringLiteral("7.5"), 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focus(editor, c.tag);
        TextField* field = editor->fieldOfTag(c.tag);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
        EXPECT_EQ(field->text(), c.text);
        const STKPriceAlertItem& item = editor->item();
        const float value = c.tag == 0 ? item.fHighPrice : c.tag == 1 ? item.fLowPrice
                          : c.tag == 100 ? item.fZF : c.tag == 101 ? item.fDF : item.fHS;
        EXPECT_FLOAT_EQ(value, c.value);
    }
    // A paste before the text makes the value of the whole text.
    focus(editor, 0);
    TextField* high = editor->fieldOfTag(0);
    high->lineEdit()->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("1"));
    QTest::keySequence(high->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(high->text(), QStringLiteral("17.5"));
    EXPECT_FLOAT_EQ(editor->item().fHighPrice, 17.5f);
}

// A paste into 价格高于 or 价格低于, by the keyboard's paste or by the line
// edit's own (what its middle click pastes: QLineEdit::insert), is taken
// whole or refused whole; what is taken is the alert's: it stays when the
// keypad goes (the table shows the alert again) and the save sends it.
TEST_F(AlertInputTest, APasteIntoAPriceFieldReachesTheAlertWholeOrNotAtAll)
{
    auto* editor = openEditor();  // the peer's SH601048 has 2 price decimals
    enum class Way { KeyboardPaste, LineEditPaste };
    const struct {
        const char* name;
        QString pasted;
        QString text;   // the field, and the alert's value's text
        QString shown;  // the alert's value in the table, with the price's decimals
    } cases[] = {
        {"a price", QStringLiteral("6.5"), QStringLiteral("6.5"), QStringLiteral("6.50")},
        {"the price's two decimals", QStringLiteral("12.34"), QStringLiteral("12.34"), QStringLiteral("12.34")},
        {"a whole price", QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("30.00")},
        {"a sign", QStringLiteral("-6.5"), {}, {}},
        {"an exponent", QStringLiteral("1e9"), {}, {}},
        {"full-width digits", QStringLiteral("６.５"), {}, {}},
        {"spaces around", QStringLiteral(" 6.5 "), {}, {}},
        {"a second point", QStringLiteral("6.5.1"), {}, {}},
        {"a point first", QStringLiteral(".5"), {}, {}},
        {"a third decimal", QStringLiteral("6.555"), {}, {}},
        {"eleven characters", QStringLiteral("12345678901"), {}, {}},
    };
    for (const int tag : {stkPriceAlertSettingController::kTagHighPrice, stkPriceAlertSettingController::kTagLowPrice}) {
        for (const Way way : {Way::KeyboardPaste, Way::LineEditPaste}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << "field " << tag << (way == Way::KeyboardPaste ? ", Ctrl+V, " : ", own paste, ")
                                                << c.name);
                focus(editor, tag);
                TextField* field = editor->fieldOfTag(tag);
                ASSERT_TRUE(field);
                while (!field->text().isEmpty())
                    editor->KeyPadDeleteKeyClick(editor->keyPadV());
                if (way == Way::KeyboardPaste) {
                    QGuiApplication::clipboard()->setText(c.pasted);
                    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
                } else {
                    field->lineEdit()->insert(c.pasted);
                }
                uitest::drain();
                EXPECT_EQ(field->text(), c.text);
                const float value = tag == 0 ? editor->item().fHighPrice : editor->item().fLowPrice;
                EXPECT_FLOAT_EQ(value, c.text.isEmpty() ? -1.0f : c.text.toFloat());
                pressKey(editor, Qt::Key_Escape);
                EXPECT_EQ(editor->fieldOfTag(tag)->text(), c.shown) << "the table shows what the alert holds";
            }
        }
    }
    // Pasted by the line edit itself into both fields, then saved.
    for (const auto& [tag, price] : {std::pair{0, QStringLiteral("6.5")}, std::pair{1, QStringLiteral("5.25")}}) {
        focus(editor, tag);
        editor->fieldOfTag(tag)->lineEdit()->insert(price);
        uitest::drain();
    }
    const int sent = packetsSeen(3001);
    pressKey(editor, Qt::Key_Return);
    ASSERT_TRUE(waitForPackets(3001, sent + 1));
    const QJsonObject data = lastPush(300).value(QStringLiteral("data")).toObject();
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("high")).toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("low")).toDouble(), 5.25);
}

TEST_F(AlertInputTest, TheAcceptanceTestByCandidate)
{
    struct Case {
        QString text;
        QString candidate;
        int decimals;
        bool accepted;
    };
    const Case cases[] = {
        {QString(), QString(), 2, true},          {QString(), QStringLiteral("7"), 2, true},
        {QString(), QStringLiteral("."), 2, false}, {QStringLiteral("1"), QStringLiteral("a"), 2, false},
        {QStringLiteral("1"), QStringLiteral("-"), 2, false}, {QStringLiteral("1.2"), QStringLiteral("."), 2, false},
        {QStringLiteral("1.23"), QStringLiteral("4"), 2, false}, {QStringLiteral("1.23"), QStringLiteral("4"), 3, true},
        {QStringLiteral("123456789"), QStringLiteral("0"), 2, true},
        {QStringLiteral("1234567890"), QStringLiteral("1"), 2, false},
        {QStringLiteral("12"), QStringLiteral("."), 0, true}, {QStringLiteral("12."), QStringLiteral("5"), 0, false},
        // Pasted text is held to the same rules as a whole.
        {QStringLiteral("1"), QStringLiteral("2.5.1"), 2, false}, {QStringLiteral("1"), QStringLiteral("2.51"), 2, true},
        {QStringLiteral("1"), QStringLiteral("2345678901"), 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stkPriceAlertSettingController::acceptsText(c.text, c.candidate, c.decimals), c.accepted)
            << qPrintable(c.text) << " + " << qPrintable(c.candidate) << " with " << c.decimals << " decimals";
    }
}

TEST_F(AlertInputTest, KeypadKeysDeleteMoveOnHideAndSave)
{
    auto* editor = openEditor();
    focus(editor, 0);
    tapKeys(editor, QStringLiteral("8"));
    editor->KeyPadDeleteKeyClick(editor->keyPadV());
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QString());
    EXPECT_FLOAT_EQ(editor->item().fHighPrice, -1.0f) << "deleting the only character unsets the threshold";
    editor->KeyPadDeleteKeyClick(editor->keyPadV());
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QString());

    // Tab walks the fields in order; on the turnover field "换行" has no
    // next field and leaves Tab to the desktop's walk (on to the switches).
    QList<int> walked{editedTag(editor)};
    for (int i = 0; i < 4; ++i) {
        pressKey(editor, Qt::Key_Tab);
        walked << editedTag(editor);
    }
    EXPECT_EQ(walked, (QList<int>{0, 1, 100, 101, 102}));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(editor->keyPadV()->handleKey(tab));
    EXPECT_EQ(editedTag(editor), 102);

    // Escape is the keyboard key: the keypad goes, the field ends editing.
    pressKey(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->txtField(), nullptr);
    EXPECT_FALSE(Keyboard::isVisible());

    // Enter is "保存": the alert goes to the push service.
    focus(editor, 100);
    tapKeys(editor, QStringLiteral("5"));
    const int sent = packetsSeen(3001);
    pressKey(editor, Qt::Key_Return);
    ASSERT_TRUE(waitForPackets(3001, sent + 1));
    EXPECT_EQ(lastPush(300).value(QStringLiteral("data")).toObject().value(QStringLiteral("rise")).toDouble(), 5.0);
}

// Without a field being edited: a click on a row's title edits its field or
// turns its switch, and so does Enter on the row the arrows chose (the
// typed digits then go to that field, not to the code search).
TEST_F(AlertInputTest, ARowClickedOrChosenByTheArrowsEditsItsField)
{
    auto* editor = openEditor();
    TableView* table = editor->settingsTV();
    const auto titleOf = [table](const IndexPath& path) {
        auto* cell = dynamic_cast<priceAlertSettingCell2*>(table->cellForRowAtIndexPath(path));
        return cell ? cell->labelTitle : nullptr;
    };
    uitest::Finger finger;
    Label* low = titleOf({1, 1});
    ASSERT_TRUE(low);
    finger.tap(uitest::screenPoint(low, rectCenter(low->bounds())));
    uitest::drain();
    EXPECT_EQ(editedTag(editor), 1);
    pressKey(editor, Qt::Key_Escape);
    ASSERT_EQ(editor->txtField(), nullptr);

    table->scrollToRowAtIndexPath({2, 3}, TableView::ScrollPosition::Bottom, false);
    uitest::drain();
    auto* validity = dynamic_cast<priceAlertSettingCell2*>(table->cellForRowAtIndexPath({2, 3}));
    ASSERT_TRUE(validity);
    const bool once = validity->switchBtn->isOn();
    finger.tap(uitest::screenPoint(validity->labelTitle, rectCenter(validity->labelTitle->bounds())));
    uitest::drain();
    EXPECT_NE(validity->switchBtn->isOn(), once);
    EXPECT_EQ(editor->item().vailidPeriod != 0, once) << "the switch's action ran";
    table->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
    uitest::drain();

    // By the keys alone: Down to the first threshold row, Enter, digits.
    QWidget* host = Screen::main().hostWidget();
    for (int i = 0; i < 6 && editedTag(editor) < 0; ++i) {
        QTest::keyClick(host, Qt::Key_Down);
        QTest::keyClick(host, Qt::Key_Return);
        uitest::drain();
    }
    EXPECT_EQ(editedTag(editor), 0);
    typeKeys(editor, QStringLiteral("12"));
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(top(), editor);
}

TEST_F(AlertInputTest, TypedAndTappedInputGiveTheSameText)
{
    const QStringList inputs{QStringLiteral("12.345"), QStringLiteral(".5"), QStringLiteral("0.0.1"),
                             QStringLiteral("98765432101")};
    for (const QString& keys : inputs) {
        SCOPED_TRACE(qPrintable(keys));
        QStringList texts;
        for (const bool typed : {false, true}) {
            auto* editor = openEditor();
            focus(editor, 0);
            typed ? typeKeys(editor, keys) : tapKeys(editor, keys);
            texts << editor->fieldOfTag(0)->text() + u'|' + editor->fieldOfTag(1)->text()
                       + QStringLiteral("|%1").arg(editedTag(editor));
            navigation()->popViewController(false);
            uitest::drain();
        }
        EXPECT_EQ(texts.at(0), texts.at(1));
    }
}

TEST_F(AlertInputTest, TheHomeListAnsweringUnderAnEditorLeavesItsQuote)
{
    // A slow first list answer of the home screen comes while an editor
    // covers it: the home screen must not ask for its minute chart then.
    auto* editor = pushEditor(QStringLiteral("SH601048"));
    auto* homeScreen = dynamic_cast<QnvMainScreenController*>(home());
    ASSERT_TRUE(homeScreen);
    engine()->stk_code = QStringLiteral("SH600000");
    const int minutes = packetsSeen(2942);
    homeScreen->responseList(0);
    ASSERT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
    EXPECT_EQ(editor->staticData()->code, QStringLiteral("SH601048"));
    ASSERT_TRUE(settleConnection());
    EXPECT_EQ(packetsSeen(2942), minutes);
}

TEST_F(AlertInputTest, AnEditorOpenedRightAfterAnotherShowsItsOwnQuote)
{
    // New market connections go through a gate that holds them: the quote
    // requests of the first editor, and of the screen below once it is shown
    // again, are still unanswered in the socket when the second editor asks.
    qnvtest::GateProxy gate(quint16(market.port(QStringLiteral("market"))));
    ASSERT_TRUE(gate.isListening());
    NetDataComm* comm = NetDataComm::Instance();
    comm->aysncSock->m_nNetConnTimeout = 60;  // the gate is held only while the editors change
    struct Case {
        const char* name;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {"another security", QStringLiteral("SH601048"), QStringLiteral("SH600000")},
        {"the same security", QStringLiteral("SH601048"), QStringLiteral("SH601048")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settleConnection());
        gate.close();
        comm->isCreatNewSockCtx = true;
        pushEditor(c.first);
        ASSERT_TRUE(waitFor([&] { return comm->requestQueue.isEmpty() && comm->aysncSock->getAskNum() > 0; }));
        navigation()->popViewController(false);
        uitest::drain();
        auto* second = pushEditor(c.second);
        gate.open();
        ASSERT_TRUE(waitFor([&] { return second->staticData() != nullptr; }));
        EXPECT_EQ(second->staticData()->code, c.second);
        navigation()->popViewController(false);
        uitest::drain();
    }
}

TEST_F(AlertInputTest, CurrentAlertRowsByCondition)
{
    auto alert = [](float hs, float high, float low, float zf, float df, int mine) {
        STKPriceAlertItem item;
        item.code = QStringLiteral("SH600000");
        item.fHS = hs;
        item.fHighPrice = high;
        item.fLowPrice = low;
        item.fZF = zf;
        item.fDF = df;
        item.showMine = mine;
        item.bit = 3;
        return item;
    };
    struct Case {
        const char* name;
        STKPriceAlertItem item;
        QString left;
        QString right;
        qreal height;
    };
    // Three lines take three line heights, fewer at least 40.
    const qreal three = 3 * StkPriceAlertViewController::alertLineHeight();
    const qreal two = qMax<qreal>(40, 2 * StkPriceAlertViewController::alertLineHeight());
    const Case cases[] = {
        {"nothing set, notice off", alert(-1, -1, -1, -1, -1, 0), QString(), QString(), 40},
        {"all five and the notice", alert(1.5f, 10.5f, 9.8f, 5, 3, 1),
         QStringLiteral("日换手率：1.50%\n股价低于：9.800\n日跌幅度：3.00%\n"),
         QStringLiteral("股价高于：10.500\n日涨幅度：5.00%\n每日信息地雷\n"), three},
        {"turnover and fall only", alert(2, -1, -1, -1, 0, 0), QStringLiteral("日换手率：2.00%\n"),
         QStringLiteral("日跌幅度：0.00%\n"), 40},
        {"three shown: the right column is padded", alert(-1, 12, -1, 4, -1, 1),
         QStringLiteral("股价高于：12.000\n每日信息地雷\n"), QStringLiteral("日涨幅度：4.00%\n\n"), two},
        {"only the notice", alert(-1, -1, -1, -1, -1, 1), QStringLiteral("每日信息地雷\n"), QStringLiteral("\n"), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = StkPriceAlertViewController::getDspTextArray(c.item);
        EXPECT_EQ(text.left, c.left);
        EXPECT_EQ(text.right, c.right);
        EXPECT_EQ(StkPriceAlertViewController::currentAlertRowHeight(c.item), c.height);
        EXPECT_GE(StkPriceAlertViewController::alertLineHeight(), 20);
    }

    // On screen: the grey prompt of an alert without conditions, the columns
    // of the others, each alert a section under its name and code.
    engine()->stockPriceAlertArray = {cases[0].item, cases[1].item};
    engine()->stockPriceAlertArray[1].code = QStringLiteral("SZ000001");
    engine()->stockPriceAlertArray[1].name = QStringLiteral("平安银行");
    auto* centre = new StkPriceAlertViewController();
    navigation()->pushViewController(centre, false);
    uitest::drain();
    TableView* table = centre->priceAlertTbl();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(rowTexts(centre, {0, 0}), (QStringList{QStringLiteral("请设置预警条件"), QString()}));
    auto* empty = dynamic_cast<StkPriceAlertCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lText1()->textColor(), QColor(Qt::gray));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), three);
    EXPECT_EQ(empty->lText1()->textRectForBounds(empty->lText1()->bounds()).height(),
              Fonts::lineHeight(Fonts::systemFont(14))) << "one line";
    auto* full = dynamic_cast<StkPriceAlertCell*>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->lText1()->textRectForBounds(full->lText1()->bounds()).height(),
              3 * Fonts::lineHeight(Fonts::systemFont(14))) << "every line shows";
    EXPECT_EQ(rowTexts(centre, {1, 0}).value(0), cases[1].left.chopped(1));
    EXPECT_EQ(centre->titleForHeader(*table, 1), QStringLiteral("平安银行(SZ000001)"));
}
