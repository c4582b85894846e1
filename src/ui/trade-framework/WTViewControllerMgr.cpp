/*
 * Turns integer commands into changes of the application's navigation stack, using one kept screen
 * per slot. switchCurView() tries a command as a return to the root, then as a delayed command,
 * the idle time-out, a slot with its own rule, and last a plain slot. Whichever path is taken, the
 * target's fields are preset and the stack trimmed before push(), which checks the trading session
 * and either pops back to the screen or pushes it. The mode flags in TradeDataEngine and the code
 * kept in WTTradeState are shared with the screens, so they are read or written before the push.
 */
#include "ui/trade-framework/WTViewControllerMgr.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenChange.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/TradeUiLog.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTNotAvailableController.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"

#include <QtCore/QVariantMap>

#include <memory>

namespace {

// The manager lives in a function-local static, so it is constructed on first use, and Instance(),
// existingInstance() and resetInstance() share the same pointer.
std::unique_ptr<WTViewControllerMgr>& instanceSlot()
{
    static std::unique_ptr<WTViewControllerMgr> manager;
    return manager;
}

// The slot of each screen the commands name.
constexpr int kBankTransferMenu = tradeslot::kTransferMenu;
constexpr int kTradeLoginSlot = tradeslot::kTradeLogin;
constexpr int kMobileVerifedSlot = tradeslot::kMobileVerifed;
constexpr int kMobileLoginSlot = tradeslot::kMobileLogin;
constexpr int kDHVerifedSlot = tradeslot::kMobileVerification;
constexpr int kCCVerifedSlot = tradeslot::kCCVerifed;
constexpr int kQueryHostSlot = tradeslot::kQueryHost;
constexpr int kDepartmentsSlot = tradeslot::kDepartments;
// This is the slot of the kStockOrder case in runSlotRule(), so a command sent with this constant
// goes through that rule, while a direct push() skips it.
constexpr int kEntrustBuySlot = tradeslot::kStockOrder;
constexpr int kNewTradeLoginSlot = tradeslot::kNewTradeLogin;
constexpr int kConfirmEntrustSlot = tradeslot::kConfirmEntrust;
constexpr int kMarginMenuSlot = tradeslot::kMarginMenu;
constexpr int kMarginTradingSlot = tradeslot::kCollateralOrder;
constexpr int kMoneyCenterSlot = tradeslot::kMoneyCenterMenu;
constexpr int kMarketInquirySlot = tradeslot::kMarketInquiryMenu;
constexpr int kFundMenuSlot = tradeslot::kFundMenu;
constexpr int kStockOptionMenuSlot = tradeslot::kStockOptionMenu;

// Tells a given argument from an absent one. Zero counts as given: QVariant(0) passes and a
// default QVariant() does not, which decides whether several slot rules preset or even show their
// screen.
bool present(const QVariant& arg)
{
    return arg.isValid() && !arg.isNull();
}

} // namespace

WTViewControllerMgr* WTViewControllerMgr::Instance()
{
    std::unique_ptr<WTViewControllerMgr>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new WTViewControllerMgr());
        // The table is built after the pointer is stored, so an Instance() call made while a
        // screen is being constructed returns this manager instead of starting a second one. Until
        // the loop reaches a slot, screenAt() gives nullptr for it.
        slot->buildTable();
    }
    return slot.get();
}

WTViewControllerMgr* WTViewControllerMgr::existingInstance()
{
    return instanceSlot().get();
}

void WTViewControllerMgr::resetInstance()
{
    std::unique_ptr<WTViewControllerMgr>& slot = instanceSlot();
    if (!slot)
        return;
    // Screens still on a navigation stack are the stack's to let go of.
    if (NavigationController* navigation = WTNavigation::navigationController()) {
        // The manager's screens must leave the stack before the manager is deleted, because they
        // are its children and die with it; the stack would otherwise hold dangling pointers.
        // Screens that slotOf() does not know stay, in their order.
        QList<ViewController*> kept;
        for (ViewController* screen : navigation->viewControllers()) {
            if (slot->slotOf(screen) < 0)
                kept.append(screen);
        }
        // The kept list is a filtered copy of the stack, so equal sizes mean nothing was removed
        // and the stack need not be set.
        if (kept.size() != navigation->viewControllers().size())
            navigation->setViewControllers(kept, false);
    }
    slot.reset();
}

