#include "ui/trade-stock/MarketInquiryMenu.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr int kInquiryQuerySlot = tradeslot::kTransferInquiry;
constexpr int kInquiryDealSlot = tradeslot::kConfirmEntrust;

bool inquiryPresent(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

MarketInquiryMenu::MarketInquiryMenu()
{
    setObjectName(QStringLiteral("MarketInquiryMenu"));
}

void MarketInquiryMenu::loadView()
{
    MenuTableController::loadView();
    setTitle(QStringLiteral("意向行情查询"));
    auto* back = new BarButtonItem(QStringLiteral("意向行情查询"), BarButtonItem::Style::Bordered, [](BarButtonItem&) {
        if (NavigationController* navigation = WTNavigation::navigationController())
            navigation->popViewController(true);
    });
    back->setGoesBack(true);
    navigationItem()->setLeftBarButtonItem(back);
}

void MarketInquiryMenu::viewWillAppear(bool animated)
{
    MenuTableController::viewWillAppear(animated);
    const QString type2 = m_type2.toString();
    if (!inquiryPresent(m_type) && type2 != QLatin1String("66") && type2 != QLatin1String("67"))
        setArray({QStringLiteral("查询")});
    else
        setArray({QStringLiteral("查询"), QStringLiteral("成交")});
    if (TableView* table = otherview())
        table->reloadData();
}

void MarketInquiryMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    MarketInquiryMenuEnter(indexPath.row);
}

void MarketInquiryMenu::MarketInquiryMenuEnter(int row)
{
    const QString title = array().value(row);
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    if (title == QStringLiteral("查询")) {
        manager->switchCurView(kInquiryQuerySlot, m_securitiesCode);
        return;
    }
    if (title != QStringLiteral("成交"))
        return;
    int direction = 0;
    if (inquiryPresent(m_type)) {
        const QString type = m_type.toString();
        if (type == QLatin1String("10")) {
            direction = 5;
        } else if (type == QLatin1String("01")) {
            direction = 6;
        } else {
            tradekit::showNotice(QStringLiteral("  　　该类型不能操作。"));
            return;
        }
    } else {
        const QString type2 = m_type2.toString();
        direction = type2 == QLatin1String("67") ? 5 : 6;
    }
    manager->switchCurViewTypeSecuritiesSeatPromise(kInquiryDealSlot, direction, m_securitiesCode.toString(),
                                                    m_seatCode, m_promiseCode);
}
