/*
 * Sets up a market view, keeps it on the engine's observer list for its whole life, and routes its
 * touches. A touch first closes the top screen's menu, then reaches the attached operation. The
 * owner is held weakly and may be gone.
 */
#include "ui/shell/ViewBase.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

ViewBase::ViewBase(const RectF& frame, ViewBaseController* controller)
    : View(frame), m_owner(controller)
{
    setFontsize(0);
    DataEngine::Instance()->observer->attachObserver(this, false);
    setBackgroundColor(palette::kScreenBackground);
    setMultipleTouchEnabled(true);
    setClearsContextBeforeDrawing(true);
    setOpaque(false);
    setAlpha(1);
}

ViewBase::~ViewBase()
{
    // Leaving the observer list is the observer interface's destructor's
    // work: it runs right after this body, before the view part goes, and
    // finds the list even when the engine was replaced meanwhile.
    m_operation = nullptr;
}

ViewBaseController* ViewBase::ownerController() const
{
    // Null once the owning screen has been destroyed.
    return m_owner.data();
}

void ViewBase::drawnoDatatext(GraphicsContext* context, const RectF& rt)
{
    Gdip::drawStringInRect2(context, false, 20, true, QStringLiteral("暂无数据!"), rt,
                            TextAlignment::Left, palette::kCaptionText);
}

void ViewBase::setTextAlignment(TextAlignment alignment, AlertView* alertView, int index)
{
    if (Label* label = findSubViewIn<Label>(alertView, index))
        label->setTextAlignment(alignment);
}

bool ViewBase::checkUpdateStatus(int type)
{
    // The exchange's hours, whatever the desktop's zone.
    const QTime now = Util::exchangeDateTime().time();
    // Hours and minutes become one number, so 9:15 is 915. Seconds are dropped: 15:20:59 is still
    // 1520 and inside the range.
    const int t = now.hour() * 100 + now.minute();
    switch (type) {
    case 0:
        return t >= 915 && t <= 1520;
    case 1:
    case 2:
    case 9:
    case 10:
    case 11:
    case 12:
        return t >= 850 && t <= 1520;
    default:
        return true;
    }
}

void ViewBase::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    // Closing the menu runs code of another screen that may destroy this view, so the guard is
    // tested before m_operation is read.
    QPointer<ViewBase> self(this);
    if (IMarketScreenManager* manager = IMarketScreenManager::instance()) {
        const int count = manager->getControllerCount();
        // The cast yields null for a top screen of another kind, which then has no menu to close.
        if (auto* top = dynamic_cast<ViewBaseController*>(manager->getUIControllerByIndex(count - 1)))
            top->removeMenuViewAnimate();
    }
    if (self && m_operation)
        m_operation->onClicked(this, QVariant());
}