WTViewControllerMgr::WTViewControllerMgr() = default;

WTViewControllerMgr::~WTViewControllerMgr()
{
    // The notice is not a child of the manager here, so it is taken down explicitly, without
    // animation. The QPointer is null if the alert has already been destroyed.
    if (m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
}

void WTViewControllerMgr::buildTable()
{
    m_screens.reserve(WTScreenTable::kSlotCount);
    // A screen's position in m_screens is its slot number, so each pass must append exactly one
    // entry. A slot without a factory, or whose factory returns null, gets a
    // WTNotAvailableController; skipping it would shift all later slots by one.
    for (int slot = 0; slot < WTScreenTable::kSlotCount; ++slot) {
        const WTScreenTable::ScreenFactory make = WTScreenTable::screenFactory(slot);
        ViewController* screen = make ? make() : nullptr;
        if (!screen)
            screen = new WTNotAvailableController(slot);
        screen->setParent(this);
        m_screens.append(screen);
    }
}

ViewController* WTViewControllerMgr::screenAt(int slot) const
{
    // A valid slot can still give nullptr: value() returns a null QPointer past the end of a table
    // not yet filled, and the QPointer clears itself if the screen was destroyed. Callers
    // therefore check the result.
    return WTScreenTable::isSlot(slot) ? m_screens.value(slot).data() : nullptr;
}

AlertView* WTViewControllerMgr::message() const
{
    return m_message.data();
}

WTScreenPresets* WTViewControllerMgr::presetsAt(int slot) const
{
    // WTScreenPresets is a separate base beside ViewController, so reaching it takes a
    // dynamic_cast across the two. It yields nullptr for a screen that does not adopt the presets
    // and also for a null screen, so any integer may be passed in.
    return dynamic_cast<WTScreenPresets*>(screenAt(slot));
}

int WTViewControllerMgr::slotOf(const ViewController* screen) const
{
    // Null is refused first, since it would compare equal to the cleared QPointer of a destroyed
    // screen and report that screen's slot.
    if (!screen)
        return -1;
    for (int slot = 0; slot < m_screens.size(); ++slot) {
        if (m_screens.at(slot) == screen)
            return slot;
    }
    return -1;
}

// ----- the command interpreter

void WTViewControllerMgr::switchCurView(int command, const QVariant& userInfo)
{
    if (command == kRootCommand) {
        if (NavigationController* navigation = WTNavigation::navigationController())
            navigation->popToRootViewController(true);
        return;
    }
    // Comes before the slot rules because tradeslot::kDepartments is itself a slot number but has
    // to run delayed. The argument is not handed on, so delayed commands ignore userInfo.
    if (scheduleDelayed(command))
        return;
    if (command == kIdleTimeoutCommand) {
        idleTimeout();
        return;
    }
    if (runSlotRule(command, userInfo))
        return;
    // Slots without a rule are pushed as they are and their argument is dropped.
    if (WTScreenTable::isSlot(command))
        push(command);
}

bool WTViewControllerMgr::scheduleDelayed(int command)
{
    // The switch only picks the member function and the delay; the scheduling is common to all
    // cases. A false return lets switchCurView() go on trying the command, so a new delayed
    // command needs a case here.
    void (WTViewControllerMgr::*handler)() = nullptr;
    double delay = kCommandDelay;
    switch (command) {
    case tradeslot::kDepartments: handler = &WTViewControllerMgr::performDepartments; break;
    case kModeMenuCommand:
        handler = &WTViewControllerMgr::performDismiss;
        delay = kModeMenuDelay;
        break;
    case 400: handler = &WTViewControllerMgr::performHoldTable; break;
    case kLoginCommand: handler = &WTViewControllerMgr::performAccountList; break;
    case 600: handler = &WTViewControllerMgr::performBargainTableH; break;
    case 700: handler = &WTViewControllerMgr::performPassword; break;
    case kMarketHomeCommand: handler = &WTViewControllerMgr::performMainmenu; break;
    case kTransferMenuCommand: handler = &WTViewControllerMgr::performTransfermenu; break;
    case 1000: handler = &WTViewControllerMgr::performAccountmenu; break;
    case kFundMenuCommand: handler = &WTViewControllerMgr::performFundmenu; break;
    case 1200: handler = &WTViewControllerMgr::performMobilelogin; break;
    case 1300: handler = &WTViewControllerMgr::performIFundMenu; break;
    case 1400: handler = &WTViewControllerMgr::performAllInitverifed; break;
    case kMobileVerifyCommand: handler = &WTViewControllerMgr::performAllMobileverifed; break;
    case kMobileRegistrationCommand: handler = &WTViewControllerMgr::performAllMobilelogin; break;
    case kDHVerifyCommand: handler = &WTViewControllerMgr::performAllDHverifed; break;
    case kCCVerifyCommand: handler = &WTViewControllerMgr::performAllCCverifed; break;
    case 2100: handler = &WTViewControllerMgr::performTransferBank; break;
    case 2200: handler = &WTViewControllerMgr::performLogin; break;
    case 2300: handler = &WTViewControllerMgr::performFund; break;
    case 2400: handler = &WTViewControllerMgr::performKvxXGSG; break;
    default: return false;
    }
    // The screen on top is being replaced from now on: a click or a key
    // meant for it must not act on it while the switch waits (a second
    // click of 登录, or a second Return, found the form still there, its
    // password already sent and gone).
    const std::shared_ptr<ScreenChange> change = ScreenChange::begin(nullptr, ScreenChange::Keys::Held);
    // The closure shares ownership of the change, which keeps keys held for the whole delay. It is
    // ended before the handler runs, so the handler's own navigation does not happen inside it.
    runAfterDelay(delay, [this, handler, change] {
        change->end();
        (this->*handler)();
    }, this);
    return true;
}

void WTViewControllerMgr::idleTimeout()
{
    WTTradeState::instance().clearConversations();

    // The alert on top is dismissed before the notice is created, so the list cannot contain the
    // notice itself. Only the last one is dismissed; alerts beneath it are left alone.
    const QList<AlertView*> shown = AlertView::visibleAlerts();
    if (!shown.isEmpty())
        shown.last()->dismissWithClickedButtonIndex(0, true);

    TradeDataEngine* engine = TradeDataEngine::Instance();
    QString text = QStringLiteral("  超时保护，已自动退出委托。");
    // The flag selects the wording and is cleared at once, so a later time-out reports the trading
    // text again unless the flag has been set anew.
    if (engine->isEnterIm) {
        text = QStringLiteral("  超时保护，已自动退出互动交流。");
        engine->isEnterIm = false;
    }
    m_message = new AlertView(QStringLiteral("提示信息"), text, nullptr, QStringLiteral("返回"));
    m_message->show();
    // The return to the root does not depend on the notice: it happens after 2 s even if the user
    // has closed the alert by then.
    runAfterDelay(kIdleNoticeSeconds, [this] { performProtector(); }, this);
}

bool WTViewControllerMgr::runSlotRule(int command, const QVariant& arg)
{
    WTScreenPresets* presets = presetsAt(command);
    // Calls the setter only when the screen has presets and an argument was given. Since screens
    // are kept between visits, a missing argument leaves whatever an earlier command set. Rules
    // that must overwrite the field even then call the setter directly, as kTransferInquiry and
    // kNewShare do.
    auto preset = [&](auto&& set) {
        if (presets && present(arg))
            set(*presets);
    };
    switch (command) {
    case tradeslot::kSynchCodes:
        preset([&](WTScreenPresets& p) { p.setSelectRow(arg.toInt()); });
        push(command);
        return true;
    case tradeslot::kBrokerList: {
        preset([&](WTScreenPresets& p) { p.setListType(arg); });
        // The argument is both the list type and the way of showing: absent or 0 pushes without
        // animation, 1 pushes animated. Any other value, such as 2, only presets the list type;
        // the command still counts as handled, so it is not pushed as a plain slot.
        const int how = present(arg) ? arg.toInt() : 0;
        if (how == 0)
            push(command, false);
        else if (how == 1)
            push(command, true);
        return true;
    }
    case tradeslot::kBankTransfer:
    case tradeslot::kQueryHost:
    case tradeslot::kHistoryHost:
    case tradeslot::kStockOrder:
    case tradeslot::kIntentionOrder:
    case tradeslot::kConfirmEntrust:
    case tradeslot::kPriceRepurchaseList:
    case tradeslot::kBackPurchase:
    case tradeslot::kFundsPass:
    case tradeslot::kDebtContracts:
    case tradeslot::kLiabilitySummary:
    case tradeslot::kFundMergeSplit:
    case tradeslot::kETFOrder:
    case tradeslot::kNeeqOrder:
    case tradeslot::kNeeqDealConfirm:
    case tradeslot::kNeeqMutualReport:
        preset([&](WTScreenPresets& p) { p.setListType(arg); });
        push(command);
        return true;
    case tradeslot::kCollateralOrder:
    case tradeslot::kCreditOrder:
    case tradeslot::kMarginQueries:
    case tradeslot::kMarginHistory:
    case tradeslot::kMarginSources:
    case tradeslot::kMarginBankTransfer:
    case tradeslot::kCollateralEntrust:
    case tradeslot::kFundQueries:
        // These screens are not shown without an argument. Returning true rather than false
        // matters: false would let switchCurView() push the slot anyway.
        if (!present(arg))
            return true;
        preset([&](WTScreenPresets& p) { p.setListType(arg); });
        push(command);
        return true;
    case kNewTradeLoginSlot:
        // Everything above the root goes first, without animation, so the login lies directly on
        // the root and Back leads there.
        popToRootView();
        push(command);
        return true;
    case tradeslot::kCashRepay:
        if (present(arg)) {
            const QVariantMap values = arg.toMap();
            if (!values.isEmpty() && presets) {
                presets->setStr1041(values.value(QStringLiteral("1041")).toString());
                presets->setStr1990(values.value(QStringLiteral("1990")).toString());
            }
            // The two top screens are dropped for any given argument, even one that is not a map
            // and so presets nothing. With [root, menu, list, detail] the form lands on [root,
            // menu]; without an argument it goes on top of all four.
            dropTop(2);
        }
        push(command);
        return true;
    case tradeslot::kPriceRepurchase:
    case tradeslot::kReservedAmountChange:
        preset([&](WTScreenPresets& p) { p.setIndexSelectedRow(arg); });
        push(command);
        return true;
    case tradeslot::kAgreementSignList:
    case tradeslot::kProductContractSign:
    case tradeslot::kAgreementSign:
        preset([&](WTScreenPresets& p) { p.setSelectRow(arg); });
        push(command);
        return true;
    case tradeslot::kSignStatus:
        if (presets && present(arg)) {
            const QVariantMap values = arg.toMap();
            presets->setStr1925(values.value(QStringLiteral("1925")).toString());
            presets->setStr1819(values.value(QStringLiteral("1819")).toString());
        }
        push(command);
        return true;
    case tradeslot::kChatSeatList:
        if (NavigationController* navigation = WTNavigation::navigationController()) {
            const QList<ViewController*> stack = navigation->viewControllers();
            // With an argument the first two screens stay, without one only the root. If this
            // screen is already second, the argument makes push() pop back to it, while no
            // argument removes it and pushes it afresh. A stack of one is left as it is.
            if (stack.size() >= 2)
                setStack(present(arg) ? stack.mid(0, 2) : stack.mid(0, 1));
        }
        push(command);
        return true;
    case tradeslot::kMoneyFundSubscribe:
    case tradeslot::kBoardOpening:
    case tradeslot::kAccountChoose:
        preset([&](WTScreenPresets& p) { p.setViewtype(arg); });
        push(command);
        return true;
    case tradeslot::kTransferInquiry:
        // Set even when the argument is absent, so a code from an earlier visit does not survive.
        if (presets)
            presets->setCode(arg);
        push(command);
        return true;
    case tradeslot::kCollateralLogin:
    case tradeslot::kOptionOrder:
    case tradeslot::kSecuritiesLock:
    case tradeslot::kOptionFind:
        preset([&](WTScreenPresets& p) { p.setViewType(arg); });
        push(command);
        return true;
    case tradeslot::kNewShare:
    case tradeslot::kMarginMoneyCenter:
        if (presets)
            presets->setListType(arg);
        push(command);
        return true;
    case tradeslot::kHKConnectOrder:
        // The argument decides which field is touched: given, it sets the list type and leaves the
        // code; absent, it empties the code and leaves the list type.
        if (presets) {
            if (present(arg))
                presets->setListType(arg);
            else
                presets->setCodeString1036(QStringLiteral(""));
        }
        push(command);
        return true;
    default:
        return false;
    }
}

// ----- preset variants

bool WTViewControllerMgr::checkShareholderAccounts()
{
    // On failure the alert is already shown, so callers just return, and they ask before touching
    // presets or the stack.
    if (!TradeDataEngine::Instance()->GDYD1021.isEmpty())
        return true;
    auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("您没有股东账号，无法进入该页面！"), nullptr,
                                QStringLiteral("返回"));
    alert->show();
    return false;
}

