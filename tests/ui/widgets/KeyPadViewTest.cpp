// The stock-code keypad: its layouts and buttons in both orientations, the
// hit test of the drawn keys, the key tip, the function buttons, typing on
// the desktop keyboard (the same text as tapping), and screenshots of every
// layout with a tip showing.

#include "ui/widgets/KeyPadView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

#include "platform/Clock.h"
#include "platform/ui/Screen.h"

#include "WidgetTestSupport.h"

#include <QtTest/QTest>

#include <algorithm>
#include <memory>

using namespace widgettest;

namespace {

class RecordingDelegate : public KeyPadViewDelegate {
public:
    void KeyPadClick(KeyPadView*, const QString& curChar) override { calls << curChar; }
    void KeyPadReturnKeyClick(KeyPadView*) override { calls << QStringLiteral("<return>"); }
    void KeyPadDeleteKeyClick(KeyPadView*) override { calls << QStringLiteral("<delete>"); }
    void KeyPadHide(KeyPadView*) override { calls << QStringLiteral("<hide>"); }
    void KeyPadSwitch(KeyPadView*) override { calls << QStringLiteral("<switch>"); }
    bool KeyPadTab(KeyPadView*) override
    {
        calls << QStringLiteral("<tab>");
        return true;
    }
    QStringList take()
    {
        const QStringList taken = calls;
        calls.clear();
        return taken;
    }
    QStringList calls;
};

constexpr qreal kPortraitWidth = 320;
constexpr qreal kPortraitHeight = 216;
constexpr qreal kLandscapeWidth = 480;
constexpr qreal kLandscapeHeight = 162;
constexpr qreal kKeypadY = 250;  // room above for the letter tip

class KeyPadViewTest : public WidgetTest {
protected:
    template <typename Pad = KeyPadView>
    Pad* makePad(bool landscape, int keyboardType = 0, const QString& noneKeyTxt = QString())
    {
        const RectF frame = landscape ? RectF(0, kKeypadY, kLandscapeWidth, kLandscapeHeight)
                                      : RectF(0, kKeypadY, kPortraitWidth, kPortraitHeight);
        auto* pad = new Pad(frame, &delegate);
        pad->setOrientation(landscape ? 3 : 1);
        pad->setKeyboardType(keyboardType);
        pad->setNoneKeyTxt(noneKeyTxt);
        return show(pad);
    }
    // A finger down and up at a point of the keypad.
    QStringList tapPad(KeyPadView* pad, const PointF& at)
    {
        tapAt(pad, at);
        uitest::drain();
        return delegate.take();
    }
    // A finger on the button where the 320-point screen shows it; the
    // button's action where a landscape keypad runs off the screen.
    QStringList tapButton(KeyPadView* pad, int tag)
    {
        Button* button = pad->functionButton(tag);
        EXPECT_NE(button, nullptr) << "tag " << tag;
        if (!button)
            return {};
        if (uitest::screenPoint(button, rectCenter(button->bounds())).x() < Screen::kWidth)
            tap(button);
        else
            pad->btnAction(*button);
        uitest::drain();
        return delegate.take();
    }
    QStringList type(KeyPadView* pad, Qt::Key key, const QString& text = QString())
    {
        Q_UNUSED(pad);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        return delegate.take();
    }
    void redraw(KeyPadView* pad)
    {
        pad->setNeedsDisplay();
        uitest::drain();
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Something else in the window that has the keyboard focus.
        field = new View(RectF(0, 0, 320, 40));
        window->addSubview(field);
        field->setFocusPolicy(Qt::StrongFocus);
        field->setFocus();
    }

