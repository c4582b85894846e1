/*
 * Keeps one table from each input to its accessory bar, and remembers the bar now on screen.
 * Setting a bar fills the table and registers two keyboard observers: once the keyboard has shown,
 * the first responder's bar is added to that input's window, and when the keyboard is about to
 * hide it is taken out again.
 */
#include "ui/trade-framework/KeyboardButton.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

namespace {

// The keys are plain addresses, used only for lookup, so an entry must go when its input dies: a
// later view at the same address would otherwise find the old bar. The guarded pointers read as
// null once a bar is destroyed.
struct Bars {
    QHash<const View*, QPointer<View>> byInput;
    QPointer<View> shown;
};

Bars& bars()
{
    static Bars b;
    return b;
}

// Only takes the bar out of its superview; its table entry stays for the next showing.
void hideShownBar()
{
    Bars& b = bars();
    if (b.shown && b.shown->superview())
        b.shown->removeFromSuperview();
    b.shown = nullptr;
}

void showBarOfFirstResponder()
{
    hideShownBar();
    // Null when nothing has focus or the responder is not a view; then no bar is shown.
    auto* input = dynamic_cast<View*>(Responder::firstResponder());
    View* bar = input ? KeyboardButton::inputAccessoryView(input) : nullptr;
    Window* window = input ? input->window() : nullptr;
    if (!bar || !window)
        return;
    const RectF keyboard = Keyboard::frame();
    // Moves the keyboard's top into window coordinates. With the keyboard at 500, the window at
    // (0, 20) and a bar 30 high, the bar's y is 500 - 20 - 30 = 450.
    const PointF top = PointF(0, keyboard.top()) - window->frame().topLeft();
    bar->setFrame(RectF(top.x(), top.y() - bar->frame().height(), bar->frame().width(), bar->frame().height()));
    window->addSubview(bar);
    bars().shown = bar;
}

void observeKeyboard()
{
    // Registered afresh each time: a reset of the centre (tests) drops it.
    Bars& b = bars();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first keeps one pair of observers however many inputs are set up; the address of
    // the Bars object identifies them.
    center.removeObservers(&b);
    center.addObserver(Keyboard::kDidShowNotification, [](const Notification&) { showBarOfFirstResponder(); }, &b);
    center.addObserver(Keyboard::kWillHideNotification, [](const Notification&) { hideShownBar(); }, &b);
}

View* makeCloseBar(ViewController& screen)
{
    auto* bar = new View(RectF(0, 0, 320, KeyboardButton::kBarHeight));
    bar->setBackgroundColor(clearColor());
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, 30, 30));
    button->setImage(Image::named(QStringLiteral("close.png")), Button::Normal);
    // The bar belongs to its input, not to the screen, so a tap after the screen is gone does
    // nothing.
    const QPointer<ViewController> guard = &screen;
    button->addTarget(Control::TouchUpInside, [guard](Control&) {
        if (guard)
            KeyboardButton::closeAction(*guard);
    });
    bar->addSubview(button);
    return bar;
}

bool isTextInput(const View* view)
{
    return dynamic_cast<const TextField*>(view) || dynamic_cast<const TextView*>(view);
}

} // namespace

void KeyboardButton::setInputAccessoryView(View* input, View* bar)
{
    if (!input)
        return;
    Bars& b = bars();
    // Setting the same bar again must not delete it; a replaced bar leaves the screen before it is
    // deleted.
    if (View* old = b.byInput.value(input); old && old != bar) {
        if (b.shown == old)
            hideShownBar();
        delete old;
    }
    if (!bar) {
        b.byInput.remove(input);
        return;
    }
    // The bar goes with its input.
    bar->setParent(nullptr);
    // With the bar as context, the connection ends if the bar is deleted first, as on replacement.
    QObject::connect(input, &QObject::destroyed, bar, [bar] { bar->deleteLater(); });
    QObject::connect(input, &QObject::destroyed, [input] { bars().byInput.remove(input); });
    b.byInput.insert(input, bar);
    observeKeyboard();
}

View* KeyboardButton::inputAccessoryView(const View* input)
{
    return bars().byInput.value(input).data();
}

void KeyboardButton::addCloseButtonForTextFields(ViewController& screen, const QList<View*>& inputs)
{
    for (View* input : inputs)
        setInputAccessoryView(input, makeCloseBar(screen));
}

void KeyboardButton::addCloseButtonToKeyboard(ViewController& screen, View* view)
{
    if (!view)
        return;
    QList<View*> inputs;
    for (View* subview : view->subviews()) {
        if (isTextInput(subview))
            inputs.append(subview);
    }
    addCloseButtonForTextFields(screen, inputs);
}

void KeyboardButton::addCloseButtonToKeyboard(ViewController& screen)
{
    addCloseButtonToKeyboard(screen, screen.view());
}

void KeyboardButton::closeAction(ViewController& screen)
{
    if (View* view = screen.view())
        view->endEditing(true);
}
