/*
 * Runs an alert window from construction through show and dismissal: a dimmed full-screen window
 * holding a panel with a row of evenly spaced buttons. The tag given to a button when the row is
 * built travels through pressoKButton() to the delegate and then into dismissWithIndex(), which
 * stores it. m_showing is true from show() until dismissWithIndex() and turns a repeated show()
 * into a no-op. What show() registers with the overlays, the key navigation and the notification
 * center is undone on dismissal, and by the destructor for an alert deleted while still up.
 */
#include "ui/widgets/CustomeAlertView.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/widgets/WidgetsLog.h"

namespace {

// The platform's light grey (white level 2/3).
QColor lightGray()
{
    return palette::kControlLine;
}

// How far the panel rises while the keyboard is up: more on the short screen.
qreal keyboardLift()
{
    return Screen::main().height() <= 480 ? 60 : 20;
}

} // namespace

CustomeAlertView::CustomeAlertView(const QStringList& btnTitleArray, const QList<qreal>& widethArray)
    : Window(Screen::main().bounds())
{
    build(&btnTitleArray, &widethArray);
}

CustomeAlertView::CustomeAlertView() : Window(Screen::main().bounds())
{
    build(nullptr, nullptr);
}

// Null lists (the default constructor) leave btnVew null, while two empty lists still create a row
// with nothing in it. Code that touches btnVew must therefore check it first, as resetFrame() and
// buttonWithTag() do.
void CustomeAlertView::build(const QStringList* titles, const QList<qreal>* widths)
{
    setBackgroundColor(palette::kAlertDim);
    setWindowLevel(kLevelAlert);

    const RectF screen = Screen::main().bounds();
    myView = new View(RectF(kPanelX, kPanelY, screen.width() - 2 * kPanelX, kPanelHeight));
    myView->setBackgroundColor(palette::kAlertPanel);
    myView->layer().setCornerRadius(kCornerRadius);
    myView->setClipsToBounds(true);
    if (titles && widths)
        setBtnView(*titles, *widths);

    animation = CustomizedAlertAnimation::customizedAlertAnimationWithUIview(myView);
    animation->setDelegate(this);
    addSubview(myView);

    // Built visible and key, then hidden at once; the key goes back to the
    // window that had it, so that a hidden alert never takes the keyboard.
    m_previousKey = Window::keyWindow();
    makeKeyAndVisible();
    setHidden(true);
    if (m_previousKey && m_previousKey != this)
        m_previousKey->makeKeyWindow();
}

CustomeAlertView::~CustomeAlertView()
{
    keynav::closeScope(this);
    NotificationCenter::defaultCenter().removeObservers(this);
    if (animation)
        animation->setDelegate(nullptr);
    // Deleted while still up or waiting: the window is hidden before it leaves the overlays. The
    // other branch covers an alert that is not open but holds the key status, which goes back to
    // the window remembered in build(), if that one still exists.
    if (overlays::isOpen(this)) {
        setHidden(true);
        overlays::close(this);
    } else if (isKeyWindow() && m_previousKey && m_previousKey != this) {
        m_previousKey->makeKeyAndVisible();
    }
}

void CustomeAlertView::setBtnView(const QStringList& titles, const QList<qreal>& widths)
{
    if (titles.size() != widths.size()) {
        qCWarning(lcWidgets) << "alert with" << titles.size() << "titles and" << widths.size()
                             << "widths: no buttons";
        return;
    }
    const RectF panel = myView->frame();
    btnVew = new View(RectF(0, panel.height() - kButtonHeight - 1, panel.width(), kButtonHeight));
    btnVew->setBackgroundColor(clearColor());

    qreal sum = 0;
    for (qreal w : widths)
        sum += w;
    const qsizetype n = titles.size();
    // The free width is split into n + 1 equal gaps, one before each button and one after the
    // last. On a 320 point wide screen the panel is 280 wide; two buttons of 129 leave 22, so the
    // gap is about 7.33 and the buttons start at about 7.33 and 143.67. Widths that add up to more
    // than the panel make the gap negative and the buttons overlap. The divisor is at least 1,
    // even for empty lists.
    const qreal gap = (panel.width() - sum) / qreal(n + 1);
    qreal x = gap;
    for (qsizetype i = 0; i < n; ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(x, 0, widths[i], kButtonHeight));
        button->setTitle(titles[i]);
        button->titleLabel()->setFont(Fonts::boldSystemFont(16));
        button->setTitleColor(palette::kAlertButtonText, Button::Normal);
        button->setTitleColor(palette::kAlertButtonPressedText, Button::Highlighted);
        button->setBackgroundImage(Image::named(QStringLiteral("buttonHlighted.png")), Button::Highlighted);
        button->setBackgroundColor(clearColor());
        // Tags start at 1, which leaves 0 free to mean a dismissal without a button, as Escape
        // does in openKeyScope().
        button->setTag(int(i) + 1);
        button->addTarget(Control::TouchUpInside, [this](Control& sender) {
            pressoKButton(static_cast<Button*>(&sender));
        });
        btnVew->addSubview(button);
        const qreal right = x + widths[i];
        // Separators stand between neighbours, so n buttons get n - 1 of them, 5 points after the
        // button's right edge.
        if (i + 1 < n) {
            auto* separator = new View(RectF(right + 5, 0, 1, kButtonHeight));
            separator->setBackgroundColor(lightGray());
            btnVew->addSubview(separator);
        }
        x = right + gap;
    }
    if (n > 0) {
        auto* line = new View(RectF(0, 0, panel.width(), 1));
        line->setBackgroundColor(lightGray());
        btnVew->addSubview(line);
    }
    myView->addSubview(btnVew);
}