void WTViewControllerMgr::switchCurViewTypeStr1036Str1463Str1221(int view, int type, const QString& str1036,
                                                                 const QString& str1463, const QString& str1221)
{
    if (!checkShareholderAccounts())
        return;
    // The view is checked before the stack is trimmed, so an unknown one
    // leaves the stack as it was.
    if (view != 30 && view != 31 && view != 32)
        return;
    dropTop(2);
    WTScreenPresets* presets = presetsAt(view);
    if (presets) {
        // The type reaches only view 30, and there 0 means keep the list type the screen already
        // has. Views 31 and 32 ignore it. The three strings below are always written, so empty
        // ones replace those of an earlier visit.
        if (view == 30 && type != 0)
            presets->setListType(type);
        presets->setCodeString1036(str1036);
        presets->setStr1463(str1463);
        presets->setStr1221(str1221);
    }
    push(view);
}

void WTViewControllerMgr::switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2(
    int unused, const QVariant& securitiesCode, const QVariant& seatCode, const QVariant& promiseCode,
    const QVariant& type, const QVariant& type2)
{
    Q_UNUSED(unused);
    if (WTScreenPresets* presets = presetsAt(kMarketInquirySlot)) {
        presets->setSecuritiesCode(securitiesCode);
        presets->setSeatCode(seatCode.toString());
        presets->setPromiseCode(promiseCode.toString());
        presets->setType(type);
        presets->setType2(type2);
    }
    push(kMarketInquirySlot);
}

