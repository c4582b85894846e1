// StkDetailInfoViewController: the quick-trade menu over the bottom bar and
// its hand-over to the trading screens (through the installed trading entry,
// so that this library does not link the trading side).

#include "ui/detail/StkDetailInfoViewController.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "ui/shell/CustomMenuView.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/TradeSlots.h"
#include "util/Util.h"

#include <QtGui/QKeyEvent>

#include <array>

namespace {

constexpr qreal kSdqtRowHeight = 60;
constexpr qreal kSdqtBarHeight = 40;
constexpr int kSdqtColumns = 4;
constexpr double kSdqtSlideSeconds = 0.6;
constexpr short kSdqtUsage = 1027;

// Trading screens of the menu (indexes in the trading screen manager's table).
constexpr int kSdqtTradeMenu = tradeslot::kTradeMenu;
constexpr int kSdqtQueryHost = tradeslot::kQueryHost;
constexpr int kSdqtOrderForm = tradeslot::kStockOrder;
constexpr int kSdqtMarginMenu = tradeslot::kMarginMenu;
constexpr int kSdqtCollateralForm = tradeslot::kCollateralOrder;
constexpr int kSdqtCreditForm = tradeslot::kCreditOrder;
constexpr int kSdqtMarginQueryHost = tradeslot::kMarginQueries;
constexpr int kSdqtHKConnectForm = tradeslot::kHKConnectOrder;
// Not a screen: the HK-connect cancel list, pushed afresh each time.
constexpr int kSdqtHKConnectCancelList = -1;
// Shares the value -1 with the cancel list above, but the two sit in different fields, number and
// view, and are not compared with each other.
constexpr int kSdqtNoNumber = -1;

// Target of one menu button; its place in the table is the button's tag. withCode hands over the
// shown security, creditTexts becomes clearCreditTexts, and number is left unset when it is
// kSdqtNoNumber.
struct SdqtEntry {
    int view;
    bool withCode;
    bool creditTexts;
    int number;
};

// Used with the four ordinary titles, so entry 2, the cancel list, belongs to the title 撤单.
constexpr std::array<SdqtEntry, 4> kSdqtHKConnect{{
    {kSdqtHKConnectForm, true, false, 0},
    {kSdqtHKConnectForm, true, false, 1},
    {kSdqtHKConnectCancelList, false, false, kSdqtNoNumber},
    {kSdqtTradeMenu, false, false, kSdqtNoNumber},
}};
constexpr std::array<SdqtEntry, 4> kSdqtOrdinary{{
    {kSdqtOrderForm, true, false, 0},
    {kSdqtOrderForm, true, false, 1},
    {kSdqtQueryHost, false, false, 3},
    {kSdqtTradeMenu, false, false, kSdqtNoNumber},
}};
// Entries must stay in the order of sdqtMarginTitles. The numbers do not simply count up: tag 4
// (买券还券) carries 3 and tag 5 (卖券还款) carries 2.
constexpr std::array<SdqtEntry, 8> kSdqtMargin{{
    {kSdqtCollateralForm, true, false, 0},
    {kSdqtCollateralForm, true, false, 1},
    {kSdqtCreditForm, true, true, 0},
    {kSdqtCreditForm, true, true, 1},
    {kSdqtCreditForm, true, true, 3},
    {kSdqtCreditForm, true, true, 2},
    {kSdqtMarginQueryHost, false, false, 0},
    {kSdqtMarginMenu, false, false, kSdqtNoNumber},
}};

const QStringList& sdqtOrdinaryTitles()
{
    static const QStringList titles{QStringLiteral("买入"), QStringLiteral("卖出"), QStringLiteral("撤单"),
                                    QStringLiteral("更多")};
    return titles;
}

const QStringList& sdqtMarginTitles()
{
    static const QStringList titles{QStringLiteral("普通买入"), QStringLiteral("普通卖出"), QStringLiteral("融资买入"),
                                    QStringLiteral("融券卖出"), QStringLiteral("买券还券"), QStringLiteral("卖券还款"),
                                    QStringLiteral("撤单"),     QStringLiteral("更多")};
    return titles;
}

// The shown security's code with its market prefix ("SH600000"), from the
// static record once it arrived.
QString sdqtFullCode()
{
    const DataEngine* engine = DataEngine::Instance();
    const SecurityStatic* st = engine->securitystaticlist.get();
    // Until the record is there, the engine's stk_code is passed on as it stands.
    return st ? st->code : engine->stk_code;
}

} // namespace

