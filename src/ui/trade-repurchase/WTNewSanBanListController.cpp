#include "ui/trade-repurchase/WTNewSanBanListController.h"

#include "platform/ui/UiColor.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/WTNewSanBanListView.h"

const QString WTNewSanBanListController::kClassName = QStringLiteral("WTNewSanBanListController");

WTNewSanBanListController::WTNewSanBanListController()
{
    setObjectName(kClassName);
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
