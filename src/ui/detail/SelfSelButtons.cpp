/*
 * Keeps two buttons in step with one fact: whether the engine's current security is in its
 * self-selected list. build makes both, refresh sets them from the list, and act passes a tap to
 * the engine without touching either button. They change over only when response gets the result.
 */
#include "ui/detail/SelfSelButtons.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

void SelfSelButtons::build(View& strip, qreal height, const std::function<void(Button&)>& action)
{
    const QStringList images{QStringLiteral("addSelect_H20.png"), QStringLiteral("delSelect_H20.png")};
    QPointer<Button>* buttons[2] = {&m_add, &m_del};
    for (int i = 0; i < 2; ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(0, 0, 73, height));
        // i = 0 gives tag 10 and the add picture, i = 1 tag 11 and the remove picture.
        button->setTag(kAddTag + i);
        button->setImage(Image::named(images.at(i)));
        button->setShowsTouchWhenHighlighted(true);
        button->setHidden(i == 1);
        button->addTarget(Control::TouchUpInside, [action](Control& sender) { action(static_cast<Button&>(sender)); });
        *buttons[i] = button;
        strip.addSubview(button);
    }
}

void SelfSelButtons::refresh()
{
    const DataEngine* engine = DataEngine::Instance();
    const bool absent = DataEngine::isExistKeyValue(engine->stk_code, &engine->selfselstocklist) == -1;
    if (m_add)
        m_add->setHidden(!absent);
    if (m_del)
        m_del->setHidden(absent);
}

bool SelfSelButtons::act(const Button& button)
{
    if (button.tag() != kAddTag && button.tag() != kDelTag)
        return false;
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    // True means the button was one of the pair, not that a request went out.
    if (code.isEmpty())
        return true;
    if (button.tag() == kAddTag)
        engine->addSelfSelStock(code);
    else
        engine->delSelfSelStock(code);
    return true;
}

void SelfSelButtons::response(int result)
{
    if (!m_add || !m_del)
        return;
    // Results other than 0 and 1 leave both buttons as they were.
    if (result == 0) {
        m_add->setHidden(true);
        m_del->setHidden(false);
    } else if (result == 1) {
        m_add->setHidden(false);
        m_del->setHidden(true);
    }
}