    // A keypad at the bottom of a screen-wide container that leaves room
    // above it for the letter balloon (the screen is 320 points wide, so the
    // landscape keypads are drawn off screen), with a finger held at `at`.
    struct HeldKey {
        std::unique_ptr<View> container;
        KeyPadView* pad = nullptr;
    };
    static constexpr qreal kPadTop = 110;
    HeldKey holdKey(bool landscape, int type, bool letters, bool ex, const PointF& at)
    {
        const qreal width = landscape ? kLandscapeWidth : kPortraitWidth;
        const qreal height = landscape ? kLandscapeHeight : kPortraitHeight;
        HeldKey held{std::make_unique<View>(RectF(0, 0, width, height + kPadTop))};
        held.container->setBackgroundColor(colorWithWhite(0.95));
        KeyPadView* pad = ex ? new KeyPadViewEx(RectF(0, kPadTop, width, height), &delegate)
                             : new KeyPadView(RectF(0, kPadTop, width, height), &delegate);
        pad->setOrientation(landscape ? 4 : 1);
        pad->setKeyboardType(type);
        pad->setNoneKeyTxt(ex ? QStringLiteral(".") : QStringLiteral(","));
        pad->setIsCharKeyboard(letters);
        held.container->addSubview(pad);
        // Drawn once at the screenshot's scale, so that rendering it does
        // not draw it again (a drawing puts the tip away).
        (void)held.container->renderToImage(2);
        // What a finger held on the key does.
        pad->keyTipV()->setHidden(false);
        EXPECT_NE(pad->getPosIdByTouch(at), -1);
        EXPECT_EQ(pad->keyTipV()->superview(), held.container.get());
        held.pad = pad;
        return held;
    }

    RecordingDelegate delegate;
    View* field = nullptr;
};

// The centre of column c, row r of a grid layout.
PointF cell(const KeyPadView::Geometry& g, qreal c, qreal r)
{
    return PointF(g.x0 + c * (g.w + g.dx) + g.w / 2, g.y0 + r * (g.h + g.dy) + g.h / 2);
}

} // namespace

TEST_F(KeyPadViewTest, DigitLayoutInBothOrientations)
{
    struct Case {
        bool landscape;
        RectF one;  // the drawn key "1"
        QString shanghai;
        QString shenzhen;
    };
    for (const Case& c : {Case{false, RectF(68, 8, 60, 50), QStringLiteral("上证"), QStringLiteral("深证")},
                          Case{true, RectF(99, 8, 92, 36), QStringLiteral("上证指数"), QStringLiteral("深证成指")}}) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        KeyPadView* pad = makePad(c.landscape);
        EXPECT_EQ(pad->layout(), KeyPadView::Layout::Digit);
        const KeyPadView::Geometry g = KeyPadView::geometry(pad->layout(), c.landscape);
        EXPECT_EQ(KeyPadView::keyRows(pad->layout(), g)[0][0].rect, c.one);
        EXPECT_EQ(pad->functionButton(KeyPadView::kShanghaiTag)->currentTitle(), c.shanghai);
        EXPECT_EQ(pad->functionButton(KeyPadView::kShenzhenTag)->currentTitle(), c.shenzhen);
        EXPECT_EQ(pad->functionButton(KeyPadView::kSwitchTag)->currentTitle(), QStringLiteral("ABC"));
        EXPECT_EQ(pad->functionButton(KeyPadView::kReturnTag)->currentTitle(), QStringLiteral("搜索"));
        EXPECT_EQ(pad->functionButton(KeyPadView::kHideTag)->frame(), RectF(g.x0, g.y0, g.w, g.h));
        EXPECT_EQ(pad->functionButton(KeyPadView::kDeleteTag)->frame(),
                  RectF(g.x0 + 4 * (g.w + g.dx), g.y0, g.w, g.h - 1));
        EXPECT_EQ(Fonts::pointSize(pad->functionButton(KeyPadView::kShanghaiTag)->titleLabel()->font()), 18);
        EXPECT_EQ(Fonts::pointSize(pad->functionButton(KeyPadView::kSwitchTag)->titleLabel()->font()), 19);
        EXPECT_EQ(pad->functionButton(KeyPadView::kSpaceTag), nullptr);
        EXPECT_EQ(pad->functionButton(KeyPadView::kExtraTag), nullptr);
        // Both shortcuts type the index codes whatever their titles.
        EXPECT_EQ(tapButton(pad, KeyPadView::kShanghaiTag), QStringList{QStringLiteral("SH000001")});
        EXPECT_EQ(tapButton(pad, KeyPadView::kShenzhenTag), QStringList{QStringLiteral("SZ399001")});
        // A redraw rebuilds the buttons without piling them up.
        redraw(pad);
        redraw(pad);
        int buttons = 0;
        for (View* v : pad->subviews())
            buttons += dynamic_cast<Button*>(v) != nullptr;
        EXPECT_EQ(buttons, 6);
    }
}

