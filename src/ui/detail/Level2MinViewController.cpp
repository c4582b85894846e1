/*
 * Lays out the chart, summary strip, forecast and tick list on one page and switches between them
 * by hiding and showing, so nothing is rebuilt when the layout or segment changes. The current
 * security is not stored here: each refresh reads its code from the shared DataEngine, then
 * requests what the layout and selected segment need beyond what the engine already holds. Answers
 * reach the page through the response methods, which move the information marker. The view
 * pointers are set in loadSelfView and may be null before it, so the methods that use them test
 * them first.
 */
#include "ui/detail/Level2MinViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/Timer.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/forecast/ExpectedDetailViewController.h"
#include "ui/charts/L2BaseInfoView.h"
#include "ui/charts/L2BuySellInfoViewT.h"
#include "ui/charts/Level2MinView.h"
#include "ui/charts/Level2ScatterView.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/Level2Series.h"
#include "ui/lists/PriceVolumeListView.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/shell/ViewBase.h"
#include "util/Util.h"

#include <initializer_list>

Level2MinViewController::Level2MinViewController() = default;

// Subtracts the status bar and 203 points of fixed bars from the screen height. With a 568-point
// screen and a 20-point status bar, 345 points remain. loadSelfView adds 40 to this for the
// segment strip, so the two must change together.
qreal Level2MinViewController::pageHeight()
{
    const qreal H = Screen::main().bounds().height();
    return H - TitleView::statusBarThickness() - 44 - 45 - 40 - 40 - 27 - 7;
}

// Before the strip is built this answers 0, so a refresh or marker update at that time takes the
// path of the first segment.
int Level2MinViewController::selectedSegment() const
{
    return m_segCtrl ? m_segCtrl->selectedSegmentIndex() : 0;
}

void Level2MinViewController::loadSelfView()
{
    const qreal W = Screen::main().bounds().width();
    const qreal D = pageHeight();
    View* root = view();
    root->setFrame(RectF(0, 0, W, D + 40));
    root->setBackgroundColor(palette::kScreenBackground);

    auto* strip = new ImageView(Image::named(QStringLiteral("BG_32H.png")));
    strip->setFrame(RectF(0, 0, W, 40));
    root->addSubview(strip);
    auto* seg = new SegmentedControl({QStringLiteral("资金流向"), QStringLiteral("盈利预期")}, RectF(2, 3, W - 4, 33));
    // The first segment is chosen before the handler is attached, so building the page cannot run
    // segmentAction and send requests.
    seg->setSelectedSegmentIndex(0);
    seg->setTitleFont(Fonts::boldSystemFont(14));
    seg->layer().setCornerRadius(5);
    seg->addTarget(Control::ValueChanged, [this](Control&) { segmentAction(selectedSegment()); });
    m_segCtrl = seg;
    root->addSubview(seg);

    // The chart is 201 points wide while the summary strip starts at 200, so the two overlap by
    // one point and leave no gap between them.
    auto* chart = new Level2MinView(RectF(0, 40, 201, D), this);
    chart->attachOperation(this);
    m_l2minuteView = chart;
    setBView(chart);
    root->addSubview(chart);
    m_l2baseInfoV = new L2BaseInfoView(RectF(200, 40, W - 200, D), this);
    root->addSubview(m_l2baseInfoV);

    // The forecast takes the same rectangle as the chart and the summary together. Only one of the
    // two sides may be visible at a time, which showViewByIndex arranges.
    auto* forecast = new ScrollView(RectF(0, 40, W, D));
    m_expectedScv = forecast;
    root->addSubview(forecast);
    m_expectedDetail = new ExpectedDetailViewController();
    m_expectedDetail->setParent(this);
    View* expected = m_expectedDetail->view();
    forecast->addSubview(expected);
    // The scroll range is taken once from the forecast view's frame, so that view has to exist
    // with its size before this line.
    forecast->setContentSize(expected->frame().size());

    m_ddkzView = new Level2ScatterView(RectF(0, 40, W, D), this);
    m_ddkzView->setHidden(true);
    root->addSubview(m_ddkzView);
    m_l2BuySellV = new L2BuySellInfoViewT(RectF(0, 40, W, D), this);
    m_l2BuySellV->setHidden(true);
    root->addSubview(m_l2BuySellV);

    // The tick list starts at 0 and is 40 points taller than the other views, because in layout 4
    // it also covers the place of the segment strip.
    m_pvlV = new PriceVolumeListView(RectF(0, 0, W, D + 40), this);
    root->addSubview(m_pvlV);

    m_infoMineBtn = makeInfoMarker([this] { showInfoMineView(); });
    chart->addSubview(m_infoMineBtn);
    // This comes last because it works on the stored view pointers; a view created after it would
    // keep its own default visibility.
    showViewByIndex(0);
}

