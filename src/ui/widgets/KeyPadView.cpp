/*
 * Runs an on-screen keypad that types into a delegate by touch, by button and from the desktop
 * keyboard. Character keys are not views: one geometry table and one key list serve both the
 * painting and the hit test, and the painted keys are kept as an image. A touch stores the key
 * under the finger in the tip view, and lifting the finger sends the tip's text. Function keys are
 * real buttons, rebuilt by the drawing when the layout changes, and all end in btnAction. Desktop
 * keys arrive through an application event filter that exists while the keypad is shown, and
 * handleKey turns them into the same delegate calls.
 */
#include "ui/widgets/KeyPadView.h"

#include "platform/RunLoop.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextInputChain.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/OverhangPlacement.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

// In key order, row by row: keyRows() numbers the letter keys 10 + 9 + 7 in this same order, so
// index 0 is Q, 9 is P, 10 is A and 19 is Z. The string and those row counts have to change
// together.
const QString kLetters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
constexpr int kLetterCount = 26;
constexpr qreal kTipHideDelay = 0.05;  // seconds after the finger lifts
constexpr qreal kWideKeyWidth = 81;    // from here the index shortcuts show their full names

// Whether a text input is being edited (it has the desktop's keys).
bool isEditingText()
{
    // The cast gives null when there is no first responder or when it is not a view, and both
    // count as not editing.
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    return input && TextInputChain::takesText(input);
}

// The text a digit key shows and types. A null string stands for no key, which callers test with
// isNull(); the ids 300 and 600 need no case of their own, since the number is the text.
QString digitText(int id)
{
    if (id == -1)
        return QString();
    if (id == KeyPadView::kDoubleZeroId)
        return QStringLiteral("00");
    if (id == KeyPadView::kTripleZeroId)
        return QStringLiteral("000");
    return QString::number(id);
}

// Ids outside the 26 letters, -1 included, give a null string. For example, kFirstLetterId + 10
// gives index 10 and so "A".
QString letterText(int id)
{
    const int index = id - KeyPadView::kFirstLetterId;
    if (index < 0 || index >= kLetterCount)
        return QString();
    return kLetters.mid(index, 1);
}

QColor darkGrey()
{
    return palette::kKeyTextDark;
}

} // namespace

// ----- KeyTipView

KeyTipView::KeyTipView(const RectF& frame) : View(frame)
{
    setBackgroundColor(clearColor());
    setOpaque(false);
    setClearsContextBeforeDrawing(true);
    // The tip lies over the keys while a finger is down, so it must not take touches meant for the
    // keypad.
    setUserInteractionEnabled(false);
}

// This is more than a label: touchesEnded() sends the same string to the delegate, so what the tip
// shows is what gets typed.
QString KeyTipView::keyText() const
{
    return m_isCharKeyboard ? letterText(m_keyId) : digitText(m_keyId);
}

void KeyTipView::drawRect(GraphicsContext& context, const RectF& rect)
{
    const QString text = keyText();
    if (text.isNull())
        return;
    if (m_isCharKeyboard) {
        // The first and the tenth letter, Q and P, sit at the ends of the top row, where
        // getPosIdByTouch() shifts the tip inwards; they get balloon pictures of their own.
        const QString balloon = m_keyId == KeyPadView::kFirstLetterId ? QStringLiteral("ZoomKeyL.png")
            : m_keyId == KeyPadView::kFirstLetterId + 9                ? QStringLiteral("ZoomKeyR.png")
                                                                       : QStringLiteral("ZoomKeyM.png");
        Gdip::drawImage(&context, rect, Gdip::getRetinaImage(balloon), QPainter::CompositionMode_SourceOver, 1);
        // The letter goes into a box half the balloon's height, 8 points down, which keeps it in
        // the upper part, above the finger.
        Gdip::drawStringInRect2(&context, true, m_fontSize, true, text,
                                RectF(0, 8, rect.width(), rect.height() / 2), TextAlignment::Center, palette::kKeyTipText);
        return;
    }
    Gdip::drawImage(&context, rect, Image::named(QStringLiteral("BtnW260H72.png")),
                    QPainter::CompositionMode_SourceOver, 1);
    Gdip::drawStringInRect2(&context, true, 22, true, text, rect, TextAlignment::Center, palette::kKeyText);
}

// ----- the desktop keyboard