void WTViewControllerMgr::switchCurViewCodeCodetype(int listType, const QString& code, const QString& codetype)
{
    if (WTScreenPresets* presets = presetsAt(kQueryHostSlot))
        presets->setListType(listType);
    WTTradeState& state = WTTradeState::instance();
    // A null string means leave the shared value alone, while an empty but non-null string
    // overwrites it.
    if (!code.isNull())
        state.code = code;
    if (!codetype.isNull())
        state.codeType = codetype;
    // A stack of five is cut to two and the query host becomes the third. If the host is among the
    // two that remain, push() pops back to it instead.
    dropTop(3);
    push(kQueryHostSlot);
}

void WTViewControllerMgr::switchCurViewTypeCode(int unused, const QVariant& type, const QString& code)
{
    Q_UNUSED(unused);
    // Checked before any preset, so a call without a type changes nothing.
    if (!present(type))
        return;
    if (WTScreenPresets* presets = presetsAt(kMarginTradingSlot)) {
        presets->setListType(type);
        presets->setCodeString1036(code);
    }
    push(kMarginTradingSlot);
}

void WTViewControllerMgr::switchCurViewTypeSecuritiesSeatPromise(int unused, const QVariant& type,
                                                                 const QString& securities, const QString& seat,
                                                                 const QString& promise)
{
    Q_UNUSED(unused);
    if (!checkShareholderAccounts())
        return;
    if (WTScreenPresets* presets = presetsAt(kConfirmEntrustSlot)) {
        if (present(type))
            presets->setListType(type);
        presets->setGpcode(securities);
        presets->setSeatCode(seat);
        presets->setPromiseCode(promise);
    }
    // The two top screens are dropped only when all three codes are filled in. If one is missing,
    // the confirmation opens over the current screens and Back returns to them.
    if (!securities.isEmpty() && !seat.isEmpty() && !promise.isEmpty())
        dropTop(2);
    push(kConfirmEntrustSlot);
}

