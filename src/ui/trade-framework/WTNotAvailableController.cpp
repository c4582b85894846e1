#include "ui/trade-framework/WTNotAvailableController.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "ui/trade-framework/WTScreenTable.h"

const QString WTNotAvailableController::kNotAvailableText = QStringLiteral("该功能暂未开放");

WTNotAvailableController::WTNotAvailableController(int slot) : m_slot(slot)
{
    setObjectName(WTScreenTable::className(slot));
}

void WTNotAvailableController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    auto* container = new View(RectF(0, 0, frame.width(), frame.height() - 44));
    container->setBackgroundColor(Qt::white);
    auto* label = new Label(RectF(10, 100, frame.width() - 20, 40));
    label->setText(kNotAvailableText);
    label->setFont(Fonts::systemFont(17));
    label->setTextColor(colorWithWhite(0.4));
    label->setTextAlignment(TextAlignment::Center);
    container->addSubview(label);
    setView(container);
}
