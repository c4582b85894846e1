/*
 * Gives the trading side's drawn views their common look and their place on the engine's observer
 * list, and lets them ask whether their owner is showing. The owner is held weakly and its kind
 * found by cast, so a view whose owner is gone, or is no trading screen, counts as off screen.
 */
#include "ui/trade-framework/WTViewBase.h"

#include "platform/ui/ViewController.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTTableViewBaseController.h"

WTViewBase::WTViewBase(const RectF& frame, ViewController* controller) : View(frame), m_owner(controller)
{
    setBackgroundColor(palette::kScreenBackground);
    setMultipleTouchEnabled(true);
    setClearsContextBeforeDrawing(true);
    setOpaque(false);
    setAlpha(1.0);
    TradeDataEngine::Instance()->observer.attachObserver(this);
}

// The observer interface's destructor takes the view off the engine's list.
WTViewBase::~WTViewBase() = default;

WTViewBaseController* WTViewBase::ownerScreen() const
{
    return dynamic_cast<WTViewBaseController*>(m_owner.data());
}

bool WTViewBase::isOwnerOnScreen() const
{
    if (const auto* screen = dynamic_cast<const WTViewBaseController*>(m_owner.data()))
        return screen->isviewupdate();
    if (const auto* table = dynamic_cast<const WTTableViewBaseController*>(m_owner.data()))
        return table->isviewupdate();
    return false;
}

void WTViewBase::viewWillDisappear()
{
    // Asking for the existing engine only means that a view taken down late does not create one
    // just to leave its list.
    if (TradeDataEngine* engine = TradeDataEngine::existingInstance())
        engine->observer.deatchObserver(this);
}

void WTViewBase::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
}