void WTViewControllerMgr::popView(bool animated)
{
    if (NavigationController* navigation = WTNavigation::navigationController())
        navigation->popViewController(animated);
}

void WTViewControllerMgr::popToRootView()
{
    if (NavigationController* navigation = WTNavigation::navigationController())
        navigation->popToRootViewController(false);
}

// ----- delayed-command handlers

void WTViewControllerMgr::performDismiss()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    int slot = -1;
    if (engine->IS_ASTOCK)
        slot = tradeslot::kTradeMenu;
    else if (engine->IS_MARGIN)
        slot = kMarginMenuSlot;
    else if (engine->IS_MONEY)
        slot = kMoneyCenterSlot;
    else if (engine->IS_STOCKOPTION)
        slot = kStockOptionMenuSlot;
    // The menu right above the root (the form came from it) is gone back
    // to, which leaves the same stack as dropping it and pushing it again
    // but keeps the row the keys chose there, the one that opened the form.
    NavigationController* navigation = WTNavigation::navigationController();
    ViewController* menu = slot < 0 ? nullptr : screenAt(slot);
    // With [root, menu, form] the menu's index is 1, so nothing is trimmed and push() pops to it.
    // With [root, other, menu] the index is 2, so the stack is cut to the root and the menu
    // pushed. When no mode flag is set there is no menu, and the user ends at the root.
    if (!navigation || !menu || navigation->viewControllers().indexOf(menu) != 1)
        keepRoot();
    if (slot >= 0)
        push(slot);
}