// Top edge of the lowered menu, the same for one row or two. A screen 568 high gives 568 - 40 - 60
// = 468.
qreal StkDetailInfoViewController::wtMenuRestingY()
{
    return Screen::main().bounds().height() - kSdqtBarHeight - kSdqtRowHeight;
}

// Lies between the raised and the lowered position. With a screen of 568 and an application frame
// of 548 it is 548 - 20 - 120 + 5 = 413: a raised single row has its top at 408, a lowered one at
// 468.
qreal StkDetailInfoViewController::wtMenuShownThreshold()
{
    return Screen::main().applicationFrame().height() - 20 - 2 * kSdqtRowHeight + 5;
}

void StkDetailInfoViewController::loadWTMenu()
{
    View* root = view();
    auto* menu = new WTCustomMenuView(RectF(0, wtMenuRestingY(), Screen::main().bounds().width(), kSdqtRowHeight), this);
    menu->setRowNum(1);
    menu->setColNum(kSdqtColumns);
    menu->setMenuItemsArray(sdqtOrdinaryTitles());
    menu->attach(this);
    // Put under the toolbar so that the menu slides out from behind it. That needs both to have
    // the same parent; otherwise the menu is simply added on top.
    if (toolbar2() && toolbar2()->superview() == root)
        root->insertSubviewBelow(menu, toolbar2());
    else
        root->addSubview(menu);
    m_wtcustommenu = menu;
}

bool StkDetailInfoViewController::isWTMenuShown() const
{
    // Read from the frame and not from a flag, so code that moves the menu needs no extra
    // bookkeeping.
    return m_wtcustommenu && m_wtcustommenu->frame().y() < wtMenuShownThreshold();
}

// The rise depends on the current height, so the frame must be sized before this is called. Two
// rows of 60 go from 468 to 348.
void StkDetailInfoViewController::WTshowMenuView()
{
    if (!m_wtcustommenu)
        return;
    // Up by its own height from the resting place.
    moveMenuTop(m_wtcustommenu, wtMenuRestingY() - m_wtcustommenu->frame().height(), kSdqtSlideSeconds,
                AnimationCurve::EaseIn);
    watchEscape(true);
}

void StkDetailInfoViewController::WTremoveMenuViewAnimate()
{
    moveMenuTop(m_wtcustommenu, wtMenuRestingY(), kSdqtSlideSeconds, AnimationCurve::EaseIn);
    watchEscape(false);
}

// The variant without a slide, for when the screen is about to change: on rotation and after a
// menu item was chosen.
void StkDetailInfoViewController::WTremoveMenuView()
{
    watchEscape(false);
    moveMenuTop(m_wtcustommenu, wtMenuRestingY(), 0, AnimationCurve::EaseIn);
}

void StkDetailInfoViewController::hideBuySellView()
{
    if (isWTMenuShown())
        WTremoveMenuViewAnimate();
}

void StkDetailInfoViewController::watchEscape(bool on)
{
    appevents::watch(this, m_watchingEscape, on);
}

bool StkDetailInfoViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which holds only for key events. Escape is
    // swallowed when the menu is up and no overlay is; otherwise it goes to the base class, so an
    // overlay gets its Escape first.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && isWTMenuShown() && !overlays::up()) {
        WTremoveMenuViewAnimate();
        return true;
    }
    return ViewBaseController::eventFilter(watched, event);
}