TEST_F(KeyPadViewTest, TappedKeysTypeTheirWholeText)
{
    KeyPadView* pad = makePad(false);
    const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Digit, false);
    struct Case {
        PointF at;
        QString text;
    };
    const QList<Case> cases = {
        {cell(g, 1, 0), QStringLiteral("1")},     {cell(g, 3, 2), QStringLiteral("9")},
        {cell(g, 4, 1), QStringLiteral("300")},   {cell(g, 4, 2), QStringLiteral("600")},
        {cell(g, 1, 3), QStringLiteral("0")},     {cell(g, 2, 3), QStringLiteral("00")},
        {cell(g, 3, 3), QStringLiteral("000")},
        // The gap between "1" (ends at 128) and "2" (starts at 130) splits at 129.
        {PointF(128.9, 30), QStringLiteral("1")}, {PointF(129, 30), QStringLiteral("2")},
        // Left of the first key of a row (and of the hide button): that key.
        {PointF(2, 30), QStringLiteral("1")},
        // Between rows 0 and 1 (58 .. 60): the middle 59 still belongs to row 0.
        {PointF(100, 59), QStringLiteral("1")},   {PointF(100, 59.5), QStringLiteral("4")},
        // Below the last row: the last row.
        {PointF(100, 215), QStringLiteral("0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tapPad(pad, c.at), QStringList{c.text}) << c.at.x() << "," << c.at.y();
}

TEST_F(KeyPadViewTest, TipCoversTheKeyAndTheLiftTypesTheLastKeyOnly)
{
    FakeClock clock;
    KeyPadView* pad = makePad(false);
    const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Digit, false);
    // Finger down on "5", tip over it: dx/2 left of the key, the key's size.
    finger.press(uitest::screenPoint(pad, cell(g, 2, 1)), 1000);
    EXPECT_FALSE(pad->keyTipV()->isHidden());
    EXPECT_EQ(pad->keyTipV()->keyId(), 5);
    EXPECT_EQ(pad->keyTipFrame(), RectF(129, 60, 60, 50));
    // Slide onto "8", lift: only "8".
    finger.move(uitest::screenPoint(pad, cell(g, 2, 2)), 1100);
    EXPECT_EQ(pad->keyTipV()->keyId(), 8);
    EXPECT_EQ(pad->keyTipFrame(), RectF(129, 112, 60, 50));
    finger.release(uitest::screenPoint(pad, cell(g, 2, 2)), 1200);
    EXPECT_EQ(delegate.take(), QStringList{QStringLiteral("8")});
    // The tip goes 0.05 s after the lift.
    clock.advance(0.04);
    EXPECT_FALSE(pad->keyTipV()->isHidden());
    clock.advance(0.02);
    EXPECT_TRUE(pad->keyTipV()->isHidden());

    // Landscape: hit one point right of the drawn keys (key 1 drawn at
    // 99..191, hit as 100..192 up to the gap's middle at 193.5), the tip
    // with it.
    KeyPadView* wide = makePad(true);
    EXPECT_EQ(wide->getPosIdByTouch(PointF(60, 20)), 1) << "left of the row: the first key";
    EXPECT_EQ(wide->keyTipFrame(), RectF(98.5, 8, 92, 36));
    EXPECT_EQ(wide->getPosIdByTouch(PointF(193.4, 20)), 1);
    EXPECT_EQ(wide->getPosIdByTouch(PointF(193.5, 20)), 2);
    EXPECT_EQ(wide->keyTipFrame(), RectF(193.5, 8, 92, 36));
}

TEST_F(KeyPadViewTest, LetterLayoutAndItsBalloons)
{
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        KeyPadView* pad = makePad(landscape);
        EXPECT_EQ(tapButton(pad, KeyPadView::kSwitchTag), QStringList{}) << "the delegate is not told";
        uitest::drain();
        ASSERT_EQ(pad->layout(), KeyPadView::Layout::Letter);
        EXPECT_EQ(pad->functionButton(KeyPadView::kSwitchTag)->currentTitle(), QStringLiteral("123"));
        const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Letter, landscape);
        const QList<QList<KeyPadView::Key>> rows = KeyPadView::keyRows(KeyPadView::Layout::Letter, g);

        // Q: the left balloon at the keypad's left edge, well above the keypad.
        const PointF q = rows[0][0].rect.center();
        finger.press(uitest::screenPoint(pad, q), 1000);
        EXPECT_TRUE(pad->keyTipV()->isCharKeyboard());
        const RectF qTip = pad->keyTipFrame();
        EXPECT_EQ(qTip.x(), landscape ? 0.5 : 1);
        EXPECT_EQ(qTip.y(), g.y0 - g.h - 20);
        EXPECT_EQ(qTip.size(), landscape ? SizeF(62, 90) : SizeF(45, 100));
        EXPECT_EQ(pad->keyTipV()->superview(), window) << "the balloon may rise above the keypad";
        finger.release(uitest::screenPoint(pad, q), 1050);
        EXPECT_EQ(delegate.take(), QStringList{QStringLiteral("Q")});

        // P at 275 (portrait) and 416.5 (landscape); another key centred.
        EXPECT_EQ(pad->getPosIdByTouch(rows[0][9].rect.center()), KeyPadView::kFirstLetterId + 9);
        EXPECT_EQ(pad->keyTipFrame().x(), landscape ? 416.5 : 275);
        EXPECT_EQ(pad->getPosIdByTouch(rows[0][4].rect.center()), KeyPadView::kFirstLetterId + 4);
        EXPECT_EQ(pad->keyTipFrame().x(), rows[0][4].rect.x() - 1.5 * g.dx - 2);
        // Right of P, up to the keypad's edge: P.
        EXPECT_EQ(pad->getPosIdByTouch(PointF(pad->frame().width() - 0.5, q.y())), KeyPadView::kFirstLetterId + 9);
        // Row 1 starts half a key in; row 2 after the hide button; below it row 2.
        EXPECT_EQ(tapPad(pad, rows[1][0].rect.center()), QStringList{QStringLiteral("A")});
        EXPECT_EQ(rows[2][0].rect.x(), g.x0 + 1.5 * g.w + g.dx);
        EXPECT_EQ(pad->getPosIdByTouch(rows[2][6].rect.center()), KeyPadView::kFirstLetterId + 25);
        EXPECT_EQ(pad->keyTipV()->keyText(), QStringLiteral("M"));
        EXPECT_EQ(pad->getPosIdByTouch(PointF(rows[2][0].rect.center().x(), pad->frame().height() - 1)),
                  KeyPadView::kFirstLetterId + 19)
            << "a touch below the letter rows belongs to the Z row";

        EXPECT_EQ(tapButton(pad, KeyPadView::kSpaceTag), QStringList{QStringLiteral(" ")});
        EXPECT_EQ(tapButton(pad, KeyPadView::kReturnTag), QStringList{QStringLiteral("<return>")});
        EXPECT_EQ(tapButton(pad, KeyPadView::kHideTag), QStringList{QStringLiteral("<hide>")});
        EXPECT_EQ(tapButton(pad, KeyPadView::kDeleteTag), QStringList{QStringLiteral("<delete>")});
        EXPECT_EQ(tapButton(pad, KeyPadView::kSwitchTag), QStringList{});
        uitest::drain();
        EXPECT_EQ(pad->layout(), KeyPadView::Layout::Digit);
    }
}

