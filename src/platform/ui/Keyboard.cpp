#include "platform/ui/Keyboard.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

const QString Keyboard::kWillShowNotification = QStringLiteral("KeyboardWillShowNotification");
const QString Keyboard::kDidShowNotification = QStringLiteral("KeyboardDidShowNotification");
const QString Keyboard::kWillHideNotification = QStringLiteral("KeyboardWillHideNotification");
const QString Keyboard::kDidHideNotification = QStringLiteral("KeyboardDidHideNotification");
const QString Keyboard::kFrameBeginKey = QStringLiteral("KeyboardFrameBegin");
const QString Keyboard::kFrameEndKey = QStringLiteral("KeyboardFrameEnd");
const QString Keyboard::kAnimationDurationKey = QStringLiteral("KeyboardAnimationDuration");

namespace {

// Used for the slide and also sent in the notifications, so a listener moving its own layout can
// keep pace with the panel.
constexpr double kKeyboardSlideSeconds = 0.25;

struct KeyboardState {
    qreal systemHeight = 0;
    // Only compared, never dereferenced. It can be set while nothing is visible, when show was
    // given no height.
    const void* owner = nullptr;
    QPointer<Window> window;
    QPointer<View> inputView;
    QPointer<View> standIn;
    bool visible = false;
    bool hidePending = false;
    // Where the panel rests once shown, not where it is in mid-slide. It keeps its last value
    // after a hide.
    RectF frame;
};

KeyboardState& keyboardState()
{
    static KeyboardState s;
    return s;
}

void post(const QString& name, const RectF& begin, const RectF& end)
{
    NotificationCenter::defaultCenter().postNotificationName(
        name, {{Keyboard::kFrameBeginKey, begin}, {Keyboard::kFrameEndKey, end},
               {Keyboard::kAnimationDurationKey, kKeyboardSlideSeconds}});
}

QString hintFor(KeyboardType type)
{
    switch (type) {
    case KeyboardType::NumberPad:
        return QStringLiteral("数字键盘：请用电脑键盘输入数字");
    case KeyboardType::DecimalPad:
        return QStringLiteral("数字键盘：请用电脑键盘输入数字和小数点");
    case KeyboardType::PhonePad:
        return QStringLiteral("电话键盘：请用电脑键盘输入号码");
    default:
        return QStringLiteral("请用电脑键盘输入");
    }
}

// Made on first use and again if it was deleted, since the QPointer then reads null. It starts
// with no height at the bottom edge.
Window* keyboardWindow()
{
    KeyboardState& s = keyboardState();
    if (!s.window) {
        s.window = new Window(RectF(0, Screen::main().height(), Screen::kWidth, 0));
        s.window->setWindowLevel(Window::kLevelKeyboard);
    }
    return s.window.data();
}

// The application's own keypad moves the form clear of itself: the field
// being edited and the form's submit button stay above it.
void keepEditedFieldClear()
{
    KeyboardState& s = keyboardState();
    auto* field = dynamic_cast<View*>(Responder::firstResponder());
    if (s.visible && s.inputView && field)
        RisingPanel::rise(&s, s.frame, {field});
    else
        RisingPanel::fall(&s);
}

void detachContent()
{
    KeyboardState& s = keyboardState();
    if (s.inputView && s.inputView->superview() == s.window.data())
        s.inputView->removeFromSuperview();
    s.inputView = nullptr;
    if (s.standIn)
        s.standIn->discard();
    s.standIn = nullptr;
}

void hideNow()
{
    KeyboardState& s = keyboardState();
    s.hidePending = false;
    if (!s.visible)
        return;
    // Marked hidden before the slide starts, so a show during the slide sets it again and the
    // completion below can tell.
    s.visible = false;
    s.owner = nullptr;
    RisingPanel::fall(&s);
    const RectF begin = s.frame;
    // Down by its own height: a frame at y 352 with height 216 ends at y 568, just below a screen
    // 568 high.
    const RectF end = begin.translated(0, begin.height());
    post(Keyboard::kWillHideNotification, begin, end);
    Window* window = s.window.data();
    auto done = [begin, end](bool) {
        KeyboardState& st = keyboardState();
        // The content now in the window belongs to the newer show, so it must not be detached
        // here.
        if (st.visible)
            return;  // shown again meanwhile
        detachContent();
        if (st.window)
            st.window->setHidden(true);
        post(Keyboard::kDidHideNotification, begin, end);
    };
    if (window && View::areAnimationsEnabled())
        View::animate(kKeyboardSlideSeconds, [window, end] { window->setFrame(end); }, done);
    else
        done(true);
}

} // namespace

qreal Keyboard::systemKeyboardHeight()
{
    return keyboardState().systemHeight;
}

void Keyboard::setSystemKeyboardHeight(qreal height)
{
    keyboardState().systemHeight = qMax<qreal>(0, height);
}

bool Keyboard::isVisible()
{
    return keyboardState().visible;
}

RectF Keyboard::frame()
{
    return keyboardState().frame;
}

