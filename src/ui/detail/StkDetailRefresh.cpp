// StkDetailInfoViewController: the requests of the pages, the timer rule,
// the reset before a new security and the market answers.

#include "ui/detail/StkDetailInfoViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "market/net/NetDataComm.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "ui/charts/KLineView.h"
#include "ui/charts/MinuteView.h"
#include "ui/detail/DetailBrowser.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/detail/MinuteHorizontalViewController.h"
#include "ui/shell/TitleView.h"

#include <QtCore/QScopedValueRollback>

void StkDetailInfoViewController::processRefresh(bool force)
{
    DataEngine* engine = DataEngine::Instance();
    const int tab = panelTab();
    const bool open = marketOpen();
    const QString code = engine->stk_code;
    const bool hasStatic = engine->securitystaticlist != nullptr;
    const SecurityMinVal* minutes = engine->securityminvallist.get();
    if (!force && hasStatic && minutes && !open) {
        if (code.isEmpty())
            return;
        if (tab == 2 && m_rightInfoView && !m_rightInfoView->priceVolData())
            engine->requestSecurityMinTrade(code, -1, -14);
        else if (tab == 0 && m_rightInfoView && !m_rightInfoView->buySellData())
            engine->requestBuySell(code);
        return;
    }
    if (code.isEmpty())
        return;
    engine->beginGroupPack();
    if (force || (!hasStatic && (tab == 1 || !minutes)))
        engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    if (tab == 7) {
        engine->requestBuySell(code);
        engine->requestSecurityMinTrade(code, -1, -14);
    } else if (tab == 2) {
        engine->requestSecurityMinTrade(code, -1, -14);
    } else if (tab == 0) {
        engine->requestBuySell(code);
    }
    if (isLandscapeShown() && !isKLineHalfShown())
        m_minViewCH->processRefresh(force);
    if (engine->stk_type == 0) {
        const int market = DetailTables::marketOf(code);
        if (market == 1 || market == 2)
            engine->requestUpDown(code);
        if (code == QStringLiteral("SH000001") || code == QStringLiteral("SZ399001"))
            engine->requestZDJSData(code, 0);
    }
    if (!force && minutes && !minutes->minvallist.isEmpty()) {
        engine->requestSecurityMinValue(code, minutes->pos);
    } else {
        engine->requestInfoMinTime(code, engine->infoMineTime);
        engine->requestSecurityMinValue(code, 0);
    }
    engine->attachRequest();
    engine->endGroupPack();
}

void StkDetailInfoViewController::refreshDynamic(bool withStatic)
{
    DataEngine* engine = DataEngine::Instance();
    if (!(withStatic || !engine->securitystaticlist || !engine->securityminvallist || marketOpen()))
        return;
    const QString code = engine->stk_code;
    if (code.isEmpty())
        return;
    engine->beginGroupPack();
    if (withStatic)
        engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    engine->attachRequest();
    engine->endGroupPack();
}

void StkDetailInfoViewController::responseUpdate(Timer& timer)
{
    DataEngine* engine = DataEngine::Instance();
    if (!isviewupdate() || !m_mHView || DetailTables::marketOf(engine->stk_code) == 3)
        return;
    const double e = elapsedSinceRefresh();
    const bool busy = NetDataComm::Instance()->isbusy;
    const int n = engine->timerIndex(timer);
    if (!isLandscapeShown()) {
        if (n == 2 && !busy && e > engine->t2) {
            // Page 3 shows the Level-2 page: it refreshes as page 2's
            // controller does.
            if (m_curPage == 2 || m_curPage == 3)
                m_level2C->processRefresh(false);
            else if (m_curPage == 0)
                processRefresh(false);
        }
        if (n == 3 && !busy && e > engine->t3) {
            const int cycle = m_klineVC->getKlineCycle();
            if ((cycle >= 1 && cycle <= 4) || m_curPage == 1)
                m_klineVC->processRefresh(false);
        }
        if (n == 1 && !busy && e > engine->t1 && m_curPage == 3)
            refreshDynamic(false);
        return;
    }
    if (isKLineHalfShown()) {
        const int cycle = m_klineVCH->getCurSelType();
        if (n == 3 && !busy && e > engine->t3 && ((cycle >= 1 && cycle <= 4) || m_curPage == 1))
            m_klineVCH->processRefresh(false);
        return;
    }
    if (n == 2 && e > engine->t2)
        processRefresh(false);
}

void StkDetailInfoViewController::refreshData()
{
    NetDataComm::Instance()->clearRequestQueue(true);
    saveCurDistance();
    switch (m_curPage) {
    case 2:
        loadInfoPage(DataEngine::Instance()->stk_type);
        break;
    case 1:
        m_klineVC->processRefresh(true);
        break;
    case 0:
        processRefresh(true);
        break;
    default:
        break;
    }
}