TEST_F(KeyPadViewTest, LetterRowThreeGeometry)
{
    KeyPadView* pad = makePad(false);
    pad->setIsCharKeyboard(true);
    redraw(pad);
    // Portrait: h 41, dy 13, so row 2 at 115 and row 3 at 169.
    EXPECT_EQ(pad->functionButton(KeyPadView::kHideTag)->frame(), RectF(2, 115, 44, 41));
    EXPECT_EQ(pad->functionButton(KeyPadView::kDeleteTag)->frame(), RectF(272, 115, 44, 41));
    EXPECT_EQ(pad->functionButton(KeyPadView::kSwitchTag)->frame(), RectF(2, 169, 74, 41));
    EXPECT_EQ(pad->functionButton(KeyPadView::kSpaceTag)->frame(), RectF(81, 169, 156, 41));
    EXPECT_EQ(pad->functionButton(KeyPadView::kReturnTag)->frame(), RectF(243, 169, 74, 41));
}

TEST_F(KeyPadViewTest, NumbersOnlyLayoutAndItsExtraKey)
{
    KeyPadView* pad = makePad(false, 4);
    ASSERT_EQ(pad->layout(), KeyPadView::Layout::NumbersOnly);
    const KeyPadView::Geometry g = KeyPadView::geometry(pad->layout(), false);
    EXPECT_EQ(g.w, 102);
    Button* extra = pad->functionButton(KeyPadView::kExtraTag);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->isEnabled()) << "no extra text: the key is off";
    EXPECT_EQ(extra->frame(), RectF(6, 164, 102, 51));
    EXPECT_EQ(pad->functionButton(KeyPadView::kHideTag), nullptr);
    EXPECT_EQ(pad->functionButton(KeyPadView::kShanghaiTag), nullptr);
    // Row 3 is all "0".
    EXPECT_EQ(pad->getPosIdByTouch(PointF(10, 200)), 0);
    EXPECT_EQ(tapPad(pad, cell(g, 1, 3)), QStringList{QStringLiteral("0")});
    EXPECT_EQ(tapPad(pad, cell(g, 2, 0)), QStringList{QStringLiteral("3")});
    EXPECT_EQ(tapPad(pad, PointF(319, 120)), QStringList{QStringLiteral("9")});

    pad->setNoneKeyTxt(QStringLiteral(","));
    redraw(pad);
    extra = pad->functionButton(KeyPadView::kExtraTag);
    EXPECT_TRUE(extra->isEnabled());
    EXPECT_EQ(extra->currentTitle(), QStringLiteral(","));
    EXPECT_EQ(Fonts::pointSize(extra->titleLabel()->font()), 28);
    EXPECT_EQ(tapButton(pad, KeyPadView::kExtraTag), QStringList{QStringLiteral(",")});
    EXPECT_EQ(tapButton(pad, KeyPadView::kDeleteTag), QStringList{QStringLiteral("<delete>")});
}