// Decides step by step whether the menu applies: login first, then the kind of security, then the
// trading mode. Only after that is the menu filled, sized and toggled.
void StkDetailInfoViewController::WTmenuButtonClick(BarButtonItem* sender)
{
    Q_UNUSED(sender);
    ITradingEntry* entry = ITradingEntry::instance();
    const ITradingEntry::TradeModes modes = entry ? entry->tradeModes() : ITradingEntry::TradeModes{};
    removeMenuViewAnimate();
    const QString code = sdqtFullCode();
    DataEngine* engine = DataEngine::Instance();
    // Recorded before the checks below, so the press counts even when it ends at the login or
    // there is no trading entry.
    engine->addOperationItem(kSdqtUsage, Util::getCurTimeVal(), code);
    if (!entry)
        return;
    if (!modes.loggedIn) {
        entry->startOrdinaryLogin();
        return;
    }
    const SecurityStatic* st = engine->securitystaticlist.get();
    const int type = st ? st->type : engine->stk_type;
    // The menu serves type 1 outside the HK prefix. Everything else goes straight to the trading
    // menu of the current mode, without a code or a number.
    if (type != 1 || code.startsWith(QLatin1String("HK"))) {
        entry->switchTradeView({modes.margin ? kSdqtMarginMenu : kSdqtTradeMenu, std::nullopt, false, std::nullopt});
        return;
    }
    WTCustomMenuView* menu = m_wtcustommenu.data();
    if (!menu || menu->isHidden())
        return;
    int rows = 1;
    // Tested before margin, so an account with both flags gets the four ordinary items.
    if (modes.astock) {
        menu->setMenuItemsArray(sdqtOrdinaryTitles());
    } else if (modes.margin) {
        if (code.startsWith(QLatin1String("HH"))) {
            // HK-connect trading is not offered in margin mode.
            entry->startOrdinaryLogin();
            return;
        }
        menu->setMenuItemsArray(sdqtMarginTitles());
        rows = 2;
    } else {
        // With neither mode there are no menu items to offer: stock-option accounts go to their
        // own screen, others see nothing happen.
        if (modes.stockOption)
            entry->jumpToStockOptions(*this);
        return;
    }
    menu->setRowNum(rows);
    menu->setColNum(kSdqtColumns);
    const RectF f = menu->frame();
    // Sized before WTshowMenuView, which raises the menu by its height; two rows make 120.
    menu->setFrame(RectF(f.x(), f.y(), f.width(), rows * kSdqtRowHeight));
    menu->setNeedsDisplay();
    if (isWTMenuShown())
        WTremoveMenuViewAnimate();
    else
        WTshowMenuView();
}

void StkDetailInfoViewController::WTmenuItemClick(Button* button)
{
    ITradingEntry* entry = ITradingEntry::instance();
    if (!button || !entry)
        return;
    const ITradingEntry::TradeModes modes = entry->tradeModes();
    const QString fullCode = sdqtFullCode();
    const int tag = button->tag();
    const SdqtEntry* chosen = nullptr;
    // The tag is checked against the size of the chosen table, so a tag of 6 gives no entry in the
    // four-item tables. The result points into a constant table and stays valid.
    auto pick = [tag](const auto& table) -> const SdqtEntry* {
        return tag >= 0 && tag < int(table.size()) ? &table[size_t(tag)] : nullptr;
    };
    // The prefix outranks the mode: an HH code uses the HK-connect table whatever the account is.
    if (fullCode.startsWith(QLatin1String("HH")))
        chosen = pick(kSdqtHKConnect);
    else if (modes.astock || modes.money)
        chosen = pick(kSdqtOrdinary);
    else if (modes.margin)
        chosen = pick(kSdqtMargin);
    // Must be caught before switchTradeView, since -1 is not an index into the screen table.
    if (chosen && chosen->view == kSdqtHKConnectCancelList) {
        // The menu stays up over the pushed list.
        entry->pushHKConnectList(*this, 0);
        return;
    }
    if (chosen) {
        ITradingEntry::TradeView target;
        target.view = chosen->view;
        if (chosen->withCode)
            target.code = fullCode.mid(2);
        target.clearCreditTexts = chosen->creditTexts;
        // Left unset and not sent as -1, because 0 is a real number in the tables and absence has
        // to stay distinct.
        if (chosen->number != kSdqtNoNumber)
            target.number = chosen->number;
        entry->switchTradeView(target);
    }
    // Also reached when no entry matched, so the menu goes down after such a press as well.
    WTremoveMenuView();
}