// Takes the keys the keypad types from every widget of its window while the
// keypad is on screen.
class KeyPadView::KeyFilter : public QObject {
public:
    explicit KeyFilter(KeyPadView* keypad) : m_keypad(keypad) {}

protected:
    // Returning true swallows the key, so the focus widget does not see it as well; false lets it
    // travel on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Nothing up over the screens has the keys (an alert over the form).
        if (event->type() != QEvent::KeyPress || !m_keypad->isVisible() || overlays::up())
            return false;
        // Widgets only: the window object sees the same key first and hands
        // it on to its focus widget.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application, so keys of other top-level windows
        // are turned away here. The qualified call makes sure that Qt's own window() is the one
        // compared.
        if (!widget || widget->window() != m_keypad->QWidget::window())
            return false;
        return m_keypad->handleKey(*static_cast<QKeyEvent*>(event));
    }

private:
    // Not owned. The keypad owns the filter and destroys it, so this pointer stays valid for the
    // filter's life.
    KeyPadView* m_keypad;
};

// ----- KeyPadView

struct KeyPadView::ButtonStyle {
    QString face{};
    // Empty means that no separate picture is set for the pressed state.
    QString pressedFace{};
    // Null means no title at all; an empty but non-null string still sets the title, its font and
    // its colours.
    QString title{};
    int titleSize = 0;
    QColor titleColor = palette::kKeyText;
    QColor pressedTitleColor = palette::kKeyText;
    QString image{};  // drawn through the double-density loader
    // Space kept free below the title, which lifts the text by that much room; 0 leaves the insets
    // alone.
    qreal bottomInset = 0;
    bool enabled = true;
};

KeyPadView::KeyPadView(const RectF& frame, KeyPadViewDelegate* object)
    : View(frame), m_keyTipV(new KeyTipView(RectF(0, 0, 40, 90))), m_delegate(object)
{
    setBackgroundColor(palette::kKeyPadBackground);
    setClearsContextBeforeDrawing(true);
    m_keyTipV->setHidden(true);
    addSubview(m_keyTipV);
    // The keypad stands in for the desktop's keyboard: its keys are no Tab stops.
    keynav::setRole(this, keynav::Role::None);
}

// A tip that is still a subview is deleted with the keypad by the base class. Only one that
// currently sits elsewhere is deleted by hand, so it is not freed twice.
KeyPadView::~KeyPadView()
{
    m_delegate = nullptr;
    // The application would otherwise go on passing events to a filter whose keypad is half
    // destroyed.
    if (m_keyFilter)
        qApp->removeEventFilter(m_keyFilter.get());
    // The tip may be lent to the superview while a finger is down.
    if (m_keyTipV && m_keyTipV->superview() != this)
        delete m_keyTipV.data();
}

// Keyboard type 4 wins over the letter flag, so switching to letters has no effect there.
// Subclasses replace this choice, and drawing, hit test and desktop keys all ask for it here.
KeyPadView::Layout KeyPadView::layout() const
{
    if (m_keyboardType == 4)
        return Layout::NumbersOnly;
    return m_isCharKeyboard ? Layout::Letter : Layout::Digit;
}

// Values per layout and orientation: font size, left and top margin, column and row gap, key width
// and height, two face pictures, tip width and height. The widths are tuned to fill a row: ten
// portrait letters end at 2 + 10 * 28 + 9 * 4 = 318, and five landscape digit columns at 4 + 5 *
// 92 + 4 * 3 = 476.
KeyPadView::Geometry KeyPadView::geometry(Layout layout, bool landscape)
{
    switch (layout) {
    case Layout::Letter:
        return landscape ? Geometry{22, 2, 5, 5, 5, 43, 35, "KeyW86H70.png", "BtnW260H72.png", 62, 90}
                         : Geometry{22, 2, 7, 4, 13, 28, 41, "KeyW86H70.png", "BtnW260H72.png", 45, 100};
    case Layout::NumbersOnly:
        return landscape ? Geometry{25, 6, 3, 1, 1, 156, 38, "BtnW184H72.png", "BtnW260H72.png", 156, 38}
                         : Geometry{25, 6, 5, 1, 1, 102, 52, "BtnW110H96.png", "BtnW170H96.png", 102, 52};
    case Layout::PriceEntry:
        return landscape ? Geometry{25, 6, 3, 1, 1, 117, 38, "BtnW184H72.png", "BtnW260H72.png", 117, 38}
                         : Geometry{25, 6, 5, 1, 1, 77, 52, "BtnW110H96.png", "BtnW170H96.png", 77, 52};
    case Layout::Digit:
    case Layout::None:
    default:
        return landscape ? Geometry{22, 4, 8, 3, 3, 92, 36, "BtnW184H72.png", "BtnW260H72.png", 92, 36}
                         : Geometry{22, 6, 8, 2, 2, 60, 50, "BtnW110H96.png", "BtnW170H96.png", 60, 50};
    }
}