void WTViewControllerMgr::performAccountList()
{
    keepRoot();
    // push() sends kLoginCommand for a screen that lacks its session, and that command ends here.
    // The login slot must therefore never be one that needsSession() reports, or each refused push
    // would schedule another login.
    push(kNewTradeLoginSlot);
}

void WTViewControllerMgr::performPassword()
{
    // Unlike the other handlers this one drops the root too, so the pushed screen becomes the
    // bottom of the stack.
    clearStack();
    push(kMobileVerifedSlot);
}

void WTViewControllerMgr::performMainmenu()
{
    // The market home screen is the root of the application's stack, so
    // clearing the stack and pushing it again is a return to the root.
    WTNavigation::popMarketToRoot(true);
    DataEngine::Instance()->requestScrollText();
}

void WTViewControllerMgr::performTransfermenu()
{
    // Keeps the root and the screen above it. If that second screen is already the transfer menu,
    // push() finds it on the stack and stays there.
    keepTwo();
    push(kBankTransferMenu);
}

void WTViewControllerMgr::performFundmenu()
{
    keepTwo();
    push(kFundMenuSlot);
}

void WTViewControllerMgr::performAllInitverifed()
{
    keepRoot();
    push(kMobileLoginSlot);
}

void WTViewControllerMgr::performAllMobileverifed()
{
    keepRoot();
    push(kMobileVerifedSlot);
}

void WTViewControllerMgr::performAllMobilelogin()
{
    keepRoot();
    push(kMobileLoginSlot);
}

