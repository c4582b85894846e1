#include "ui/service/ServiceScreens.h"

#include "ui/service/CallCentersMenu.h"
#include "ui/service/HelpLine.h"
#include "ui/service/HistoryTalkItem.h"
#include "ui/service/IMComunicationList.h"
#include "ui/service/IMTalkItems.h"
#include "ui/service/SystemMSGView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"

namespace {

template <class Screen>
void serviceScreen(int slot)
{
    WTScreenTable::registerScreen(slot, [] { return new Screen(); });
}

} // namespace

void registerServiceScreens()
{
    using namespace tradeslot;
    serviceScreen<CallCentersMenu>(kCallCenter);
    serviceScreen<HelpLine>(kHelpLine);
    serviceScreen<IMComunicationList>(kChatSeatList);
    serviceScreen<YingyebuTalkItem>(kBranchSeatTalk);
    serviceScreen<ZongbuTalkItem>(kHeadSeatTalk);
    serviceScreen<ZongbuZhuanJiaTalkItem>(kExpertTalk);
    serviceScreen<CustomManger>(kCustomerManagerTalk);
    serviceScreen<HistoryTalkItem>(kHistoryTalkItem);
    serviceScreen<TouZiGuWenItem>(kAdviserTalk);
    serviceScreen<SystemMSGView>(kSystemMessages);
}
