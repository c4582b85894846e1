/*
 * Ties the customer-service page classes to their slot constants in the trading screen table, one
 * line per page.
 */
#include "ui/service/ServiceScreens.h"

#include "ui/service/CallCentersMenu.h"
#include "ui/service/HelpLine.h"
#include "ui/service/HistoryTalkItem.h"
#include "ui/service/IMComunicationList.h"
#include "ui/service/IMTalkItems.h"
#include "ui/service/SystemMSGView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/WTScreenTable.h"

void registerServiceScreens()
{
    using namespace tradeslot;
    WTScreenTable::registerScreenOf<CallCentersMenu>(kCallCenter);
    WTScreenTable::registerScreenOf<HelpLine>(kHelpLine);
    WTScreenTable::registerScreenOf<IMComunicationList>(kChatSeatList);
    // Registration passes a type and no constructor arguments, which is why each chat partner has
    // a class of its own although IMTalkItem does the work.
    WTScreenTable::registerScreenOf<YingyebuTalkItem>(kBranchSeatTalk);
    WTScreenTable::registerScreenOf<ZongbuTalkItem>(kHeadSeatTalk);
    WTScreenTable::registerScreenOf<ZongbuZhuanJiaTalkItem>(kExpertTalk);
    WTScreenTable::registerScreenOf<CustomManger>(kCustomerManagerTalk);
    // Stands between two chat pages because the lines follow the slot numbers.
    WTScreenTable::registerScreenOf<HistoryTalkItem>(kHistoryTalkItem);
    WTScreenTable::registerScreenOf<TouZiGuWenItem>(kAdviserTalk);
    WTScreenTable::registerScreenOf<SystemMSGView>(kSystemMessages);
}
