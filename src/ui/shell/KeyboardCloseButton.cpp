#include "ui/shell/KeyboardCloseButton.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "ui/shell/TitleView.h"

#include <cmath>

KeyboardCloseButton::KeyboardCloseButton(View* root, std::function<bool()> ownerOnScreen, std::function<void()> close)
    : m_ownerOnScreen(std::move(ownerOnScreen)), m_close(std::move(close))
{
    m_button = new Button(Button::Type::Custom, RectF(0, 0, 25, 25));
    m_button->setImage(Image::named(QStringLiteral("close.png")));
    m_button->setHidden(true);
    m_button->addTarget(Control::TouchUpInside, [this](Control&) { closeAction(); });
    if (root)
        root->addSubview(m_button);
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
    if (!m_button || !m_button->isHidden() || (m_ownerOnScreen && !m_ownerOnScreen()))
        return;
    const RectF keyboard = userInfo.value(Keyboard::kFrameEndKey).value<RectF>();
    const qreal y = std::floor(Screen::main().bounds().height()) - keyboard.height()
        - TitleView::statusBarThickness() - 44 - 32;
    m_button->setFrame(RectF(keyboard.x() + 4, y, 30, 30));
    m_button->setHidden(false);
    if (View* parent = m_button->superview())
        parent->bringSubviewToFront(m_button);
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