TEST_F(KeyPadViewTest, PriceEntryLayout)
{
    auto* blank = makePad<KeyPadViewEx>(false, 0);
    EXPECT_EQ(blank->layout(), KeyPadView::Layout::None);
    for (View* v : blank->subviews())
        EXPECT_EQ(dynamic_cast<Button*>(v), nullptr) << "only the gradient";
    EXPECT_EQ(blank->getPosIdByTouch(PointF(100, 100)), -1);

    auto* pad = makePad<KeyPadViewEx>(false, 4, QStringLiteral("."));
    ASSERT_EQ(pad->layout(), KeyPadView::Layout::PriceEntry);
    const KeyPadView::Geometry g = KeyPadView::geometry(pad->layout(), false);
    const qreal col3 = 6 + 3 * 78;
    EXPECT_EQ(pad->functionButton(KeyPadView::kDeleteTag)->frame(), RectF(col3, 4, 77, 51));
    EXPECT_EQ(pad->functionButton(KeyPadView::kTabTag)->frame(), RectF(col3, 58, 77, 52));
    EXPECT_EQ(pad->functionButton(KeyPadView::kTabTag)->currentTitle(), QStringLiteral("换行"));
    EXPECT_EQ(pad->functionButton(KeyPadView::kReturnTag)->frame(), RectF(col3, 111, 77, 51));
    EXPECT_EQ(pad->functionButton(KeyPadView::kReturnTag)->currentTitle(), QStringLiteral("保存"));
    EXPECT_EQ(pad->functionButton(KeyPadView::kHideTag)->frame(), RectF(col3, 164, 77, 51));
    EXPECT_EQ(pad->functionButton(KeyPadView::kExtraTag)->frame(), RectF(6 + 2 * 78, 164, 77, 52));

    // The wide "0" spans two columns; its tip too.
    EXPECT_EQ(pad->getPosIdByTouch(cell(g, 0.5, 3)), 0);
    EXPECT_EQ(pad->keyTipFrame(), RectF(5.5, 164, 155, 52));
    EXPECT_EQ(tapPad(pad, cell(g, 1, 1)), QStringList{QStringLiteral("5")});
    EXPECT_EQ(tapButton(pad, KeyPadView::kExtraTag), QStringList{QStringLiteral(".")});
    EXPECT_EQ(tapButton(pad, KeyPadView::kTabTag), QStringList{QStringLiteral("<tab>")});
    EXPECT_EQ(tapButton(pad, KeyPadView::kReturnTag), QStringList{QStringLiteral("<return>")});
    EXPECT_EQ(tapButton(pad, KeyPadView::kHideTag), QStringList{QStringLiteral("<hide>")});
}