void WTViewControllerMgr::performAllDHverifed()
{
    keepRoot();
    push(kDHVerifedSlot);
}

void WTViewControllerMgr::performAllCCverifed()
{
    keepRoot();
    push(kCCVerifedSlot);
}

void WTViewControllerMgr::performLogin()
{
    keepRoot();
    push(kTradeLoginSlot, false);
}

void WTViewControllerMgr::performFund()
{
    keepRoot();
    push(kFundMenuSlot);
}

void WTViewControllerMgr::performKvxXGSG()
{
    // Trimmed before the mode is known, so in a mode with neither flag set the user is simply left
    // at the root.
    keepRoot();
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    int slot = -1;
    if (engine->IS_ASTOCK)
        slot = kEntrustBuySlot;
    else if (engine->IS_MARGIN)
        slot = kMarginTradingSlot;
    if (slot < 0)
        return;
    // The code is preset directly because the slot rule that runs next only carries a list type.
    if (WTScreenPresets* presets = presetsAt(slot))
        presets->setCodeString1036(DataEngine::Instance()->stockName);
    // The explicit 0 is needed: it becomes a QVariant that counts as given, so the list type is
    // set to 0. With no argument the collateral order rule would return without showing the form.
    switchCurView(slot, 0);
}

void WTViewControllerMgr::performDepartments()
{
    if (NavigationController* navigation = WTNavigation::navigationController())
        setStack(navigation->viewControllers().mid(0, 2));
    push(kDepartmentsSlot);
}

void WTViewControllerMgr::performProtector()
{
    // If the user has closed the notice and it was destroyed, the QPointer is null and only the
    // pop remains.
    if (m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
    if (NavigationController* navigation = WTNavigation::navigationController())
        navigation->popToRootViewController(true);
}

// ----- stack operations

void WTViewControllerMgr::push(int slot, bool animated)
{
    NavigationController* navigation = WTNavigation::navigationController();
    ViewController* screen = screenAt(slot);
    if (!navigation || !screen)
        return;
    // Checked before the search of the stack, so once the session is gone a screen that needs it
    // is not popped back to either. Callers have already trimmed the stack and set the presets by
    // now; neither is undone.
    if (WTScreenTable::needsSession(slot) && !hasTradeSession()) {
        qCInfo(lcTradeUi) << "no trading session for" << WTScreenTable::className(slot) << "- to the login";
        switchCurView(kLoginCommand);
        return;
    }
    // A screen exists once and cannot be on the stack twice. With [root, menu, form], pushing the
    // menu pops the form and leaves [root, menu].
    if (navigation->viewControllers().contains(screen)) {
        navigation->popToViewController(screen, animated);
        return;
    }
    navigation->pushViewController(screen, animated);
}

void WTViewControllerMgr::setStack(const QList<ViewController*>& screens)
{
    if (NavigationController* navigation = WTNavigation::navigationController()) {
        // An unchanged stack is not set again, for instance when keepRoot() finds just the root.
        // Trimming is never animated; the push that usually follows provides the visible
        // transition.
        if (navigation->viewControllers() != screens)
            navigation->setViewControllers(screens, false);
    }
}

void WTViewControllerMgr::keepRoot()
{
    if (NavigationController* navigation = WTNavigation::navigationController())
        setStack(navigation->viewControllers().mid(0, 1));
}

void WTViewControllerMgr::keepTwo()
{
    if (NavigationController* navigation = WTNavigation::navigationController())
        setStack(navigation->viewControllers().mid(0, 2));
}

void WTViewControllerMgr::clearStack()
{
    setStack({});
}

void WTViewControllerMgr::dropTop(int count)
{
    if (NavigationController* navigation = WTNavigation::navigationController()) {
        const QList<ViewController*> stack = navigation->viewControllers();
        // The clamp to 0 is needed because mid() takes a length of -1 as up to the end: dropping
        // two from a stack of one would otherwise keep it whole. With the clamp, a stack of count
        // screens or fewer becomes empty, root included.
        setStack(stack.mid(0, std::max<qsizetype>(0, stack.size() - count)));
    }
}