View* Keyboard::currentInputView()
{
    return keyboardState().visible ? keyboardState().inputView.data() : nullptr;
}

// Works out the resting frame, swaps the content only if it or the frame changed, then posts and
// slides. Calling it again for a visible panel moves ownership to the new caller.
void Keyboard::show(const void* owner, View* inputView, KeyboardType type)
{
    KeyboardState& s = keyboardState();
    // Cancels a hide still queued by the input that just lost the focus.
    s.hidePending = false;
    // An input view brings its own height, so it shows even when the system keyboard's height is
    // 0.
    const qreal height = inputView ? inputView->frame().height() : s.systemHeight;
    if (height <= 0) {
        if (s.visible)
            hideNow();
        // Set after hideNow, which clears the owner. The later hide from this owner then just
        // clears it again.
        s.owner = owner;
        return;
    }
    const qreal screenHeight = Screen::main().height();
    const RectF end(0, screenHeight - height, Screen::kWidth, height);
    const bool sameContent = s.visible && s.inputView == inputView && (inputView || s.standIn);
    s.owner = owner;
    // Moving between two inputs with the same panel posts nothing and doesn't slide; only the hint
    // changes, and the newly edited field is kept clear.
    if (sameContent && s.frame == end) {
        if (!inputView && s.standIn) {
            if (auto* label = dynamic_cast<Label*>(s.standIn->subviews().value(0)))
                label->setText(hintFor(type));
        }
        keepEditedFieldClear();
        return;
    }
    // From hidden, the panel starts just below the screen; if already visible, it moves from its
    // present frame to the new one.
    const RectF begin = s.visible ? s.frame : RectF(0, screenHeight, Screen::kWidth, height);
    Window* window = keyboardWindow();
    detachContent();
    if (inputView) {
        inputView->setFrame(RectF(0, 0, Screen::kWidth, height));
        window->addSubview(inputView);
        s.inputView = inputView;
    } else {
        auto* panel = new View(RectF(0, 0, Screen::kWidth, height));
        panel->setBackgroundColor(QColor(209, 213, 219));
        auto* label = new Label(RectF(10, 0, Screen::kWidth - 20, height));
        label->setText(hintFor(type));
        label->setTextColor(QColor(90, 90, 90));
        label->setFont(Fonts::systemFont(14));
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::WordWrap);
        panel->addSubview(label);
        window->addSubview(panel);
        s.standIn = panel;
    }
    // State is set before the post, so a listener asking for the frame or visibility gets the new
    // values.
    s.visible = true;
    s.frame = end;
    post(kWillShowNotification, begin, end);
    keepEditedFieldClear();
    window->setFrame(begin);
    window->setHidden(false);
    auto done = [begin, end](bool) {
        // Skipped if the panel was hidden or given another frame during the slide, as this end is
        // then out of date.
        if (keyboardState().visible && keyboardState().frame == end)
            post(Keyboard::kDidShowNotification, begin, end);
    };
    if (View::areAnimationsEnabled() && begin != end)
        View::animate(kKeyboardSlideSeconds, [window, end] { window->setFrame(end); }, done);
    else {
        window->setFrame(end);
        done(true);
    }
}

void Keyboard::hide(const void* owner)
{
    KeyboardState& s = keyboardState();
    // A late hide from an input that has already lost the keyboard to another must not close it.
    if (s.owner != owner)
        return;
    if (!s.visible) {
        s.owner = nullptr;
        return;
    }
    // Wait one pass of the event loop: when another input takes the focus
    // right away, the keyboard stays.
    s.hidePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (keyboardState().hidePending)
            hideNow();
    });
}

// Judges each UTF-16 unit alone, keeping order: for DecimalPad "12a.5" becomes "12.5", and "1.2.3"
// passes whole because points aren't counted.
QString Keyboard::filter(const QString& text, KeyboardType type)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bool keep = false;
        switch (type) {
        case KeyboardType::NumberPad:
            keep = u >= u'0' && u <= u'9';
            break;
        case KeyboardType::DecimalPad:
            keep = (u >= u'0' && u <= u'9') || u == u'.';
            break;
        case KeyboardType::PhonePad:
            keep = (u >= u'0' && u <= u'9') || u == u'+' || u == u'*' || u == u'#';
            break;
        case KeyboardType::ASCIICapable:
            keep = u >= 0x20 && u < 0x7f;
            break;
        default:
            // Drops control characters, line breaks and tabs among them. Surrogate halves have
            // another category, so emoji stay intact.
            keep = !c.isNull() && c.category() != QChar::Other_Control;
            break;
        }
        if (keep)
            out.append(c);
    }
    return out;
}

void Keyboard::resetForTesting()
{
    KeyboardState& s = keyboardState();
    RisingPanel::fall(&s);
    detachContent();
    delete s.window.data();
    // Also clears hidePending, so a hide still queued does nothing when its timer fires. The
    // content is detached before the window is deleted, keeping the caller's input view out of
    // that deletion.
    s = KeyboardState();
}