// Applies m_dspType first and the segment index second. Layouts 4 and 5 hide everything and then
// bring back one view, so the index has no effect there. In the other layouts, an index besides 0
// and 1 leaves the chart and forecast as they were.
void Level2MinViewController::showViewByIndex(int index)
{
    const QList<View*> views{m_segCtrl.data(), m_l2minuteView.data(), m_l2baseInfoV.data(), m_expectedScv.data(),
                             m_pvlV.data(), m_ddkzView.data(), m_l2BuySellV.data()};
    auto hide = [](View* v, bool hidden) {
        if (v)
            v->setHidden(hidden);
    };
    // The two extra views, m_ddkzView and m_l2BuySellV, take part in this hiding but are not shown
    // again by any branch below.
    if (m_dspType == 5 || m_dspType == 4) {
        for (View* v : views)
            hide(v, true);
    }
    if (m_dspType == 4) {
        hide(m_pvlV, false);
        return;
    }
    hide(m_segCtrl, false);
    hide(m_pvlV, true);
    // The segment strip has just been made visible and the tick list hidden, so layout 5 ends with
    // the strip alone.
    if (m_dspType == 5)
        return;
    if (index == 0) {
        hide(m_l2minuteView, false);
        hide(m_l2baseInfoV, false);
        hide(m_expectedScv, true);
    } else if (index == 1) {
        hide(m_expectedScv, false);
        hide(m_l2minuteView, true);
        hide(m_l2baseInfoV, true);
    }
}

// Moves the strip's selection without switching the views; a caller that wants the matching
// content also has to call showViewByIndex or segmentAction.
void Level2MinViewController::setShowSegmentCtrlByIndex(int index)
{
    if (!m_segCtrl)
        return;
    m_segCtrl->setSelectedSegmentIndex(index);
    m_segCtrl->setNeedsDisplay();
}

// Sends one group of requests for the current security. While the update status is on, it asks for
// the chart's data each time, continuing from what is held; otherwise it fills in only what is
// missing. A forced call restarts the minute values and the series from 0 while updating, and asks
// for the static data again in layout 4.
void Level2MinViewController::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    const QString code = engine->stk_code;
    if (code.isEmpty())
        return;
    const SecurityStatic* st = engine->securitystaticlist.get();
    const bool open = m_l2minuteView ? ViewBase::checkUpdateStatus(st ? st->market : 0) : true;
    // The held static record can still belong to the previous security, so its code is compared
    // and not just its presence.
    const bool stale = !st || st->code != code;
    // Every path from here on has to reach endGroupPack, which is why the early return for layout
    // 4 closes the group itself.
    engine->beginGroupPack();
    if (m_dspType == 4) {
        if (force || stale)
            engine->requestSecuritySData(code);
        engine->requestSecurityDData(code);
        engine->requestSecurityMinTrade(code, -1, -20);
        engine->attachRequest();
        engine->endGroupPack();
        return;
    }
    const int segment = selectedSegment();
    const SecurityMinVal* minutes = engine->securityminvallist.get();
    if (!st)
        engine->requestSecuritySData(code);
    // The quote is also asked for when the chart has no minutes yet, even if the engine holds a
    // quote and updates are off.
    if ((segment == 0 && !minutes) || open || !engine->securitydynamiclist)
        engine->requestSecurityDData(code);
    if (segment == 0) {
        const int tech = m_l2minuteView ? m_l2minuteView->techtype : -1;
        if (open) {
            requestInfoMark(code);
            // Continues from the position of the held minutes; a forced refresh, or none held,
            // starts again at 0.
            engine->requestSecurityMinValue(code, !force && minutes ? minutes->pos : 0);
            engine->requestCapitalInfo(code);
            // With 120 values held the request starts at 120, and a forced one starts at 0. If
            // there is no chart, tech is -1 and Level2Series sends nothing.
            Level2Series::request(*engine, code, tech, Level2Series::nextFrom(*engine, tech, force));
        } else {
            // Minutes another page asked for may come without the mark: it
            // is asked once for the security all the same.
            if (!minutes || m_markAskedFor != code)
                requestInfoMark(code);
            if (!minutes)
                engine->requestSecurityMinValue(code, 0);
            if (!engine->capitalinfoitem)
                engine->requestCapitalInfo(code);
            // A negative count means the engine has no list at all. An empty list counts as an
            // answer and is not asked for again while updates are off.
            if (Level2Series::held(*engine, tech) < 0)
                Level2Series::request(*engine, code, tech, 0);
        }
    }
    if (segment == 1)
        reloadForecastOnNewSecurity();
    engine->attachRequest();
    engine->endGroupPack();
}

// Remembers the code along with the request, so refreshes with updates off do not repeat it for
// the same security. reset forgets the code, which allows the next request.
void Level2MinViewController::requestInfoMark(const QString& code)
{
    DataEngine* engine = DataEngine::Instance();
    engine->requestInfoMinTime(code, engine->infoMineTime);
    m_markAskedFor = code;
}

ExpectedDetailViewController* Level2MinViewController::expectedDetail() const
{
    return m_expectedDetail.data();
}

