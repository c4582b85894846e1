#include "ui/service-contract/ServiceContractScreens.h"

#include "platform/ui/Screen.h"
#include "ui/service-contract/ContractSignPages.h"
#include "ui/service-contract/CustomerIF.h"
#include "ui/service-contract/CustomerVote.h"
#include "ui/service-contract/EContractMenus.h"
#include "ui/service-contract/ElectronicContractsFlow.h"
#include "ui/service-contract/SignStatusQuery.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

void registerServiceContractScreens()
{
    using namespace tradeslot;
    WTScreenTable::registerScreenOf<WTEContactSignView>(kAgreementSignList);
    WTScreenTable::registerScreenOf<EContactSignView>(kProductContractSign);
    WTScreenTable::registerScreenOf<AgreemengSignController>(kAgreementSign);
    WTScreenTable::registerScreenOf<TradeEContactMenu>(kESignMenu);
    WTScreenTable::registerScreenOf<SignStatusQuery>(kSignStatus);
    WTScreenTable::registerScreenOf<CustomerVote>(kCustomerVote);
    WTScreenTable::registerScreenOf<CustomerIF>(kCustomerInfo);
    WTScreenTable::registerScreenOf<EContractMenuController>(kEContractMenu);
    WTScreenTable::registerScreenOf<ElectronicContractsFlowController>(kEContractFlow);
    WTScreenTable::registerScreenOf<ElectronicContractsFlowForm>(kEContractFlowForm);
    // The trading menu on screen has no rows for these screens (it only
    // dispatches their labels) and no menu leads to the journal's form: the
    // window's context menu opens them (without a trading session the
    // manager asks for the login first).
    static constexpr struct {
        const char16_t* title;
        int slot;
    } kWindowEntries[] = {
        {u"电子签约", kESignMenu},          {u"电子合同", kEContractMenu},   {u"电子合同流水查询", kEContractFlowForm},
        {u"交易权限设置", kPermissionSet}, {u"股东资料", kCustomerInfo},
    };
    for (const auto& entry : kWindowEntries) {
        const int target = entry.slot;
        Screen::main().addWindowAction(QString::fromUtf16(entry.title),
                                       [target] { WTViewControllerMgr::Instance()->switchCurView(target); });
    }
}
