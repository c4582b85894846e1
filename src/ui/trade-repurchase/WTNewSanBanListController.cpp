#include "ui/trade-repurchase/WTNewSanBanListController.h"

#include "platform/ui/UiColor.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/WTNewSanBanListView.h"
#include "ui/trade-stock/StockQueryHosts.h"

const QString WTNewSanBanListController::kClassName = QStringLiteral("WTNewSanBanListController");

WTNewSanBanListController::WTNewSanBanListController()
{
    setObjectName(kClassName);
}

WTNewSanBanListController::~WTNewSanBanListController()
{
    ViewControllerHUD::destroyHUD(*this);
}

void WTNewSanBanListController::setListType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void WTNewSanBanListController::loadSelfView()
{
    auto* container = tradekit::makeScreenView(clearColor());
    setView(container);
    if (const StockListKind* kind = neeqListKind(m_listType)) {
        m_list = new WTNewSanBanListView(container->bounds(), this, m_listType);
        container->addSubview(m_list);
        setTitle(kind->title);
    }
    ViewControllerHUD::initHUD(*this);
}

void WTNewSanBanListController::showSelfView()
{
    if (!m_list)
        return;
    ViewControllerHUD::showHudWithAnimation(*this, ViewControllerHUD::kDefaultText, true);
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void WTNewSanBanListController::setViewTitleV(int total, int page)
{
    if (m_list && m_list->kind())
        setTitle(stockListTitle(m_list->kind()->title, total, page));
}

void WTNewSanBanListController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    if (isviewupdate())
        ViewControllerHUD::hideHudDefault(*this);
}