// The character keys of a layout with their rectangles, used for painting as well as for the hit
// test, so the two agree. Places without a key here are left for the buttons of the build
// functions, which repeat the same column and row arithmetic.
QList<QList<KeyPadView::Key>> KeyPadView::keyRows(Layout layout, const Geometry& g)
{
    auto col = [&g](int c) { return g.x0 + c * (g.w + g.dx); };
    auto row = [&g](int r) { return g.y0 + r * (g.h + g.dy); };
    auto key = [&](int c, int r, int id) { return Key{RectF(col(c), row(r), g.w, g.h), id}; };
    QList<QList<Key>> rows;
    switch (layout) {
    case Layout::Digit:
        // Columns 1 to 3 hold the digits. Column 0, and column 4 in the first and last row, are
        // filled by buildDigitButtons().
        rows = {{key(1, 0, 1), key(2, 0, 2), key(3, 0, 3)},
                {key(1, 1, 4), key(2, 1, 5), key(3, 1, 6), key(4, 1, 300)},
                {key(1, 2, 7), key(2, 2, 8), key(3, 2, 9), key(4, 2, 600)},
                {key(1, 3, 0), key(2, 3, kDoubleZeroId), key(3, 3, kTripleZeroId)}};
        break;
    case Layout::Letter: {
        // The second row is indented by half a key and the third by one and a half keys and a gap.
        // In portrait the rows start at 2, 16 and 48.
        const qreal starts[3] = {g.x0, g.x0 + g.w / 2, g.x0 + 1.5 * g.w + g.dx};
        const int counts[3] = {10, 9, 7};
        // Runs on across the three rows, which is what ties a key to its place in kLetters.
        int id = kFirstLetterId;
        for (int r = 0; r < 3; ++r) {
            QList<Key> keys;
            for (int k = 0; k < counts[r]; ++k)
                keys.append(Key{RectF(starts[r] + k * (g.w + g.dx), row(r), g.w, g.h), id++});
            rows.append(keys);
        }
        break;
    }
    case Layout::NumbersOnly:
    case Layout::PriceEntry:
        // Row r holds 3r + 1 to 3r + 3, so row 1 is 4, 5, 6. The 0 follows below: in the middle
        // with a button on either side, or two keys wide in the price layout, where 2 * 77 + 1 =
        // 155 in portrait.
        for (int r = 0; r < 3; ++r)
            rows.append({key(0, r, 3 * r + 1), key(1, r, 3 * r + 2), key(2, r, 3 * r + 3)});
        if (layout == Layout::NumbersOnly)
            rows.append({key(1, 3, 0)});
        else
            rows.append({Key{RectF(col(0), row(3), 2 * g.w + g.dx, g.h), 0}});
        break;
    case Layout::None:
        break;
    }
    return rows;
}

// Finds the key for a point and also sets up the tip for it: size, kind, id and place. A point in
// a gap or beyond the edge goes to a neighbouring key, so -1 comes back only when the layout has
// no keys. In the portrait digit layout the point (70, 70) lies below the first split, 8 + 50 + 1
// = 59, and above the second, 111, which gives row 1; 70 is left of 129, so the key is 4.
int KeyPadView::getPosIdByTouch(const PointF& point)
{
    const Layout shown = layout();
    Geometry g = geometry(shown, isLandscape());
    m_keyTipV->setFrame(RectF(0, 0, g.tipWidth, g.tipHeight));
    // The digit layout's landscape keys are hit one point right of where
    // they are drawn.
    if (shown == Layout::Digit && isLandscape())
        g.x0 = 5;
    const QList<QList<Key>> rows = keyRows(shown, g);
    const bool letters = shown == Layout::Letter;
    m_keyTipV->setIsCharKeyboard(letters);
    // Id -1 leaves the tip without text, so that lifting the finger types nothing.
    if (rows.isEmpty()) {
        m_keyTipV->setKeyId(-1);
        m_keyTipV->setNeedsDisplay();
        return -1;
    }

    // Rows and keys split at the middle of the gaps between them.
    const int lastRow = int(rows.size()) - 1;
    int r = 0;
    while (r < lastRow && point.y() > g.y0 + (r + 1) * g.h + (r + 0.5) * g.dy)
        ++r;
    const QList<Key>& keys = rows[r];
    int k = 0;
    // The last key is not tested: whatever lies right of the last split belongs to it. A point
    // exactly on a split goes to the key on the right.
    for (; k < keys.size() - 1; ++k) {
        qreal bound = keys[k].rect.right() + g.dx / 2;
        if (letters && r > 0)
            bound = int(bound);
        if (point.x() < bound)
            break;
    }
    const Key& hit = keys[k];

    RectF tip;
    if (letters) {
        // The balloon starts one key height and 20 points above the key. In portrait that is 61
        // points, so over the top row, at y = 7, it begins at -54, outside the keypad; this is why
        // placeTip() is needed.
        const qreal top = hit.rect.y() - g.h - 20;
        // Roughly centres the balloon on the key: in portrait it starts 8 points to the left and,
        // 45 wide, ends 9 points past a 28-point key.
        qreal left = hit.rect.x() - 1.5 * g.dx - 2;
        // At the row's ends the balloon is moved inwards. In portrait Q's runs from 1 to 46, and
        // P's, whose key starts at 290, from 275 to 320.
        if (hit.id == kFirstLetterId)
            left = 2 * g.x0 - g.dx / 2 - 1;
        else if (hit.id == kFirstLetterId + 9)
            left = hit.rect.x() - 2.5 * g.dx - g.x0 - 3;
        tip = RectF(left, top, g.tipWidth, g.tipHeight);
    } else {
        // Digit tips cover the key itself and take their width from it, so the two-key-wide 0 of
        // the price layout gets a wide tip.
        tip = RectF(hit.rect.x() - g.dx / 2, hit.rect.y(), hit.rect.width(), g.tipHeight);
    }
    // The id has to be current before the finger lifts, since touchesEnded() reads the tip and not
    // the touch position.
    m_keyTipV->setKeyId(hit.id);
    placeTip(tip);
    m_keyTipV->setNeedsDisplay();
    return hit.id;
}

