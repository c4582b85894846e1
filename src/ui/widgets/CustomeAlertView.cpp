#include "ui/widgets/CustomeAlertView.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/Palette.h"
#include "ui/widgets/WidgetsLog.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <functional>

namespace {

// The platform's light grey (white level 2/3).
QColor lightGray()
{
    return palette::kControlLine;
}

// On the application while an alert is shown: its keys go to the alert
// before anything under it takes them.
class AlertKeys : public QObject {
public:
    explicit AlertKeys(std::function<bool(int, Qt::KeyboardModifiers)> take) : m_take(std::move(take)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        return m_take(key->key(), key->modifiers() & ~Qt::KeypadModifier);
    }

private:
    std::function<bool(int, Qt::KeyboardModifiers)> m_take;
};

// A text field in the panel being edited keeps its own keys, but Escape and Tab.
bool editingText()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

void collectControls(View* view, QList<Control*>& controls)
{
    for (View* sub : view->subviews()) {
        if (sub->isHidden() || sub->alpha() <= 0 || !sub->isUserInteractionEnabled())
            continue;
        if (auto* control = dynamic_cast<Control*>(sub)) {
            if (control->isEnabled())
                controls.append(control);
            continue;
        }
        collectControls(sub, controls);
    }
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
    watchKeys(false);
    NotificationCenter::defaultCenter().removeObservers(this);
    if (animation)
        animation->setDelegate(nullptr);
    if (isKeyWindow() && m_previousKey && m_previousKey != this)
        m_previousKey->makeKeyAndVisible();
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
        button->setTag(int(i) + 1);
        button->addTarget(Control::TouchUpInside, [this](Control& sender) {
            pressoKButton(static_cast<Button*>(&sender));
        });
        btnVew->addSubview(button);
        const qreal right = x + widths[i];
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
    for (View* view : btnVew->subviews()) {
        if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

void CustomeAlertView::show()
{
    if (!isHidden())
        return;
    m_showing = true;
    // The delegate may resize the panel; the fade of an earlier dismissal
    // must not leave it transparent.
    myView->setAlpha(1);
    if (delegate)
        delegate->CustomeAlertViewOnshow(*this);
    m_previousKey = Window::keyWindow();
    makeKeyAndVisible();
    animation->showAlertAnimation();
    watchKeys(true);
    if (!m_observingKeyboard) {
        auto& center = NotificationCenter::defaultCenter();
        center.addObserver(Keyboard::kWillShowNotification, [this](const Notification&) { keyboardWillShow(); }, this);
        center.addObserver(Keyboard::kWillHideNotification, [this](const Notification&) { keyboardWillHide(); }, this);
        m_observingKeyboard = true;
    }
}

void CustomeAlertView::dismissWithIndex(int index)
{
    cancelBtnIndex = index;
    NotificationCenter::defaultCenter().removeObservers(this);
    m_observingKeyboard = false;
    watchKeys(false);
    choose(nullptr);
    const bool wasKey = isKeyWindow();
    setHidden(true);
    m_showing = false;
    if (wasKey && m_previousKey && m_previousKey != this)
        m_previousKey->makeKeyWindow();
}

void CustomeAlertView::pressoKButton(Button* button)
{
    if (!button)
        return;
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
    dismissWithIndex(tag);
}

QList<Control*> CustomeAlertView::keyStops() const
{
    QList<Control*> stops;
    collectControls(myView, stops);
    // In reading order: top to bottom, then left to right.
    const auto place = [this](const Control* control) {
        const RectF at = control->convertRectToView(control->bounds(), myView);
        return std::pair(at.top(), at.left());
    };
    std::stable_sort(stops.begin(), stops.end(),
                     [&place](const Control* a, const Control* b) { return place(a) < place(b); });
    return stops;
}

void CustomeAlertView::watchKeys(bool on)
{
    if (on && !m_keys && QCoreApplication::instance()) {
        m_keys = std::make_unique<AlertKeys>([this](int key, Qt::KeyboardModifiers modifiers) {
            return takeKey(key, modifiers);
        });
        QCoreApplication::instance()->installEventFilter(m_keys.get());
    } else if (!on && m_keys) {
        // Off the application now, deleted later: a key pressing a button
        // may end here from inside the filter.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(m_keys.get());
        m_keys.release()->deleteLater();
    }
}

void CustomeAlertView::choose(Control* control)
{
    m_chosen = control;
    if (!control) {
        if (m_ring)
            m_ring->setHidden(true);
        return;
    }
    if (!m_ring) {
        m_ring = new View();
        m_ring->setBackgroundColor(Qt::transparent);
        m_ring->setUserInteractionEnabled(false);
        m_ring->layer().setBorderWidth(focusring::kWidth);
        m_ring->layer().setBorderColor(focusring::kColor);
        m_ring->layer().setCornerRadius(3);
    }
    if (m_ring->superview() != myView) {
        m_ring->removeFromSuperview();
        myView->addSubview(m_ring);
    }
    m_ring->setFrame(control->convertRectToView(control->bounds(), myView).adjusted(1, 1, -1, -1));
    m_ring->setHidden(false);
    myView->bringSubviewToFront(m_ring);
}

bool CustomeAlertView::takeKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Only the alert on top takes keys: an alert popped up over it has them.
    if (!m_showing || isHidden() || !isKeyWindow())
        return false;
    const bool plain = modifiers == Qt::NoModifier;
    const QList<Control*> stops = keyStops();
    const auto step = [&](int by) {
        if (stops.isEmpty())
            return;
        const int at = int(stops.indexOf(m_chosen.data()));
        const int n = int(stops.size());
        choose(stops.at(at < 0 ? (by > 0 ? 0 : n - 1) : (at + by + n) % n));
    };
    switch (key) {
    case Qt::Key_Escape:
        if (plain)
            dismissWithIndex(0);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        step(key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? -1 : 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (editingText())
            return false;
        if (plain)
            step(key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (editingText() || !plain)
            return false;
        Control* chosen = m_chosen.data();
        if (!chosen || !stops.contains(chosen)) {
            if (key != Qt::Key_Space)
                choose(buttonWithTag(1));
            return true;
        }
        if (auto* toggle = dynamic_cast<Switch*>(chosen)) {
            toggle->setOn(!toggle->isOn(), true);
            toggle->sendActionsForControlEvents(Control::ValueChanged);
        } else {
            chosen->sendActionsForControlEvents(Control::TouchUpInside);
        }
        return true;
    }
    default:
        return false;
    }
}

PointF CustomeAlertView::restingCenter() const
{
    const RectF screen = Screen::main().bounds();
    return PointF(screen.width() / 2, screen.height() / 2 - 20);
}

void CustomeAlertView::resetFrame(const RectF& frame)
{
    RectF panel = frame;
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
