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

namespace {

template <class Screen>
void serviceScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerServiceContractScreens()
{
    using namespace tradeslot;
    serviceScreen<WTEContactSignView>(kAgreementSignList);
    serviceScreen<EContactSignView>(kProductContractSign);
    serviceScreen<AgreemengSignController>(kAgreementSign);
    serviceScreen<TradeEContactMenu>(kESignMenu);
    serviceScreen<SignStatusQuery>(kSignStatus);
    serviceScreen<CustomerVote>(kCustomerVote);
    serviceScreen<CustomerIF>(kCustomerInfo);
    serviceScreen<EContractMenuController>(kEContractMenu);
    serviceScreen<ElectronicContractsFlowController>(kEContractFlow);
    serviceScreen<ElectronicContractsFlowForm>(kEContractFlowForm);
    // No menu leads to the journal's form: the window's context menu does
    // (without a trading session the manager asks for the login first).
    Screen::main().addWindowAction(ElectronicContractsFlow::kTitle,
                                   [] { WTViewControllerMgr::Instance()->switchCurView(kEContractFlowForm); });
}