TEST_F(KeyPadViewTest, DesktopKeysTypeWhatTheKeysType)
{
    struct Case {
        const char* layout;
        Qt::Key key;
        QString text;
        QStringList typed;
    };
    const QStringList none;
    const QList<Case> cases = {
        {"digit", Qt::Key_7, QStringLiteral("7"), {QStringLiteral("7")}},
        {"digit", Qt::Key_Q, QStringLiteral("q"), {QStringLiteral("Q")}},
        {"digit", Qt::Key_Backspace, QString(), {QStringLiteral("<delete>")}},
        {"digit", Qt::Key_Return, QStringLiteral("\r"), {QStringLiteral("<return>")}},
        {"digit", Qt::Key_Enter, QStringLiteral("\r"), {QStringLiteral("<return>")}},
        {"digit", Qt::Key_Escape, QString(), {QStringLiteral("<hide>")}},
        {"digit", Qt::Key_Space, QStringLiteral(" "), none},
        {"digit", Qt::Key_Comma, QStringLiteral(","), none},
        {"letter", Qt::Key_P, QStringLiteral("p"), {QStringLiteral("P")}},
        {"letter", Qt::Key_Space, QStringLiteral(" "), {QStringLiteral(" ")}},
        {"letter", Qt::Key_3, QStringLiteral("3"), {QStringLiteral("3")}},
        {"numbers", Qt::Key_Comma, QStringLiteral(","), {QStringLiteral(",")}},
        {"numbers", Qt::Key_A, QStringLiteral("a"), none},
        {"numbers", Qt::Key_Return, QStringLiteral("\r"), none},
        {"numbers", Qt::Key_Escape, QString(), none},
        {"price", Qt::Key_Period, QStringLiteral("."), {QStringLiteral(".")}},
        {"price", Qt::Key_Tab, QStringLiteral("\t"), {QStringLiteral("<tab>")}},
        {"price", Qt::Key_Return, QStringLiteral("\r"), {QStringLiteral("<return>")}},
        {"price", Qt::Key_Escape, QString(), {QStringLiteral("<hide>")}},
        {"price", Qt::Key_0, QStringLiteral("0"), {QStringLiteral("0")}},
    };
    KeyPadView* digit = makePad(false);
    KeyPadView* letter = makePad(false);
    letter->setIsCharKeyboard(true);
    redraw(letter);
    KeyPadView* numbers = makePad(false, 4, QStringLiteral(","));
    KeyPadView* price = makePad<KeyPadViewEx>(false, 4, QStringLiteral("."));
    const QMap<QString, KeyPadView*> pads = {{QStringLiteral("digit"), digit}, {QStringLiteral("letter"), letter},
                                             {QStringLiteral("numbers"), numbers}, {QStringLiteral("price"), price}};
    for (const Case& c : cases) {
        // One keypad on screen at a time, as on the phone.
        for (KeyPadView* pad : pads)
            pad->setHidden(pad != pads.value(QString::fromLatin1(c.layout)));
        EXPECT_EQ(type(pads.value(QString::fromLatin1(c.layout)), c.key, c.text), c.typed)
            << c.layout << " key " << c.key;
    }

    // Typing and tapping give the same text.
    for (KeyPadView* pad : pads)
        pad->setHidden(pad != digit);
    const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Digit, false);
    QStringList tapped;
    QStringList typed;
    for (int i = 0; i <= 9; ++i) {
        tapped += tapPad(digit, i == 0 ? cell(g, 1, 3) : cell(g, 1 + (i - 1) % 3, (i - 1) / 3));
        typed += type(digit, Qt::Key(Qt::Key_0 + i), QString::number(i));
    }
    EXPECT_EQ(tapped, typed);
    EXPECT_EQ(tapped.join(QString()), QStringLiteral("0123456789"));

    // Off screen, the keypad takes no keys.
    digit->setHidden(true);
    EXPECT_EQ(type(digit, Qt::Key_7, QStringLiteral("7")), QStringList{});
}

