/*
 * Turns a wish to trade into a menu, a login or a question, by the trade session and the mode
 * flags kept in the engine. Without a session, the stock, margin and option entries write the
 * flags first and then start the login. Inside another system they leave the flags alone and put
 * up an alert; switchSystemConfirmed later recognises that alert, logs out, sets the new mode and
 * logs in again. The wealth entry writes its own flags and picks the saved user before its login.
 */
#include "ui/trade-framework/WTTradingEntry.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "util/Util.h"

namespace {

// Usage record of the trading entry.
constexpr short kTradingEntryUsage = 1003;

// The confirm button comes after cancel and answers with index 1, the only index
// switchSystemConfirmed accepts. Each caller must keep the returned pointer, since the alert is
// later told apart by its address.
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

// The usage record of the entry and the broker information request.
DataEngine* recordEntry(const TradeDataEngine& engine)
{
    DataEngine* market = DataEngine::Instance();
    market->addOperationItem(kTradingEntryUsage, Util::getCurTimeVal(), QStringLiteral(""));
    // toInt() yields 0 when the text is not a number, and the request is still sent with that
    // value.
    market->requestDelegageInfo1003(short(engine.QSCRC.toInt()));
    return market;
}

// The wealth and IS_OPTIONAL flags are cleared on each call, so this cannot choose wealth mode;
// jumpToMoney writes its flags itself.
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
    // The first flag that is set wins, in the order stock, margin, options. With none of them set,
    // as in wealth mode, the stock entry is taken.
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
    // Recorded ahead of the branches, so an entry that ends in the login or in the switch alert
    // counts as well.
    recordEntry(*engine);
    if (!hasTradeSession()) {
        setModes(engine, true, false, false);
        dotradelogin();
        return;
    }
    // Wealth mode is no conflict here: it falls through to the stock menu and its flags are then
    // turned into stock mode. The margin and option entries, by contrast, treat it as another
    // system.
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

void WTTradingEntry::openQuickTrade(const QString& code, int direction)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (!hasTradeSession()) {
        startOrdinaryLogin();
        return;
    }
    // -1 stands for no quick form: a session in neither stock, wealth nor margin mode leaves the
    // screen as it is. Below, only direction 1 is passed on as 1; any other value becomes 0.
    int slot = -1;
    if (engine->IS_ASTOCK || engine->IS_MONEY)
        slot = kQuickOrderForm;
    else if (engine->IS_MARGIN)
        slot = kQuickCollateralForm;
    if (slot >= 0)
        switchTradeView({slot, code, false, direction == 1 ? 1 : 0});
}

ITradingEntry::TradeModes WTTradingEntry::tradeModes() const
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    return {hasTradeSession(), engine->IS_ASTOCK,   engine->IS_MARGIN,
            engine->IS_MONEY,  engine->IS_OPTIONAL, engine->IS_STOCKOPTION};
}

void WTTradingEntry::startOrdinaryLogin()
{
    setModes(TradeDataEngine::Instance(), true, false, false);
    dotradelogin();
}

void WTTradingEntry::switchTradeView(const TradeView& target)
{
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    // Presets are written before the switch so that the screen has them when it comes up. An
    // absent code leaves the earlier one standing, while an empty code replaces it. A slot without
    // presets is still switched to.
    if (WTScreenPresets* presets = manager->presetsAt(target.view)) {
        if (target.code)
            presets->setCodeString1036(*target.code);
        if (target.clearCreditTexts) {
            presets->setStr1221(QStringLiteral(""));
            presets->setStr1463(QStringLiteral(""));
        }
    }
    // An absent number travels as an invalid QVariant, which the receiver can tell from a real 0.
    manager->switchCurView(target.view, target.number ? QVariant(*target.number) : QVariant());
}