// The rectangle is in the keypad's coordinates and may reach beyond its bounds, in which case the
// tip can end up in the superview.
void KeyPadView::placeTip(const RectF& rect)
{
    overhang::place(this, m_keyTipV, rect);
}

RectF KeyPadView::keyTipFrame() const
{
    return overhang::frameInOwner(this, m_keyTipV);
}

// Brings the tip home, hidden, as the topmost subview. It serves after a touch, after a drawing
// and when the keypad changes its superview.
void KeyPadView::addKeyTip()
{
    m_keyTipV->setHidden(true);
    // Read before the tip is taken out, because its position in the keypad's coordinates depends
    // on the view it sits in at that moment.
    const RectF frame = keyTipFrame();
    m_keyTipV->removeFromSuperview();
    addSubview(m_keyTipV);
    m_keyTipV->setFrame(frame);
}

void KeyPadView::didMoveToSuperview()
{
    // A tip lent to the former superview would be left behind there, so it is fetched back.
    if (m_keyTipV)
        addKeyTip();
}

void KeyPadView::hideTipSoon()
{
    // The short delay keeps the tip visible for a moment after a quick tap. The character has
    // already been sent by then.
    runAfterDelay(kTipHideDelay, [this] { addKeyTip(); }, this);
}

// Null when the layout last drawn has no such button, or before the first drawing. handleKey()
// relies on this to find out which function keys exist.
Button* KeyPadView::functionButton(int tag) const
{
    for (const QPointer<Button>& button : m_buttons) {
        if (button && button->tag() == tag)
            return button.data();
    }
    return nullptr;
}

void KeyPadView::removeFunctionButtons()
{
    for (const QPointer<Button>& button : m_buttons) {
        // The list does not keep buttons alive: an entry turns null when its button is deleted
        // elsewhere, and such entries are skipped.
        if (button)
            button->discard();
    }
    m_buttons.clear();
}

// Creates a function key, wires it to btnAction() and records it in m_buttons, where
// functionButton() and removeFunctionButtons() look for it. A button added by other means would be
// missed by both.
Button* KeyPadView::addButton(int tag, const RectF& rect, const ButtonStyle& style)
{
    auto* button = new Button(Button::Type::Custom, rect);
    button->setTag(tag);
    button->setBackgroundImage(Image::named(style.face));
    if (!style.pressedFace.isEmpty())
        button->setBackgroundImage(Image::named(style.pressedFace), Button::Highlighted);
    if (!style.image.isEmpty())
        button->setImage(Gdip::getRetinaImage(style.image));
    if (!style.title.isNull()) {
        button->setTitle(style.title);
        UtilView::setTitleFont(button, Fonts::boldSystemFont(style.titleSize));
        button->setTitleColor(style.titleColor);
        button->setTitleColor(style.pressedTitleColor, Button::Highlighted);
    }
    if (style.bottomInset > 0)
        button->setTitleEdgeInsets(EdgeInsets{0, 0, style.bottomInset, 0});
    button->setEnabled(style.enabled);
    // Keys: "11" is typed by two quick taps on 1.
    button->setStepsOnRepeatedTaps(true);
    button->addTarget(Control::TouchUpInside, [this](Control& sender) { btnAction(static_cast<Button&>(sender)); });
    addSubview(button);
    m_buttons.append(button);
    return button;
}