void StkDetailInfoViewController::clearViewsData()
{
    titleV()->setTitleText(QString(), QString());
    for (CustomToolBar* bar : {m_customtoolbarV.data(), m_customtoolbarH.data()}) {
        if (!bar)
            continue;
        bar->expandToolBar(0, false);
        bar->setSelBtnStatus(0, 5);
        bar->setToolBarOffsetBtnIdx(0, 5);
        bar->setSelBtnStatus(1, 0);
        bar->setToolBarOffsetBtnIdx(1, 0);
        bar->setSelBtnStatus(2, -1);
        bar->setToolBarOffsetBtnIdx(2, 0);
    }
    m_klineVCH->reset();
    m_klineVC->reset();
    m_minViewCH->reset();
    if (m_minuteView) {
        m_minuteView->reset();
        m_minuteView->clearViewData();
    }
    if (m_rightInfoView)
        m_rightInfoView->clearAndReset();
    if (m_minInfoBarEx)
        m_minInfoBarEx->clearViewData();
    if (m_infoPageView)
        m_infoPageView->reset();
    if (m_infoMineBtn)
        m_infoMineBtn->setHidden(true);
    DataEngine* engine = DataEngine::Instance();
    engine->stockERType = 2;
    engine->infoMineTime = 0;
    adjustRightTabPage(-1);
    // Back on the first tab without asking for the old security's or the
    // new one's book: whoever shows the new security asks for its data.
    {
        const QScopedValueRollback quiet(m_quiet, true);
        changeTabPageView(0, false);
    }
    m_level2C->reset();
    if (m_curPage != 2) {
        m_level2C->setDspType(0);
        m_level2C->setShowSegmentCtrlByIndex(0);
        m_level2C->showViewByIndex(0);
    }
}

void StkDetailInfoViewController::requestL2ViewData(const QString& code)
{
    Q_UNUSED(code);
    m_level2C->processRefresh(false);
}

void StkDetailInfoViewController::requestInfoViewData(const QString& code)
{
    requestMinViewData(code, DataEngine::Instance()->stk_type);
}

void StkDetailInfoViewController::didBecomeActive()
{
    if (!isviewupdate())
        return;
    processRefresh(true);
    m_klineVC->processRefresh(true);
    if (!isLandscapeShown()) {
        m_level2C->processRefresh(true);
        if (m_curPage == 3)
            refreshDynamic(true);
    }
    saveCurDistance();
}

void StkDetailInfoViewController::willResignActive()
{
    if (isviewupdate())
        saveCurDistance();
}

// ----- answers -------------------------------------------------------------------------------

void StkDetailInfoViewController::responseSecurityDynamic()
{
    DataEngine* engine = DataEngine::Instance();
    if (!isviewupdate()) {
        TitleView* title = titleV();
        if (title && (title->titleStr().isEmpty() || title->codeStr().isEmpty()))
            title->setTitleText(engine->stk_name, engine->stk_code);
        return;
    }
    setPriceInfo();
    if (engine->securitystaticlist)
        engine->stk_type = engine->securitystaticlist->type;
    if (!m_rightInfoView)
        return;
    m_rightInfoView->setDynamicData(engine->securitydynamiclist.get());
    m_rightInfoView->setStaticData(engine->securitystaticlist.get());
    const int tab = m_rightInfoView->dspType;
    if (tab == 1 || tab == 3 || tab == 4 || tab == 5) {
        m_rightInfoView->invalidateLayers();
        m_rightInfoView->setNeedsDisplay();
    }
}

void StkDetailInfoViewController::responseBuySell()
{
    if (!isviewupdate() || !m_rightInfoView)
        return;
    m_rightInfoView->setBuySellData(DataEngine::Instance()->buyselldata.get());
    if (m_rightInfoView->dspType == 0 || m_rightInfoView->dspType == 7) {
        m_rightInfoView->invalidateLayers();
        m_rightInfoView->setNeedsDisplay();
    }
}

void StkDetailInfoViewController::responseUpDown()
{
    if (!isviewupdate() || !m_rightInfoView)
        return;
    m_rightInfoView->setUpDownInfoData(DataEngine::Instance()->updowninfo.get());
    if (m_rightInfoView->dspType == 3) {
        m_rightInfoView->invalidateLayers();
        m_rightInfoView->setNeedsDisplay();
    }
}

void StkDetailInfoViewController::responseSecurityMin()
{
    if (!isviewupdate())
        return;
    const int tab = panelTab();
    if (m_rightInfoView && tab != 3 && tab != 4 && tab != 5) {
        m_rightInfoView->setPriceVolData(&DataEngine::Instance()->pricevolumeList);
        if (tab == 2 || tab == 7) {
            m_rightInfoView->invalidateLayers();
            m_rightInfoView->setNeedsDisplay();
        }
    } else if (m_level2C->dspType() == 4) {
        m_level2C->reloadPriceValList();
    }
}

void StkDetailInfoViewController::responseSecurityMinVal()
{
    if (isviewupdate())
        reCalcMineBtnPos();
}

void StkDetailInfoViewController::responseKline()
{
    if (!isviewupdate() || !m_klineVC)
        return;
    saveCurDistance();
    DataEngine* engine = DataEngine::Instance();
    const int cycle = m_klineVC->getKlineCycle();
    if (cycle > 6 && engine->stockERType != 2 && engine->stk_type != 0 && engine->stk_type != 8) {
        engine->requestStockEXRight(engine->stk_code, engine->stockERType, true);
        return;
    }
    engine->_calcKTech(cycle);
    m_klineVC->RefreshKLineView();
    m_klineVCH->RefreshKLineView();
}

void StkDetailInfoViewController::responseStockEXRight()
{
    if (!m_klineVC)
        return;
    DataEngine::Instance()->_calcKTech(m_klineVC->getKlineCycle());
    m_klineVC->RefreshKLineView();
    m_klineVCH->RefreshKLineView();
}

void StkDetailInfoViewController::responseOptionList(int kind)
{
    if (kind != 1 || !m_rightInfoView)
        return;
    const DataEngine* engine = DataEngine::Instance();
    if (engine->responseOptionList && !engine->responseOptionList->isEmpty())
        m_rightInfoView->setOptionData(&engine->responseOptionList->first());
    if (isviewupdate() && m_rightInfoView->dspType == 6) {
        m_rightInfoView->invalidateLayers();
        m_rightInfoView->setNeedsDisplay();
    }
}
