/*
 * Runs what the two K-line charts share: held-down scrolling and the ex-rights drop-down.
 * klineMove sets a direction and steps once, the repeating timer keeps stepping while a direction
 * is set, and klinePage clears it. Where the drop-down rests and which way a tap moves it come
 * from the subclass. A menu choice either sends an ex-rights request or has DataEngine recalculate
 * at once. The views are QPointers filled by the subclass's layout, hence the null checks.
 */
#include "ui/detail/KLineControllerBase.h"

#include "market/engine/DataEngine.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/DetailTables.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/SubviewSlot.h"

#include <algorithm>

// The timer repeats from construction on; its ticks do nothing while m_dspKlineType is 0.
KLineControllerBase::KLineControllerBase(double scrollInterval)
{
    m_timer = Timer::scheduled(scrollInterval, true, [this](Timer&) { onTimer(); });
}

KLineControllerBase::~KLineControllerBase()
{
    // The timer's callback holds a bare this, so it must be stopped before the object goes.
    if (m_timer)
        m_timer->invalidate();
}

void KLineControllerBase::adoptChart(KLineView* chart)
{
    m_klineView = chart;
    setBView(chart);
    view()->addSubview(chart);
}

void KLineControllerBase::addScrollButtons(const RectF& back, const RectF& forward)
{
    const QStringList images{QStringLiteral("PrevK.png"), QStringLiteral("NextK.png")};
    const RectF frames[2] = {back, forward};
    // The tag picks the image and the frame here and is the direction klineMove reads.
    for (int tag = 0; tag < 2; ++tag) {
        auto* button = new Button(Button::Type::Custom, frames[tag]);
        button->setTag(tag);
        button->setImage(Gdip::getRetinaImage(images.at(tag)));
        button->addTarget(Control::TouchDown, [this](Control& sender) { klineMove(static_cast<Button&>(sender)); });
        // Lifting outside the button and a cancelled touch count too; otherwise the chart would
        // scroll on after the finger has gone.
        button->addTarget(Control::TouchUpInside | Control::TouchUpOutside | Control::TouchCancel,
                          [this](Control&) { klinePage(); });
        view()->addSubview(button);
    }
}

// Period 7 stands in while there is no chart.
int KLineControllerBase::getCurSelType() const
{
    return m_klineView ? m_klineView->m_selcycle : 7;
}

void KLineControllerBase::RefreshKLineView()
{
    // The chart compares what it draws (frame, range, the visible bars and
    // their indicator values) with its last drawing and redraws only what
    // changed: after a tick, the newest bar's strip, unless the ranges
    // moved. Dropping its layer here would redraw it whole on every answer.
    if (m_klineView)
        m_klineView->setNeedsDisplay();
}

void KLineControllerBase::refreshERBtnStatus(int mode)
{
    m_exRightMode = mode;
    if (m_btnER)
        m_btnER->setTitle(DetailTables::exRightsCaption(mode));
}

void KLineControllerBase::reset()
{
    if (m_klineView) {
        m_klineView->reset(true);
        m_klineView->clearViewData();
    }
    resetEXRightMenu();
}

// Sets caption and engine to mode 2 together, so that the button names the mode in use, and slides
// the menu in through the subclass.
void KLineControllerBase::resetEXRightMenu()
{
    refreshERBtnStatus(2);
    removeEXRightMenu();
    DataEngine::Instance()->stockERType = 2;
}

// ----- held-down scrolling

void KLineControllerBase::stepChart()
{
    if (!m_klineView)
        return;
    const float a = m_klineView->AccelerationNum();
    if (m_dspKlineType == 1)
        m_klineView->drawPrevKline();
    else if (m_dspKlineType == 2)
        m_klineView->drawNextKLine();
    else
        return;
    // The step grows after each move and is capped at kMaxStep: from 1.0 the next is 1.1, and 8.0
    // is reached after about 70 steps, some 14 seconds at a 0.2 second interval.
    m_klineView->setAccelerationNum(float(std::min(double(a) + 0.1, double(kMaxStep))));
}

void KLineControllerBase::klineMove(Button& sender)
{
    if (sender.tag() == 0)
        m_dspKlineType = 1;
    else if (sender.tag() == 1)
        m_dspKlineType = 2;
    else
        return;
    // Steps at once, so a short tap moves the chart without waiting for a tick.
    stepChart();
}

void KLineControllerBase::onTimer()
{
    stepChart();
}

void KLineControllerBase::klinePage()
{
    m_dspKlineType = 0;
    if (m_klineView) {
        // The next hold starts again from a step of one bar.
        m_klineView->setAccelerationNum(1.0f);
        m_klineView->autoHideCursor();
    }
}

// ----- ex-rights

void KLineControllerBase::btnERAction()
{
    // A result of 0 ignores the tap.
    const int toggle = exRightToggle();
    if (toggle > 0)
        showEXRightMenu();
    else if (toggle < 0)
        removeEXRightMenu();
}

void KLineControllerBase::slideMenuTo(qreal y)
{
    if (!m_exRightMenuV)
        return;
    RectF frame = m_exRightMenuV->frame();
    frame.moveTop(y);
    slideView(m_exRightMenuV, frame, 0.6);
}

void KLineControllerBase::slideMenuOut(qreal y)
{
    slideMenuTo(y);
    // The menu gets removeEXRightMenu as its callback, so closing it from there uses the
    // subclass's own slide.
    if (m_exRightMenuV)
        m_exRightMenuV->droppedDown(m_btnER, m_exRightMode, [this] { removeEXRightMenu(); });
}

void KLineControllerBase::slideMenuIn(qreal y)
{
    slideMenuTo(y);
    if (m_exRightMenuV)
        m_exRightMenuV->droppedDownGone();
}

void KLineControllerBase::menuItemClick(CustomMenuView* menu, int index)
{
    // Any other menu belongs to the base class.
    if (!menu || menu != m_exRightMenuV.data()) {
        ViewBaseController::menuItemClick(menu, index);
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (code.isEmpty())
        return;
    // Modes 0 and 1 need a request; mode 2 is set in the engine before _calcKTech and redrawn
    // without one.
    switch (index) {
    case 0:
    case 1:
        refreshERBtnStatus(index);
        engine->requestStockEXRight(code, index, true);
        break;
    case 2:
        refreshERBtnStatus(2);
        engine->stockERType = 2;
        engine->_calcKTech(getCurSelType());
        RefreshKLineView();
        break;
    default:
        break;
    }
    removeEXRightMenu();
}

void KLineControllerBase::hiddenERBtn(bool hide)
{
    // The legend gives way to the button: in landscape on a 568 long side it gets 568 with the
    // button hidden and 488 with it shown.
    if (m_klineView)
        m_klineView->setDspWidthInKlineTopRect(int(hide ? legendWidth() : legendWidth() - legendShare()));
    if (m_btnER)
        m_btnER->setHidden(hide);
}

void KLineControllerBase::didBecomeActive()
{
    if (!isviewupdate())
        return;
    saveCurDistance();
    if (m_klineView)
        m_klineView->setUserInteractionEnabled(false);
    processRefresh(true);
}

void KLineControllerBase::willResignActive()
{
    if (!isviewupdate()) {
        ViewBaseController::willResignActive();
        return;
    }
    // The base handler is skipped while this chart is on screen; the chart only loses its cursor
    // and its touches.
    if (m_klineView) {
        m_klineView->isShowCursor(false, false);
        m_klineView->setUserInteractionEnabled(false);
    }
}