void KeyPadView::buildDigitButtons(const Geometry& g)
{
    auto col = [&g](int c) { return g.x0 + c * (g.w + g.dx); };
    auto row = [&g](int r) { return g.y0 + r * (g.h + g.dy); };
    // Landscape keys are 92 wide and show the full index names; portrait keys are 60 wide and show
    // the short ones.
    const bool wide = g.w >= kWideKeyWidth;
    addButton(kHideTag, RectF(col(0), row(0), g.w, g.h), {.face = QString::fromLatin1(g.img1),
                                                          .image = QStringLiteral("keyboard.png")});
    addButton(kDeleteTag, RectF(col(4), row(0), g.w, g.h - 1),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
               .image = QStringLiteral("delKey.png")});
    // A shared base for the two index shortcuts, copied below so that just the title differs.
    const ButtonStyle index{.face = QString::fromLatin1(g.img1), .titleSize = g.font - 4, .titleColor = darkGrey(),
                            .pressedTitleColor = palette::kKeyText};
    ButtonStyle shanghai = index;
    shanghai.title = wide ? QStringLiteral("上证指数") : QStringLiteral("上证");
    addButton(kShanghaiTag, RectF(col(0), row(1), g.w, g.h), shanghai);
    ButtonStyle shenzhen = index;
    shenzhen.title = wide ? QStringLiteral("深证成指") : QStringLiteral("深证");
    addButton(kShenzhenTag, RectF(col(0), row(2), g.w, g.h), shenzhen);
    addButton(kSwitchTag, RectF(col(0), row(3), g.w, g.h - 1),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
               .title = QStringLiteral("ABC"), .titleSize = g.font - 3, .pressedTitleColor = darkGrey()});
    addButton(kReturnTag, RectF(col(4), row(3), g.w, g.h - 1),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
               .title = QStringLiteral("搜索"), .titleSize = g.font - 4, .pressedTitleColor = darkGrey()});
}

void KeyPadView::buildLetterButtons(const Geometry& g)
{
    // The letter layout's first two rows hold no buttons. In the third, hide and delete stand on
    // either side of the seven letters; the fourth consists of buttons alone.
    const qreal row2 = g.y0 + 2 * (g.h + g.dy);
    const qreal row3 = g.y0 + 3 * (g.h + g.dy);
    const qreal sideWidth = g.x0 + 1.5 * g.w;
    // The same start as the third letter row in keyRows(); the delete key is placed seven key
    // steps further on, right after M. In portrait that is 48 + 7 * 32 = 272.
    const qreal zStart = g.x0 + 1.5 * g.w + g.dx;
    addButton(kHideTag, RectF(g.x0, row2, sideWidth, g.h),
              {.face = QString::fromLatin1(g.img1), .image = QStringLiteral("keyboard.png")});
    addButton(kDeleteTag, RectF(zStart + 7 * (g.w + g.dx), row2, sideWidth, g.h),
              {.face = QStringLiteral("BtnW170H96.png"), .image = QStringLiteral("delKey.png")});
    // Cut to whole points: 4 + 70 = 74 in portrait, 5 + 107.5 becomes 112 in landscape. In
    // portrait the last row is then 2 to 76 for the switch key, 81 to 237 for the space bar and
    // 243 to 317 for the search key.
    const qreal w3 = int(g.dx + 2.5 * g.w);
    addButton(kSwitchTag, RectF(g.x0, row3, w3, g.h),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QStringLiteral("BtnW184H72.png"),
               .title = QStringLiteral("123"), .titleSize = g.font - 4, .pressedTitleColor = darkGrey()});
    addButton(kSpaceTag, RectF(g.x0 + g.dx + w3 + 1, row3, 5 * g.w + 4 * g.dx, g.h),
              {.face = QStringLiteral("BtnW420H80.png")});
    addButton(kReturnTag, RectF(g.x0 + w3 + 5 * g.w + 6 * g.dx + 3, row3, w3, g.h),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QStringLiteral("BtnW184H72.png"),
               .title = QStringLiteral("搜索"), .titleSize = g.font - 5, .pressedTitleColor = darkGrey()});
}

