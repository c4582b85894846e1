#include "ui/shell/KeyboardCloseButton.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "ui/shell/TitleView.h"

#include <cmath>

namespace keyboardclose {

Button* make(View* parent, qreal side)
{
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, side, side));
    button->setImage(Image::named(QStringLiteral("close.png")));
    button->setHidden(true);
    // Shown only while a field is edited: not a stop of Tab's own.
    keynav::setRole(button, keynav::Role::None);
    if (parent)
        parent->addSubview(button);
    return button;
}

namespace {

// What the customer reads or touches while typing: controls and text
// inputs whole, labels that show text; other views only through their
// subviews. Rectangles are in `parent`'s coordinates, cut to what the
// ancestors show (subviews are clipped to their superview).
void collectContent(const View* view, const View* parent, const RectF& clip, const View* skip,
                    QList<RectF>& content)
{
    if (view == skip || view->isHidden() || view->alpha() <= 0.01)
        return;
    const RectF visible = view->convertRectToView(view->bounds(), parent).intersected(clip);
    if (visible.isEmpty())
        return;
    const auto* label = dynamic_cast<const Label*>(view);
    if (dynamic_cast<const Control*>(view) || dynamic_cast<const TextView*>(view)
        || (label && !label->text().trimmed().isEmpty())) {
        content.append(visible);
        return;
    }
    for (const View* sub : view->subviews())
        collectContent(sub, parent, visible, skip, content);
}

bool coversContent(const RectF& frame, const QList<RectF>& content)
{
    for (const RectF& rect : content) {
        if (rect.intersects(frame))
            return true;
    }
    return false;
}

// Where the formula's spot would cover text or a control of the button's
// view (a label with text, a button, a text input, at any depth) the button
// goes up, same x, to the nearest spot that covers none: `frame`, or that
// spot; `frame` when there is none.
RectF freeFrame(const Button* button, const RectF& frame)
{
    const View* parent = button->superview();
    if (!parent)
        return frame;
    QList<RectF> content;
    for (const View* sub : parent->subviews())
        collectContent(sub, parent, parent->bounds(), button, content);
    // Upward only: below lies the keyboard.
    const qreal top = parent->bounds().top();
    for (RectF candidate = frame; candidate.top() >= top; candidate.translate(0, -1)) {
        if (!coversContent(candidate, content))
            return candidate;
    }
    return frame;
}

} // namespace

void place(Button* button, const QVariantMap& keyboardInfo)
{
    if (!button || !button->isHidden())
        return;
    const RectF begin = keyboardInfo.value(Keyboard::kFrameBeginKey).value<RectF>();
    const RectF end = keyboardInfo.value(Keyboard::kFrameEndKey).value<RectF>();
    const qreal y =
        std::floor(Screen::main().bounds().height()) - end.height() - TitleView::statusBarThickness() - 44 - 32;
    button->setFrame(freeFrame(button, RectF(begin.x() + 4, y, 30, 30)));
    button->setHidden(false);
    if (View* parent = button->superview())
        parent->bringSubviewToFront(button);
}

} // namespace keyboardclose

KeyboardCloseButton::KeyboardCloseButton(View* root, std::function<bool()> ownerOnScreen, std::function<void()> close)
    : m_ownerOnScreen(std::move(ownerOnScreen)), m_close(std::move(close))
{
    m_button = keyboardclose::make(root, 25);
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        Keyboard::kDidShowNotification, [this](const Notification& n) { keyboardDidShow(n.userInfo); }, this);
    center.addObserver(Keyboard::kWillHideNotification, [this](const Notification&) { keyboardWillHide(); }, this);
}

KeyboardCloseButton::~KeyboardCloseButton()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

void KeyboardCloseButton::keyboardDidShow(const QVariantMap& userInfo)
{
    if (!m_ownerOnScreen || m_ownerOnScreen())
        keyboardclose::place(m_button.data(), userInfo);
}

void KeyboardCloseButton::keyboardWillHide()
{
    if (m_button && (!m_ownerOnScreen || m_ownerOnScreen()))
        m_button->setHidden(true);
}

void KeyboardCloseButton::closeAction()
{
    if (m_button)
        m_button->setHidden(true);
    if (m_close)
        m_close();
}
