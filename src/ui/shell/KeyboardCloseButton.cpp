#include "ui/shell/KeyboardCloseButton.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "ui/shell/TitleView.h"

#include <cmath>

namespace keyboardclose {

Button* make(View* parent, qreal side)
{
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, side, side));
    button->setImage(Image::named(QStringLiteral("close.png")));
    button->setHidden(true);
    if (parent)
        parent->addSubview(button);
    return button;
}

void place(Button* button, const QVariantMap& keyboardInfo)
{
    if (!button || !button->isHidden())
        return;
    const RectF begin = keyboardInfo.value(Keyboard::kFrameBeginKey).value<RectF>();
    const RectF end = keyboardInfo.value(Keyboard::kFrameEndKey).value<RectF>();
    const qreal y =
        std::floor(Screen::main().bounds().height()) - end.height() - TitleView::statusBarThickness() - 44 - 32;
    button->setFrame(RectF(begin.x() + 4, y, 30, 30));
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