void KeyPadView::buildNumbersButtons(const Geometry& g)
{
    const qreal row3 = g.y0 + 3 * (g.h + g.dy);
    // The extra key types whatever text the owner has set. Without one it is still shown, blank
    // and disabled, so the row keeps its shape and neither a tap nor a desktop key can trigger it.
    addButton(kExtraTag, RectF(g.x0, row3, g.w, g.h - 1),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
               .title = m_noneKeyTxt.isNull() ? QStringLiteral("") : m_noneKeyTxt, .titleSize = g.font + 3,
               .pressedTitleColor = darkGrey(), .bottomInset = 0.3 * g.h, .enabled = !m_noneKeyTxt.isEmpty()});
    addButton(kDeleteTag, RectF(g.x0 + 2 * (g.w + g.dx), row3, g.w, g.h - 1),
              {.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
               .image = QStringLiteral("delKey.png")});
}

void KeyPadView::buildPriceButtons(const Geometry& g)
{
    auto row = [&g](int r) { return g.y0 + r * (g.h + g.dy); };
    // Column 2 of the last row is free because the 0 key spans columns 0 and 1; column 3 holds the
    // function keys.
    const qreal col2 = g.x0 + 2 * (g.w + g.dx);
    const qreal col3 = g.x0 + 3 * (g.w + g.dx);
    const ButtonStyle function{.face = QString::fromLatin1(g.img2), .pressedFace = QString::fromLatin1(g.img1),
                               .titleSize = g.font - 6, .pressedTitleColor = darkGrey()};
    ButtonStyle del = function;
    del.image = QStringLiteral("delKey.png");
    addButton(kDeleteTag, RectF(col3, g.y0 - 1, g.w, g.h - 1), del);
    ButtonStyle tab = function;
    tab.title = QStringLiteral("换行");
    addButton(kTabTag, RectF(col3, row(1), g.w, g.h), tab);
    ButtonStyle save = function;
    save.title = QStringLiteral("保存");
    // 保存 carries the same tag as 搜索 in the other layouts, so the delegate gets the same return
    // call and the desktop's Enter works here too.
    addButton(kReturnTag, RectF(col3, row(2), g.w, g.h - 1), save);
    addButton(kExtraTag, RectF(col2, row(3), g.w, g.h),
              {.face = QString::fromLatin1(g.img1), .pressedFace = QString::fromLatin1(g.img2),
               .title = m_noneKeyTxt.isNull() ? QStringLiteral("") : m_noneKeyTxt, .titleSize = g.font + 3,
               .titleColor = darkGrey(), .pressedTitleColor = palette::kKeyText, .bottomInset = 0.3 * g.h,
               .enabled = !m_noneKeyTxt.isEmpty()});
    ButtonStyle hide = function;
    hide.image = QStringLiteral("keyboard.png");
    addButton(kHideTag, RectF(col3, row(3), g.w, g.h - 1), hide);
}

void KeyPadView::drawKeys(GraphicsContext& context, const RectF& rect, Layout shown, const Geometry& g)
{
    const QColor gradient[2] = {palette::kKeyGradientTop, palette::kKeyGradientBottom};
    Gdip::fillGradientRect(&context, RectF(0, 1, rect.width(), rect.height() - 1), gradient, 2);
    // Without a layout just the background is painted.
    if (shown == Layout::None)
        return;
    const Image face = Image::named(QString::fromLatin1(g.img1));
    const QColor textColor = shown == Layout::Letter ? palette::kKeyTipText : darkGrey();
    for (const QList<Key>& keys : keyRows(shown, g)) {
        for (const Key& key : keys) {
            Gdip::drawImage(&context, key.rect, face, QPainter::CompositionMode_SourceOver, 1);
            // The same functions supply the tip's text, so the key's face and the typed text
            // cannot differ.
            const QString text = shown == Layout::Letter ? letterText(key.id) : digitText(key.id);
            Gdip::drawStringInRect2(&context, true, g.font, true, text, key.rect, TextAlignment::Center, textColor);
        }
    }
}