// The forecast has no market request: it reloads its own documents, half a
// second after the page shows a security it does not hold.
void Level2MinViewController::reloadForecastOnNewSecurity()
{
    const DataEngine* engine = DataEngine::Instance();
    ExpectedDetailViewController* forecast = m_expectedDetail.data();
    // Both code and name must match. They are stored in the forecast below at once, before its
    // data arrive, so the next refresh returns here and does not keep restarting the timer.
    if (!forecast || (forecast->code() == engine->stk_code && forecast->name() == engine->stk_name))
        return;
    // Cancelling the pending timer merges quick changes: a switch at 0 s and another at 0.3 s give
    // a single reload at 0.8 s, for the second security.
    if (m_expectedRefresh)
        m_expectedRefresh->invalidate();
    forecast->setCode(engine->stk_code);
    forecast->setName(engine->stk_name);
    forecast->clearViewsData();
    // The timer may fire after the forecast controller is gone; the guarded pointer is then null
    // and the reload is skipped.
    QPointer<ExpectedDetailViewController> target = forecast;
    m_expectedRefresh = Timer::scheduled(0.5, false, [target](Timer&) {
        if (target)
            target->RefreshData();
    });
    if (m_expectedScv)
        m_expectedScv->setContentOffset(PointF(0, 0));
}

// Passes the engine's list window and total count to the view before the header, title and rows
// are rebuilt, so the position and count are in place when the rows are filled.
void Level2MinViewController::reloadPriceValList()
{
    if (!m_pvlV)
        return;
    const DataEngine* engine = DataEngine::Instance();
    m_pvlV->setListState(engine->pvl_wRow, 0, 0, 0, engine->pvl_wPos, engine->pvl_wNum);
    m_pvlV->setStockCount(engine->pricevolumelistcount);
    m_pvlV->buildListHeader();
    m_pvlV->setListHeaderState(0, 0);
    m_pvlV->reloadTitle();
    m_pvlV->FillRows();
    m_pvlV->reloadContents();
}

// Records the choice when there is a security, then switches the views, the marker and the data.
// The last two read the selection from the strip and not from the argument, so a call from code
// has to set the strip to the same index first.
void Level2MinViewController::segmentAction(int segment)
{
    const QString code = DataEngine::Instance()->stk_code;
    if (!code.isEmpty())
        DataEngine::Instance()->addOperationItem(segment == 0 ? 1074 : 1075, Util::getCurTimeVal(), code);
    showViewByIndex(segment);
    reCalcMineBtnPos();
    // The refresh is not forced, so data already held for this segment are kept and continued.
    processRefresh(false);
    if (m_segCtrl)
        changeUISegmentFont(m_segCtrl, Fonts::boldSystemFont(15), palette::kLevelLabel);
}

void Level2MinViewController::reCalcMineBtnPos()
{
    if (!m_infoMineBtn)
        return;
    if (selectedSegment() != 0 || !m_l2minuteView) {
        m_infoMineBtn->setHidden(true);
        return;
    }
    // The marker is a subview of the chart, so the offset passed is zero; the landscape page,
    // whose marker lies beside its chart, passes the chart's corner instead.
    DetailTables::placeMarker(*m_infoMineBtn, *m_l2minuteView, PointF(), 4, 12, 16);
}

void Level2MinViewController::showInfoMineView()
{
    const DataEngine* engine = DataEngine::Instance();
    DetailBrowser::openInBrowserScreen(DetailTables::newsPageUrl(engine->nF10InfoIndex, engine->stk_code),
                                       engine->stk_name, engine->stk_code);
}

// Empties the page's market views for a change of security. The forecast is left out because it
// notices a new security itself in reloadForecastOnNewSecurity.
void Level2MinViewController::reset()
{
    m_markAskedFor.clear();
    if (m_infoMineBtn)
        m_infoMineBtn->setHidden(true);
    for (ViewBase* view : std::initializer_list<ViewBase*>{m_l2minuteView.data(), m_l2baseInfoV.data(), m_pvlV.data()}) {
        if (view)
            view->clearAndReset();
    }
    if (m_ddkzView)
        m_ddkzView->clearViewData();
    if (m_l2BuySellV)
        m_l2BuySellV->clearViewData();
}

void Level2MinViewController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
    removeMenuView();
}

// The marker sits at the mark's minute: it is placed again on either of
// the two answers, whichever comes last.
void Level2MinViewController::responseSecurityMinVal()
{
    placeMarkerOnChart();
}

void Level2MinViewController::responseInfoMineTime()
{
    placeMarkerOnChart();
}

void Level2MinViewController::placeMarkerOnChart()
{
    // Layouts 4 and 5 hide the chart that carries the marker, so an answer arriving there does not
    // touch it.
    if (m_dspType == 0 || m_dspType == 2 || m_dspType == 3)
        reCalcMineBtnPos();
}

MinuteL2View* Level2MinViewController::level2Chart() const
{
    return m_l2minuteView.data();
}
