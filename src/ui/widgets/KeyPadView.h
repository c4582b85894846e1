#pragma once
// KeyPadView: the application's own keypad, shown at the bottom of the
// screen in place of the system keyboard while the user types a security
// code, a mobile number or a price. Layouts:
// - digit: 1-9, 0, "00", "000", the code prefixes "300" and "600", the two
//   index shortcuts ("上证", "深证"), hide, delete, "ABC" and "搜索";
// - letter (QWERTY, after "ABC"): A-Z, hide, delete, "123", space, "搜索";
// - numbers only (keyboardType 4): 0-9, delete and one extra key whose text
//   is noneKeyTxt (disabled while it is null);
// - price entry (KeyPadViewEx with keyboardType 4): 0-9, the extra key,
//   delete, "换行" (next field), "保存" (save) and hide.
//
// Digit and letter keys are drawn, not controls: a finger down shows the key
// tip (KeyTipView) over the key under it, the tip follows the finger, and
// the key is typed when the finger lifts. The function keys are buttons,
// rebuilt at every drawing, so the host sets keyboardType, noneKeyTxt and
// orientation (3 and 4 are landscape) and calls setNeedsDisplay(). "ABC" /
// "123" switch the layout by themselves.
//
// The desktop keyboard types into the same delegate while the keypad is on
// screen: digits, letters (as capitals, not in the numbers-only and
// price-entry layouts), the extra key's text, space (letter layout),
// Backspace (delete), Enter (搜索 / 保存), Tab (换行) and Escape (hide), each
// where the shown layout has that key. Those keys, and every other character
// key, are taken before the focused text field sees them, so typing and
// tapping give the same text.
//
// The letter tip rises above the keypad; views clip their subviews here,
// so the tip lives in the keypad's superview, just above the keypad, while
// the keypad has one. keyTipFrame() gives its frame in keypad coordinates.
//
// Everything typed goes to the delegate, which is not owned. Main thread
// only.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <memory>

class Button;
class KeyPadView;
class KeyTipView;
class QKeyEvent;

class KeyPadViewDelegate {
public:
    virtual ~KeyPadViewDelegate() = default;
    // A drawn key, a shortcut, the space bar or the extra key: the whole
    // text to insert ("7", "000", "SH000001", "Q", " ", ",").
    virtual void KeyPadClick(KeyPadView* keypad, const QString& curChar) = 0;
    // "搜索" or "保存".
    virtual void KeyPadReturnKeyClick(KeyPadView* keypad) = 0;
    virtual void KeyPadDeleteKeyClick(KeyPadView* keypad) = 0;
    virtual void KeyPadHide(KeyPadView* keypad) = 0;
    // Escape on the desktop's keyboard while the keypad shows: by default
    // what its hide key does.
    virtual void KeyPadEscape(KeyPadView* keypad) { KeyPadHide(keypad); }
    // Part of the protocol; the keypad switches layouts itself and never
    // sends it.
    virtual void KeyPadSwitch(KeyPadView* keypad) = 0;
    // "换行": move to the next input field; false when there is none (past
    // the last field the desktop's Tab goes on to the screen's next stop).
    virtual bool KeyPadTab(KeyPadView* keypad)
    {
        Q_UNUSED(keypad);
        return false;
    }
};

// The balloon over the key under the finger.
class KeyTipView : public View {
public:
    explicit KeyTipView(const RectF& frame);

    [[nodiscard]] int keyId() const { return m_keyId; }
    void setKeyId(int id) { m_keyId = id; }
    [[nodiscard]] int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    [[nodiscard]] bool isCharKeyboard() const { return m_isCharKeyboard; }
    void setIsCharKeyboard(bool letters) { m_isCharKeyboard = letters; }

    // What keyId types in the tip's mode; a null string for none.
    [[nodiscard]] QString keyText() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    int m_keyId = -1;
    int m_fontSize = 36;
    bool m_isCharKeyboard = false;
};

class KeyPadView : public View {
public:
    enum class Layout { Digit, Letter, NumbersOnly, PriceEntry, None };

    // Button tags.
    static constexpr int kShanghaiTag = 100;
    static constexpr int kShenzhenTag = 101;
    static constexpr int kDeleteTag = 200;
    static constexpr int kHideTag = 201;
    static constexpr int kSwitchTag = 202;
    static constexpr int kReturnTag = 203;
    static constexpr int kSpaceTag = 204;
    static constexpr int kExtraTag = 205;
    static constexpr int kTabTag = 206;
    // Drawn key ids beyond the digits.
    static constexpr int kDoubleZeroId = 104;
    static constexpr int kTripleZeroId = 105;
    static constexpr int kFirstLetterId = 300;  // Q; the letters follow in QWERTY order

