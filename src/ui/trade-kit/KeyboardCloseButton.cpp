#include "ui/trade-kit/KeyboardCloseButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace tradekit {

Button* makeKeyboardCloseButton(View* parent)
{
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, 30, 30));
    button->setImage(Image::named(QStringLiteral("close.png")));
    button->setHidden(true);
    parent->addSubview(button);
    return button;
}

void showKeyboardCloseButton(Button* button, const QVariantMap& keyboardInfo)
{
    if (!button || !button->isHidden())
        return;
    const RectF begin = keyboardInfo.value(Keyboard::kFrameBeginKey).value<RectF>();
    const RectF end = keyboardInfo.value(Keyboard::kFrameEndKey).value<RectF>();
    const RectF status = Application::shared().statusBarFrame();
    const qreal statusHeight = std::min(status.width(), status.height());
    const qreal y = std::floor(Screen::main().bounds().height()) - end.height() - statusHeight - 44 - 32;
    button->setFrame(RectF(begin.x() + 4, y, 30, 30));
    button->setHidden(false);
    if (View* parent = button->superview())
        parent->bringSubviewToFront(button);
}

} // namespace tradekit