void KeyPadView::drawLayout(GraphicsContext& context, const RectF& rect, Layout shown)
{
    // The drawn keys change only with the layout, the orientation and the
    // size: they are drawn once (face images scaled, texts laid out) and
    // then copied.
    const Geometry g = geometry(shown, isLandscape());
    QPainter& painter = context.painter();
    // Part of the comparison below, so that a change to a screen of another density renders the
    // keys anew instead of scaling a coarse picture.
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Drawn drawn{shown, isLandscape(), QRectF(rect.x(), rect.y(), rect.width(), rect.height()), scale,
                      m_noneKeyTxt};
    // A copy without the extra key's text: changing that text rebuilds the buttons but leaves the
    // painted keys as they are.
    Drawn keysFor = drawn;
    keysFor.noneKeyTxt.clear();  // the drawn keys do not show it
    if (m_drawnKeys.isNull() || !(m_drawnFor == keysFor)) {
        // Size in device pixels: 320 x 216 points at scale 2 become 640 x 432. At least one pixel
        // is kept, because QPainter cannot draw on an empty image.
        const QSize pixels = (rect.size() * scale).toSize().expandedTo(QSize(1, 1));
        m_drawnKeys = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_drawnKeys.setDevicePixelRatio(scale);
        // A new QImage has undefined contents, so it is cleared before painting.
        m_drawnKeys.fill(Qt::transparent);
        // This painter ends with the enclosing block, before the image is drawn to the screen
        // below.
        QPainter keys(&m_drawnKeys);
        keys.setRenderHints(painter.renderHints());
        // Moves the rectangle's corner to the image's origin; the keys can then be drawn with the
        // coordinates used on screen.
        keys.translate(-rect.topLeft());
        GraphicsContext keysContext(keys);
        drawKeys(keysContext, rect, shown, g);
        m_drawnFor = keysFor;
    }
    painter.drawImage(rect.topLeft(), m_drawnKeys);

    // The function buttons are views of their own: built for a layout and
    // kept while nothing they show changes.
    const bool buttonsKept = m_buttonsFor == drawn && !m_buttons.isEmpty()
        && std::all_of(m_buttons.cbegin(), m_buttons.cend(), [](const QPointer<Button>& b) { return !b.isNull(); });
    // Keeping the buttons matters beyond speed: a repaint in the middle of a tap would otherwise
    // remove the button being pressed.
    if (buttonsKept)
        return;
    removeFunctionButtons();
    // Recorded with the extra key's text, unlike m_drawnFor, because a button shows it.
    m_buttonsFor = drawn;
    switch (shown) {
    case Layout::Digit:
        buildDigitButtons(g);
        break;
    case Layout::Letter:
        buildLetterButtons(g);
        break;
    case Layout::NumbersOnly:
        buildNumbersButtons(g);
        break;
    case Layout::PriceEntry:
        buildPriceButtons(g);
        break;
    case Layout::None:
        break;
    }
}

void KeyPadView::drawRect(GraphicsContext& context, const RectF& rect)
{
    drawLayout(context, rect, layout());
    // Comes after the layout so that the tip lies above newly built buttons. It also hides the
    // tip.
    addKeyTip();
}

void KeyPadView::sendText(const QString& text)
{
    // Empty text is dropped, so an extra key without text types nothing.
    if (m_delegate && !text.isEmpty())
        m_delegate->KeyPadClick(this, text);
}

void KeyPadView::btnAction(Button& button)
{
    const int tag = button.tag();
    // Tags below kDeleteTag are the index shortcuts. They type a complete code in one call, as if
    // it were a single key.
    if (tag < kDeleteTag) {
        if (tag == kShanghaiTag)
            sendText(QStringLiteral("SH000001"));
        else if (tag == kShenzhenTag)
            sendText(QStringLiteral("SZ399001"));
        return;
    }
    m_keyTipV->setHidden(true);
    switch (tag) {
    case kDeleteTag:
        if (m_delegate)
            m_delegate->KeyPadDeleteKeyClick(this);
        break;
    case kHideTag:
        if (m_delegate)
            m_delegate->KeyPadHide(this);
        break;
    case kReturnTag:
        if (m_delegate)
            m_delegate->KeyPadReturnKeyClick(this);
        break;
    case kSwitchTag:
        // Without a delegate the layout does not switch.
        if (m_delegate) {
            m_isCharKeyboard = !m_isCharKeyboard;
            m_keyTipV->setIsCharKeyboard(m_isCharKeyboard);
            // The old id belongs to the other layout's numbering, so it is cleared together with
            // the switch. The buttons are exchanged at the next drawing and not here, where one of
            // them is still handling its tap.
            m_keyTipV->setKeyId(-1);
            setNeedsDisplay();
        }
        break;
    case kSpaceTag:
        sendText(QStringLiteral(" "));
        break;
    case kExtraTag:
        sendText(m_noneKeyTxt);
        break;
    case kTabTag:
        if (m_delegate)
            m_delegate->KeyPadTab(this);
        break;
    default:
        break;
    }
}

