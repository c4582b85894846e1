#include "ui/trade-framework/WTTradingEntry.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/AlertView.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "util/Util.h"

namespace {

// Usage record of the trading entry.
constexpr short kTradingEntryUsage = 1003;

AlertView* switchSystemsAlert(ViewBaseController& from)
{
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("请您切换委托系统"), &from, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->show();
    return alert;
}

void show(int screen)
{
    WTViewControllerMgr::Instance()->switchCurView(screen);
}

void setModes(TradeDataEngine* engine, bool stock, bool margin, bool option)
{
    engine->IS_ASTOCK = stock;
    engine->IS_MARGIN = margin;
    engine->IS_MONEY = false;
    engine->IS_OPTIONAL = false;
    engine->IS_STOCKOPTION = option;
}

} // namespace

void WTTradingEntry::enterTradeByCurrentMode(ViewBaseController& from)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (engine->IS_ASTOCK)
        doChangeBussinessView(from);
    else if (engine->IS_MARGIN)
        jumpToMargin(from);
    else if (engine->IS_STOCKOPTION)
        jumpToStockOptions(from);
    else
        doChangeBussinessView(from);
}

void WTTradingEntry::doChangeBussinessView(ViewBaseController& from)
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->isEnterIm = false;
    DataEngine* market = DataEngine::Instance();
    market->addOperationItem(kTradingEntryUsage, Util::getCurTimeVal(), QStringLiteral(""));
    market->requestDelegageInfo1003(short(engine->QSCRC.toInt()));
    if (!hasTradeSession()) {
        setModes(engine, true, false, false);
        dotradelogin();
        return;
    }
    if (engine->IS_MARGIN || engine->IS_STOCKOPTION) {
        from.setMsgASTOCK(switchSystemsAlert(from));
        return;
    }
    show(kStockMenu);
    if (engine->IS_MONEY) {
        engine->IS_ASTOCK = true;
        engine->IS_MARGIN = false;
        engine->IS_MONEY = false;
    }
}

void WTTradingEntry::jumpToMargin(ViewBaseController& from)
{
    enterSystem(from, false, true, false, kMarginMenu);
}

void WTTradingEntry::jumpToStockOptions(ViewBaseController& from)
{
    enterSystem(from, false, false, true, kStockOptionMenu);
}

void WTTradingEntry::enterSystem(ViewBaseController& from, bool stock, bool margin, bool option, int menu)
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->isEnterIm = false;
    if (!hasTradeSession()) {
        setModes(engine, stock, margin, option);
        dotradelogin();
        return;
    }
    // Logged in to another system (the wealth centre included).
    const bool other = engine->IS_MONEY || (engine->IS_ASTOCK && !stock) || (engine->IS_MARGIN && !margin)
        || (engine->IS_STOCKOPTION && !option);
    if (other)
        from.setMsgMARGIN(switchSystemsAlert(from));
    else
        show(menu);
}

void WTTradingEntry::jumpToCallCenter()
{
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->isEnterIm = false;
    engine->IsCustomerService = true;
    show(kCallCenter);
}

void WTTradingEntry::dotradelogin()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int index = engine->entrustIndex;
    if (index >= 0 && index < engine->MobileAccountArray.size()) {
        const MobileAccountList& user = engine->MobileAccountArray.at(index);
        if (!user.mobile.isEmpty() && !user.password.isEmpty()) {
            WTLoginRoute::sendD();
            return;
        }
    }
    show(kMobileRegistration);
}
