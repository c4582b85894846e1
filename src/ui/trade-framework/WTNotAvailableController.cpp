/*
 * Builds a centred message and an exit button in code, and shows the button only while a trade
 * session exists. A tap opens the confirmation alert, which is kept in m_exitAlert, and the answer
 * comes back to clickedButtonAtIndex, which ends the session.
 */
#include "ui/trade-framework/WTNotAvailableController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTSessionExit.h"

const QString WTNotAvailableController::kNotAvailableText = QStringLiteral("该功能暂未开放");

WTNotAvailableController::WTNotAvailableController(int slot) : m_slot(slot)
{
    setObjectName(WTScreenTable::className(slot));
}

// Positions follow the frame width: at 320 the label is 300 wide and the button starts at (320 -
// 80) / 2 = 120.
void WTNotAvailableController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    auto* container = new View(RectF(0, 0, frame.width(), frame.height() - 44));
    container->setBackgroundColor(palette::kPageBackground);
    auto* label = new Label(RectF(10, 100, frame.width() - 20, 40));
    label->setText(kNotAvailableText);
    label->setFont(Fonts::systemFont(17));
    label->setTextColor(palette::kNotAvailableText);
    label->setTextAlignment(TextAlignment::Center);
    container->addSubview(label);
    m_exitButton = new Button(Button::Type::Custom, RectF((frame.width() - 80) / 2, 160, 80, 32));
    m_exitButton->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    m_exitButton->setTitle(QStringLiteral("退出"));
    m_exitButton->addTarget(Control::TouchUpInside, [this](Control&) { m_exitAlert = wtexit::confirmExit(this); });
    container->addSubview(m_exitButton);
    setView(container);
}

void WTNotAvailableController::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    // The pointer is null until loadSelfView has run. Asking again on each appearance lets the
    // button follow a session that began or ended meanwhile.
    if (m_exitButton)
        m_exitButton->setHidden(!hasTradeSession());
}

void WTNotAvailableController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_exitAlert.data() && index == 1)
        wtexit::leaveTrading();
}
