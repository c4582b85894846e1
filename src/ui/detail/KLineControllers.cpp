/*
 * Lays out the landscape and the portrait K-line chart and decides what each refresh asks for.
 * Requests are collected between beginGroupPack and endGroupPack, with attachRequest last, so a
 * path that returns early must do so before the pack is opened. The drop-down has no open flag:
 * its top edge tells exRightToggle whether a tap slides it out or in, so the resting positions and
 * the limits tested there belong together.
 */
#include "ui/detail/KLineControllers.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityStatic.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/charts/HKLineView.h"
#include "ui/detail/DetailTables.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/ViewBase.h"

namespace {

// The landscape layout measures the screen by its portrait bounds: with 320 by 568 the long side
// is the height, 568, and the short side the width, 320.
qreal klcLong()
{
    return Screen::main().bounds().height();
}

qreal klcShort()
{
    return Screen::main().bounds().width();
}

// Starts hidden with the caption of mode 2, the controller's initial mode; checkERRighStatus
// decides later whether it shows.
Button* klcMakeERButton(const RectF& frame, int fontSize)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setTag(1);
    button->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    button->setTitle(QStringLiteral("除权"));
    button->setTitleColor(palette::kCaptionText);
    button->setTitleColor(palette::kHintText, Button::Highlighted);
    button->titleLabel()->setFont(Fonts::boldSystemFont(fontSize));
    button->setHidden(true);
    return button;
}

CustomMenuView* klcMakeMenu(const RectF& frame, ViewBaseController* owner)
{
    auto* menu = new CustomMenuView(frame, owner);
    // Three rows in one column give the indexes 0 to 2 that menuItemClick switches on.
    menu->setRowNum(3);
    menu->setColNum(1);
    menu->setHiddenBoder(true);
    menu->setFillColor(palette::kPopupMenuFill);
    menu->setMenuItemsArray(DetailTables::exRightsItems());
    menu->attach(owner);
    return menu;
}

// Where the drop-down is now: while it slides, the position on screen.
qreal klcMenuY(const CustomMenuView* menu)
{
    // Without a menu, 0 makes the landscape toggle answer "slide in", which slideMenuTo then
    // drops.
    if (!menu)
        return 0;
    return menu->isAnimating() ? menu->presentationFrame().y() : menu->frame().y();
}

// The ex-rights button shows for these types and markets only.
bool klcShowsER(std::initializer_list<int> types, std::initializer_list<int> markets)
{
    const DataEngine* engine = DataEngine::Instance();
    if (engine->stk_code.isEmpty())
        return false;
    const int market = DetailTables::marketOf(engine->stk_code);
    // Type and market must both be listed; one match isn't enough.
    return std::find(types.begin(), types.end(), engine->stk_type) != types.end()
           && std::find(markets.begin(), markets.end(), market) != markets.end();
}

} // namespace

// ----- landscape --------------------------------------------------------------------------

KLineHorizontalViewControlller::KLineHorizontalViewControlller() : KLineControllerBase(0.3) {}

void KLineHorizontalViewControlller::loadSelfView()
{
    const qreal L = klcLong();
    const qreal S = klcShort();
    const qreal h = UtilView::GetSysFontHeight();
    const qreal b = TitleView::statusBarThickness();
    view()->setFrame(RectF(0, 0, L, S));
    adoptChart(new HKLineView(RectF(0, 0, L, S - 75), this));
    // Places the buttons about 70% down the plot. With S = 320, font height 15 and status bar 20:
    // 15 + 0.7 * 215 - 18 = 147.5, so they end at 187.5, inside the chart's 245.
    const qreal y = h + 0.7 * (S - 40 - h - b - 30) - 18;
    addScrollButtons(RectF(L - 115, y, 40, 40), RectF(L - 55, y, 40, 40));
    Button* er = klcMakeERButton(RectF(L - 90, 2, 70, 27), 15);
    er->addTarget(Control::TouchDown, [this](Control&) { btnERAction(); });
    m_btnER = er;
    // Rests above the top edge: -113 + 105 puts its bottom at -8.
    m_exRightMenuV = klcMakeMenu(RectF(L - 92, -113, 74, 105), this);
    view()->addSubview(m_exRightMenuV);
    // Added after the menu, so the button stays in front while the menu slides past.
    view()->addSubview(er);
    setTitle(QStringLiteral("K线"));
}

void KLineHorizontalViewControlller::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    // Drops what is still queued first, even when there is no current security.
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->beginGroupPack();
    const QString code = engine->stk_code;
    const bool held = engine->stk_kline && !engine->stk_kline->isEmpty();
    if (!code.isEmpty()) {
        // With bars held, an unforced refresh merges just the newest ones, asking for 5 in period
        // 1 and for 1 in any other. A forced one reloads 150 bars even if some are held.
        if (!force && held) {
            engine->requestSecurityDData(code);
            engine->requestMargKline(1, getCurSelType() == 1 ? 5 : 1);
        } else {
            engine->requestSecuritySData(code);
            engine->requestSecurityDData(code);
            engine->requestKline(code, getCurSelType(), 0, 150);
        }
        engine->attachRequest();
    }
    engine->endGroupPack();
}

void KLineHorizontalViewControlller::checkERRighStatus()
{
    hiddenERBtn(!klcShowsER({1, 2, 3, 16}, {1, 2}));
}

// Splits at -60 and never answers 0: the resting tops -113 and -120 give 1, a menu slid out gives
// -1.
int KLineHorizontalViewControlller::exRightToggle() const
{
    // Out: the top edge has come down into the chart.
    return klcMenuY(m_exRightMenuV) > -60 ? -1 : 1;
}