// Returns true when the key is used up. Function keys go through the layout's buttons, so a key
// the layout lacks is refused; characters go straight to the delegate.
bool KeyPadView::handleKey(const QKeyEvent& event)
{
    const Layout shown = layout();
    // Combinations with Ctrl, Meta or Alt are left to the desktop and its shortcuts.
    if (shown == Layout::None || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)))
        return false;
    // A key the shown layout has: the same action as tapping it.
    auto press = [this](int tag) {
        if (Button* button = functionButton(tag); button && button->isEnabled()) {
            btnAction(*button);
            return true;
        }
        return false;
    };
    switch (event.key()) {
    case Qt::Key_Backspace:
        return press(kDeleteTag);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A row the arrow keys chose (a search result) takes Enter itself.
        if (keynav::hasSelection())
            return false;
        return press(kReturnTag);
    case Qt::Key_Escape:
        // Uses the hide button as proof that the layout can be closed, but calls KeyPadEscape
        // instead of KeyPadHide, so the delegate can tell the two apart.
        if (Button* hide = functionButton(kHideTag); hide && hide->isEnabled() && m_delegate) {
            m_keyTipV->setHidden(true);
            m_delegate->KeyPadEscape(this);
            return true;
        }
        return false;
    case Qt::Key_Tab: {
        // The 换行 key as far as it goes: past the last field Tab is the
        // desktop's, which goes on to the screen's next stop.
        Button* tab = functionButton(kTabTag);
        // The delegate's answer decides: false passes Tab on to the desktop.
        return tab && tab->isEnabled() && m_delegate && m_delegate->KeyPadTab(this);
    }
    case Qt::Key_Space:
        // A button or row Tab chose away from the field takes Space, as it
        // takes Enter.
        if (keynav::hasSelection() && !isEditingText())
            return false;
        // Typed only where the layout has a space bar.
        press(kSpaceTag);
        // Taken even where there is no space bar; otherwise the focus widget would receive the
        // space.
        return true;
    default:
        break;
    }
    const QString text = event.text();
    // Keys that produce no text, such as the arrows, and texts of several characters are passed
    // on.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Typing takes the ring away from what Tab or the arrows chose.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        keynav::clearSelection();
        sendText(text);
        return true;
    }
    // The digit layout accepts letters from the desktop although it shows none, so no switch is
    // needed to type a name. In the two number layouts a letter falls through to the end, where it
    // is taken without typing.
    if (c.isLetter() && c.unicode() < 128 && (shown == Layout::Digit || shown == Layout::Letter)) {
        keynav::clearSelection();
        // Upper case matches what the letter keys type: "a" arrives as "A".
        sendText(text.toUpper());
        return true;
    }
    if (!m_noneKeyTxt.isEmpty() && text == m_noneKeyTxt)
        press(kExtraTag);
    // A character the keypad has no key for types nothing.
    return c.isPrint();
}

void KeyPadView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty())
        return;
    m_keyTipV->setHidden(false);
    getPosIdByTouch(touches.first().locationInView(this));
}

void KeyPadView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    // The tip follows the finger, so sliding to another key before lifting corrects a wrong touch.
    if (!touches.isEmpty())
        getPosIdByTouch(touches.first().locationInView(this));
}

void KeyPadView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    // The key is the one last found by touchesBegan() or touchesMoved(); the position at lifting
    // is not looked up again.
    const QString text = m_keyTipV->keyText();
    if (m_delegate && !text.isNull())
        m_delegate->KeyPadClick(this, text);
    hideTipSoon();
}

void KeyPadView::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    // A cancelled touch takes the tip away without typing.
    hideTipSoon();
}

void KeyPadView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    // A second show event without a hide in between must not install another filter, or the first
    // would be lost while still in use.
    if (!m_keyFilter) {
        m_keyFilter = std::make_unique<KeyFilter>(this);
        appevents::putInFront(m_keyFilter.get());
    }
}

void KeyPadView::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    if (m_keyFilter) {
        // Taken off at hiding so that a hidden keypad costs nothing per event; the next showing
        // puts a new filter in front.
        qApp->removeEventFilter(m_keyFilter.get());
        m_keyFilter.reset();
    }
}

// ----- KeyPadViewEx

KeyPadView::Layout KeyPadViewEx::layout() const
{
    // For other keyboard types there are no keys: the drawing stops at the background, the hit
    // test gives -1 and handleKey() refuses everything.
    return keyboardType() == 4 ? Layout::PriceEntry : Layout::None;
}

void KeyPadViewEx::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Clears out the other subviews before each drawing. The tip is spared because the keypad
    // keeps using the same one.
    for (View* subview : subviews()) {
        if (subview != keyTipV())
            subview->discard();
    }
    // Empties the list, so drawLayout() finds no buttons to keep and builds them anew at each
    // drawing. The painted key image is not affected and is still reused.
    removeFunctionButtons();
    drawLayout(context, rect, layout());
    addKeyTip();
}