Button* CustomeAlertView::buttonWithTag(int tag) const
{
    if (!btnVew || tag < 1)
        return nullptr;
    // The row also holds the separators and the top line, which are plain views; the cast skips
    // them.
    for (View* view : btnVew->subviews()) {
        if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

void CustomeAlertView::show()
{
    // Shown, or up and waiting for its turn under another.
    if (m_showing)
        return;
    // Set before the delegate is called, so that a show() from inside its callback returns at once
    // instead of opening the alert twice.
    m_showing = true;
    // The delegate may resize the panel; the fade of an earlier dismissal
    // must not leave it transparent.
    myView->setAlpha(1);
    if (delegate)
        delegate->CustomeAlertViewOnshow(*this);
    // Back from its wait, it takes the keys again with its first button
    // ringed, as when it first showed.
    overlays::open(this, [this] { openKeyScope(); });
    animation->showAlertAnimation();
    openKeyScope();
    if (!m_observingKeyboard) {
        auto& center = NotificationCenter::defaultCenter();
        center.addObserver(Keyboard::kWillShowNotification, [this](const Notification&) { keyboardWillShow(); }, this);
        center.addObserver(Keyboard::kWillHideNotification, [this](const Notification&) { keyboardWillHide(); }, this);
        m_observingKeyboard = true;
    }
}

void CustomeAlertView::openKeyScope()
{
    keynav::openScope(this, {.close = [this] { dismissWithIndex(0); }, .first = [this] { return buttonWithTag(1); }});
}

void CustomeAlertView::dismissWithIndex(int index)
{
    // No button carries index 0, so a stored 0 after a dismissal tells the owner that the alert
    // was closed without a choice, provided the owner itself passes 0 just for that.
    cancelBtnIndex = index;
    NotificationCenter::defaultCenter().removeObservers(this);
    // Reset together with the removal of the observers; otherwise the next show() would skip
    // registering and the panel would no longer follow the keyboard.
    m_observingKeyboard = false;
    keynav::closeScope(this);
    setHidden(true);
    m_showing = false;
    overlays::close(this);
    keynav::overlayGone(this);
}

void CustomeAlertView::pressoKButton(Button* button)
{
    if (!button)
        return;
    // The tag is copied before the delegate runs, because the button goes away with the alert if
    // the delegate deletes it.
    const int tag = button->tag();
    const QPointer<CustomeAlertView> self(this);
    if (delegate) {
        delegate->CustomeAlertViewDismiss(*this, tag);
        if (!self)
            return;  // the owner let the alert go from inside its callback
        for (View* view : myView->subviews()) {
            if (auto* field = dynamic_cast<TextField*>(view))
                field->resignFirstResponder();
        }
    }
    // Dismissal comes after the callback, so the delegate still sees the alert as showing. A
    // show() on this same alert from inside the callback has no effect, and the alert is hidden
    // here afterwards.
    dismissWithIndex(tag);
}

Control* CustomeAlertView::chosenStop() const
{
    auto* chosen = dynamic_cast<Control*>(keynav::selectedView());
    // The key navigation is shared between windows, so its selection may lie outside this alert;
    // the window check filters that out, and the cast turns an empty or non-control selection into
    // null.
    return chosen && chosen->window() == this ? chosen : nullptr;
}

View* CustomeAlertView::ring() const
{
    return chosenStop() ? keynav::ring() : nullptr;
}

PointF CustomeAlertView::restingCenter() const
{
    const RectF screen = Screen::main().bounds();
    return PointF(screen.width() / 2, screen.height() / 2 - 20);
}

void CustomeAlertView::resetFrame(const RectF& frame)
{
    RectF panel = frame;
    // A requested height of 350 becomes 300, which puts the button row at y = 300 - 50 - 1 = 249.
    // The origin passed in has no lasting effect, since the centre is set right after; width and
    // height are what count.
    panel.setHeight(qBound(kPanelMinHeight, frame.height(), kPanelMaxHeight));
    myView->setFrame(panel);
    myView->setCenter(restingCenter());
    if (btnVew)
        btnVew->setFrame(RectF(0, panel.height() - kButtonHeight - 1, panel.width(), kButtonHeight));
}

void CustomeAlertView::keyboardWillShow()
{
    if (isHidden())
        return;
    // The target is computed from the resting centre and not from the panel's present place, so
    // repeated notifications do not add up. On a screen 480 high the centre goes from y = 220 to
    // 160, on one 568 high from 264 to 244.
    const PointF rest = restingCenter();
    View::animate(0.25, [this, rest] { myView->setCenter(PointF(rest.x(), rest.y() - keyboardLift())); });
}

void CustomeAlertView::keyboardWillHide()
{
    if (isHidden())
        return;
    const PointF rest = restingCenter();
    View::animate(0.25, [this, rest] { myView->setCenter(rest); });
}

void CustomeAlertView::showCustomizedAlertAnimationIsOverWithUIView(View* view)
{
    Q_UNUSED(view);
    qCDebug(lcWidgets) << "showCustomizedAlertAnimationIsOverWithUIView";
}

void CustomeAlertView::dismissCustomizedAlertAnimationIsOverWithUIView(View* view)
{
    Q_UNUSED(view);
    qCDebug(lcWidgets) << "dismissCustomizedAlertAnimationIsOverWithUIView";
}

bool CustomeAlertView::shouldReturn(TextField& field)
{
    field.resignFirstResponder();
    return true;
}

bool CustomeAlertView::shouldEndEditing(TextField& field)
{
    Q_UNUSED(field);
    return true;
}