void WTTradingEntry::pushHKConnectList(ViewBaseController& from, int listType)
{
    WTScreenTable::pushScreen(from.navigationController(), QStringLiteral("WTHKStocksListController"),
                              [listType](WTScreenPresets& presets) { presets.setListType(listType); });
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
    // Take the margin entry, with stock false and margin true. In a stock session IS_ASTOCK &&
    // !stock holds, so the alert appears and is kept as msgMARGIN. In a margin session IS_MARGIN
    // && !margin is false, so the menu opens.
    if (!other)
        show(menu);
    else if (option)
        m_msgSTOCKOPTION = switchSystemsAlert(from);
    else
        from.setMsgMARGIN(switchSystemsAlert(from));
}

bool WTTradingEntry::switchSystemConfirmed(ViewBaseController& from, AlertView& alert, int index)
{
    // The three alerts carry the same text, so only their addresses tell which system was asked
    // for. An empty pointer matches none of them. Cancel or an unrelated alert returns false with
    // nothing changed.
    const bool stock = &alert == from.msgASTOCK();
    const bool margin = &alert == from.msgMARGIN();
    const bool option = &alert == m_msgSTOCKOPTION.data();
    if (index != 1 || !(stock || margin || option))
        return false;
    TradeDataEngine* engine = TradeDataEngine::Instance();
    // logout wipes the session buffers (g_head, TRADE_ACCOUNT and those the
    // business areas registered) and clears LoginOK.
    engine->logout();
    engine->runheartflag = false;
    // Written after logout() and before sendD(), so the login starts on wiped buffers with the
    // chosen mode in place.
    setModes(engine, stock, margin, option);
    WTLoginRoute::sendD();
    return true;
}

bool WTTradingEntry::hasSavedMobileUser(const TradeDataEngine& engine)
{
    // The index is checked at both ends, so an unset or outdated choice reads as no saved user
    // instead of reaching past the list.
    const int index = engine.entrustIndex;
    if (index < 0 || index >= engine.MobileAccountArray.size())
        return false;
    const MobileAccountList& user = engine.MobileAccountArray.at(index);
    return !user.mobile.isEmpty() && engine.savedFiles().hasCommPassword(user);
}

void WTTradingEntry::jumpToMoney(ViewBaseController& from)
{
    Q_UNUSED(from);
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->isEnterIm = false;
    DataEngine* market = recordEntry(*engine);
    if (hasTradeSession()) {
        // Any type other than 1 or 2 opens nothing, and the current screen stays.
        if (engine->MoneyCenterType == 2)
            show(kMarginMoneyCenterMenu);
        else if (engine->MoneyCenterType == 1)
            show(kMoneyCenterMenu);
        return;
    }
    engine->InitSockServerList(market->wtserverAddrlist);
    engine->IS_ASTOCK = false;
    engine->IS_MARGIN = false;
    engine->IS_MONEY = true;
    // This must run before hasSavedMobileUser, which reads entrustIndex. There is no break, so the
    // last entry of that name wins; without a match the earlier index stays.
    for (int i = 0; i < engine->MobileAccountArray.size(); ++i) {
        if (engine->MobileAccountArray.at(i).qsname == engine->entrustName)
            engine->entrustIndex = i;
    }
    engine->TYPE_Login_90 = 0;
    if (hasSavedMobileUser(*engine))
        WTLoginRoute::sendD();
    else
        show(kMobileVerification);
}

void WTTradingEntry::sendMobileAutoLogin(ViewBaseController& from)
{
    Q_UNUSED(from);
    WTLoginRoute::sendD();
}

void WTTradingEntry::jumpToCallCenter(ViewBaseController& from)
{
    Q_UNUSED(from);
    // Neither session nor mode is looked at: the call centre opens with or without a login.
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->isEnterIm = false;
    engine->IsCustomerService = true;
    show(kCallCenter);
}

void WTTradingEntry::dotradelogin()
{
    // Callers set the mode flags beforehand; nothing here writes them.
    if (hasSavedMobileUser(*TradeDataEngine::Instance()))
        WTLoginRoute::sendD();
    else
        show(kMobileRegistration);
}