TEST_F(KeyPadViewTest, NoDelegateNoCalls)
{
    KeyPadView* pad = makePad(false);
    pad->setDelegate(nullptr);
    const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Digit, false);
    tapAt(pad, cell(g, 1, 0));
    tap(pad->functionButton(KeyPadView::kSwitchTag));
    uitest::drain();
    EXPECT_EQ(pad->layout(), KeyPadView::Layout::Digit) << "without a delegate the switch key does nothing";
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(KeyPadViewTest, ScreenshotsWithATipShowing)
{
    struct Shot {
        const char* name;
        bool landscape;
        int type;
        bool letters;
        bool ex;
        PointF at;  // where the finger is held
    };
    const QList<Shot> shots = {
        {"keypad_digit_portrait", false, 0, false, false, PointF(159, 85)},
        {"keypad_digit_landscape", true, 0, false, false, PointF(240, 70)},
        {"keypad_letter_portrait", false, 0, true, false, PointF(16, 27)},
        {"keypad_letter_landscape", true, 0, true, false, PointF(460, 22)},
        {"keypad_numbers_portrait", false, 4, false, false, PointF(160, 90)},
        {"keypad_numbers_landscape", true, 4, false, false, PointF(240, 60)},
        {"keypad_price_portrait", false, 4, false, true, PointF(40, 190)},
        {"keypad_price_landscape", true, 4, false, true, PointF(180, 100)},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        const HeldKey held = holdKey(s.landscape, s.type, s.letters, s.ex, s.at);
        EXPECT_TRUE(saveScreenshot(held.container->renderToImage(2), QString::fromLatin1(s.name)));
    }
}

// The letter balloon's stem stands over the whole key held, as a raised
// key: none of the key's own letter shows half-covered beside it. Q and P
// have balloons of their own shape; E stands for the others.
TEST_F(KeyPadViewTest, LetterBalloonStemCoversTheKeyHeld)
{
    for (bool landscape : {false, true}) {
        const KeyPadView::Geometry g = KeyPadView::geometry(KeyPadView::Layout::Letter, landscape);
        const QList<QList<KeyPadView::Key>> rows = KeyPadView::keyRows(KeyPadView::Layout::Letter, g);
        for (const int index : {0, 2, 9}) {
            const RectF key = rows[0][index].rect;
            SCOPED_TRACE(testing::Message() << (landscape ? "landscape" : "portrait") << " key " << index);
            const HeldKey held = holdKey(landscape, 0, true, false, key.center());
            const QImage image = held.container->renderToImage(2);
            // The key's face, two points in from its edges (clear of its
            // shadow, which may show below the balloon), on the rendering.
            const QRect face = QRectF(2 * key.x() + 4, 2 * (key.y() + kPadTop) + 4, 2 * key.width() - 8,
                                      2 * key.height() - 8)
                                   .toAlignedRect();
            int dark = 0;
            for (int y = face.top(); y <= face.bottom(); ++y) {
                for (int x = face.left(); x <= face.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (std::max({c.red(), c.green(), c.blue()}) < 80)
                        ++dark;
                }
            }
            EXPECT_EQ(dark, 0) << "pixels of the key's letter beside the stem";
        }
    }
}