    // Points of one layout in one orientation: first key (x0, y0), gaps
    // (dx, dy), key size (w, h), the faces of drawn keys (img1) and of
    // function keys (img2), and the key tip's size.
    struct Geometry {
        int font;
        qreal x0, y0, dx, dy, w, h;
        const char* img1;
        const char* img2;
        qreal tipWidth, tipHeight;
    };
    // One drawn key: its rectangle and id.
    struct Key {
        RectF rect;
        int id;
    };

    KeyPadView(const RectF& frame, KeyPadViewDelegate* object);
    ~KeyPadView() override;

    [[nodiscard]] int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    [[nodiscard]] bool isLandscape() const { return m_orientation == 3 || m_orientation == 4; }
    [[nodiscard]] KeyPadViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(KeyPadViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] bool isCharKeyboard() const { return m_isCharKeyboard; }
    void setIsCharKeyboard(bool letters) { m_isCharKeyboard = letters; }
    [[nodiscard]] int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int type) { m_keyboardType = type; }
    [[nodiscard]] QString noneKeyTxt() const { return m_noneKeyTxt; }
    void setNoneKeyTxt(const QString& text) { m_noneKeyTxt = text; }
    [[nodiscard]] KeyTipView* keyTipV() const { return m_keyTipV.data(); }

    // The layout the next drawing shows.
    [[nodiscard]] virtual Layout layout() const;
    [[nodiscard]] static Geometry geometry(Layout layout, bool landscape);
    // The drawn keys of the layout, row by row, with `g`'s positions.
    [[nodiscard]] static QList<QList<Key>> keyRows(Layout layout, const Geometry& g);

    // The id of the drawn key at the point (keypad coordinates); also
    // stores it in the tip, places the tip over the key and redraws it.
    int getPosIdByTouch(const PointF& point);
    // The tip's frame in keypad coordinates.
    [[nodiscard]] RectF keyTipFrame() const;
    // The function button of a tag from the last drawing, or nullptr.
    [[nodiscard]] Button* functionButton(int tag) const;

    // The function buttons' action.
    void btnAction(Button& button);
    // A key of the desktop keyboard; true when the shown layout took it.
    bool handleKey(const QKeyEvent& event);

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

protected:
    // Draws the gradient, the drawn keys and the buttons of the layout.
    void drawLayout(GraphicsContext& context, const RectF& rect, Layout layout);
    void removeFunctionButtons();
    void addKeyTip();
    void didMoveToSuperview() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class KeyFilter;
    struct ButtonStyle;

    Button* addButton(int tag, const RectF& rect, const ButtonStyle& style);
    void buildDigitButtons(const Geometry& g);
    void buildLetterButtons(const Geometry& g);
    void buildNumbersButtons(const Geometry& g);
    void buildPriceButtons(const Geometry& g);
    void placeTip(const RectF& rect);
    void hideTipSoon();
    void sendText(const QString& text);

    // What a layout's drawing depends on: the drawn keys are kept as an
    // image and the function buttons stay while it does not change.
    struct Drawn {
        Layout layout = Layout::None;
        bool landscape = false;
        QRectF area;
        qreal scale = 0;
        QString noneKeyTxt;
        bool operator==(const Drawn& other) const = default;
    };
    // Paints the gradient, the key faces and their texts into rect.
    void drawKeys(GraphicsContext& context, const RectF& rect, Layout layout, const Geometry& g);

    QPointer<KeyTipView> m_keyTipV;
    QList<QPointer<Button>> m_buttons;
    // The drawn keys of the last drawing (device pixels) and what they show.
    QImage m_drawnKeys;
    Drawn m_drawnFor;
    // What the function buttons in m_buttons were built for.
    Drawn m_buttonsFor;
    KeyPadViewDelegate* m_delegate;
    QString m_noneKeyTxt;
    std::unique_ptr<KeyFilter> m_keyFilter;
    int m_orientation = 1;
    int m_keyboardType = 0;
    bool m_isCharKeyboard = false;
};

// The price-entry keypad of the price-alert editor: keyboardType 4 shows the
// price-entry layout, any other type only the gradient.
class KeyPadViewEx : public KeyPadView {
public:
    KeyPadViewEx(const RectF& frame, KeyPadViewDelegate* object) : KeyPadView(frame, object) {}

    [[nodiscard]] Layout layout() const override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;
};