void KLineHorizontalViewControlller::showEXRightMenu()
{
    // Measured from the menu's present frame, so it expects the menu at rest: from -120 the target
    // is -120 + 105 + 45 = 30.
    if (m_exRightMenuV)
        slideMenuOut(m_exRightMenuV->frame().y() + m_exRightMenuV->frame().height() + 45);
}

void KLineHorizontalViewControlller::removeEXRightMenu()
{
    slideMenuIn(-120);
}

qreal KLineHorizontalViewControlller::legendWidth() const
{
    return klcLong();
}

// ----- portrait page ------------------------------------------------------------------------

KlineInScrollViewController::KlineInScrollViewController() : KLineControllerBase(0.2) {}

// Starts from the full screen bounds, so the status bar is taken off too: 568 - 20 - 44 - 45 - 40
// - 27 - 7 - 1 = 384.
qreal KlineInScrollViewController::chartHeight()
{
    const qreal H = Screen::main().bounds().height();
    return H - TitleView::statusBarThickness() - 44 - 45 - 40 - 27 - 7 - 1;
}

// Just below the button: with font height 15 the menu stops at 16.5 and the button ends at 15.5.
qreal KlineInScrollViewController::menuShownY()
{
    return 1.1 * UtilView::GetSysFontHeight();
}

// Clears the top edge by the menu's height of 90 and a margin: with font height 15 it is -106.5,
// leaving the bottom at -16.5. The 90 must match the height given in loadSelfView.
qreal KlineInScrollViewController::menuAwayY()
{
    return -1.1 * UtilView::GetSysFontHeight() - 90;
}

void KlineInScrollViewController::loadSelfView()
{
    const qreal W = Screen::main().bounds().width();
    const qreal h = UtilView::GetSysFontHeight();
    const qreal C = chartHeight();
    view()->setFrame(RectF(0, 0, W, C));
    adoptChart(new KLineView(RectF(0, 0, W, C), this));
    const qreal y = h + 0.7 * (C - 6 - 2 * h) - 20;
    addScrollButtons(RectF(W - 115, y, 40, 40), RectF(W - 55, y, 40, 40));
    Button* er = klcMakeERButton(RectF(W - 58, 1, 52, 1.1 * h - 2), 12);
    er->layer().setCornerRadius(5);
    er->setBackgroundColor(palette::kChosenTabText);
    er->addTarget(Control::TouchDown, [this](Control&) { btnERAction(); });
    m_btnER = er;
    CustomMenuView* menu = klcMakeMenu(RectF(W - 65, menuAwayY(), 65, 90), this);
    menu->setFontsize(13);
    m_exRightMenuV = menu;
    view()->addSubview(menu);
    view()->addSubview(er);
    setTitle(QStringLiteral("k线"));
}

// Differs from the base in clearing the view data before the chart is reset.
void KlineInScrollViewController::reset()
{
    if (m_klineView) {
        m_klineView->clearViewData();
        m_klineView->reset(true);
    }
    resetEXRightMenu();
}

void KlineInScrollViewController::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    const SecurityStatic* st = engine->securitystaticlist.get();
    // Without static data the market is passed as 0; without a chart the market counts as open.
    const bool open = m_klineView ? ViewBase::checkUpdateStatus(st ? st->market : 0) : true;
    const bool held = engine->stk_kline && !engine->stk_kline->isEmpty();
    const int cycle = m_klineView ? getCurSelType() : 7;
    const int newest = cycle == 1 ? 5 : 1;
    if (code.isEmpty())
        return;
    if (force || !held) {
        engine->beginGroupPack();
        if (force) {
            engine->requestSecuritySData(code);
            engine->requestSecurityDData(code);
        } else {
            // Not forced and no bars held: fetch just the parts still lacking.
            if (!st)
                engine->requestSecuritySData(code);
            if (!engine->securitydynamiclist)
                engine->requestSecurityDData(code);
        }
        // Held bars get here only on a forced refresh; they are kept and the newest merged in,
        // where the landscape chart would reload.
        if (held) {
            engine->requestMargKline(1, newest);
            if (m_klineView)
                m_klineView->isReqDecIndex = true;
        } else {
            engine->requestKline(code, cycle, 0, 150);
        }
    } else {
        // A closed market brings no new bars, so a held series needs no request.
        if (!open)
            return;
        engine->beginGroupPack();
        engine->requestSecurityDData(code);
        engine->requestMargKline(1, newest);
    }
    engine->attachRequest();
    engine->endGroupPack();
}

// Wider than the landscape rule by type 5 and market 14.
void KlineInScrollViewController::checkERRighStatus()
{
    hiddenERBtn(!klcShowsER({1, 2, 3, 5, 16}, {1, 2, 14}));
}

// Has a dead zone, so a tap during a slide does nothing. With font height 15, a top of 15.5 or
// lower on screen slides in, -106.5 or higher up slides out, and anything between gives 0.
int KlineInScrollViewController::exRightToggle() const
{
    const qreal y = klcMenuY(m_exRightMenuV);
    if (y >= menuShownY() - 1)
        return -1;
    if (y <= menuAwayY())
        return 1;
    return 0;
}

void KlineInScrollViewController::showEXRightMenu()
{
    slideMenuOut(menuShownY());
}

void KlineInScrollViewController::removeEXRightMenu()
{
    slideMenuIn(menuAwayY());
}

qreal KlineInScrollViewController::legendWidth() const
{
    return klcShort();
}
