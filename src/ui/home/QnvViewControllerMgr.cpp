/*
 * Keeps one set of market screens for the whole run and moves them on and off the navigation
 * stack. The first call of Instance builds the table, in which a screen's index is its identity.
 * The switch methods turn a type into an index, set the screen up through MarketScreenSetup or
 * clear its old data, and push it; many list types share a single list screen. Because the manager
 * owns the table's screens, a popped one can be pushed again with its state. A navigation
 * controller has to be set first, as switches and pops do nothing without one.
 */
#include "ui/home/QnvViewControllerMgr.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "ui/home/HomeLog.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/UITableViewBaseController.h"
#include "ui/shell/ViewBaseController.h"

namespace {

// Null until Instance() is first called and again after resetInstance(); existingInstance()
// returns it as it is.
QnvViewControllerMgr* g_manager = nullptr;

// The duration of switchViewAnimation.
constexpr double kTransitionSeconds = 0.6;

QString screenName(int index)
{
    return QStringLiteral("market screen %1").arg(index);
}

// Gives null both for a null screen and for one that does not implement the set-up interface, so
// callers test the result once for both cases.
MarketScreenSetup* setupOf(ViewController* screen)
{
    return dynamic_cast<MarketScreenSetup*>(screen);
}

const QVariant kOne = QVariant(1);

// A quote list's set-up for a menu type: the list type given (and a reset
// of its status), then the menu type.
void setUpList(ViewController* list, const QVariant& listType, int menuType)
{
    if (MarketScreenSetup* setup = setupOf(list)) {
        // An invalid value leaves the list type and status as they were; only the menu type
        // changes.
        if (listType.isValid()) {
            setup->setListType(listType);
            setup->setResetStatusType(kOne);
        }
        setup->setMenuType(QVariant(menuType));
    }
}

} // namespace

QnvViewControllerMgr* QnvViewControllerMgr::Instance()
{
    if (!g_manager) {
        // Assigned and registered before buildTable runs, so a screen that asks for the manager
        // while it is being built gets this one instead of starting a second.
        g_manager = new QnvViewControllerMgr();
        IMarketScreenManager::setInstance(g_manager);
        g_manager->buildTable();
        DataEngine::Instance()->setProgressBarValue(kScreensBuiltStage);
    }
    return g_manager;
}

QnvViewControllerMgr* QnvViewControllerMgr::existingInstance()
{
    return g_manager;
}

void QnvViewControllerMgr::resetInstance()
{
    // The pointer is cleared before the delete, so existingInstance() already returns null while
    // the manager is being destroyed.
    delete std::exchange(g_manager, nullptr);
}

QnvViewControllerMgr::QnvViewControllerMgr() = default;

QnvViewControllerMgr::~QnvViewControllerMgr()
{
    // Unregisters only itself: an instance registered by someone else in the meantime stays.
    if (IMarketScreenManager::instance() == this)
        IMarketScreenManager::setInstance(nullptr);
    if (g_manager == this)
        g_manager = nullptr;
    // The screens are our children; a stack still showing one lets it go
    // through its guarded pointers.
}

// An index without a factory keeps a null slot. The table still has its full size, so the other
// indices do not shift, and screenOrAlert reports the gap when such a screen is asked for.
void QnvViewControllerMgr::buildTable()
{
    m_table.resize(kScreenCount);
    const auto build = [this](int index) {
        ViewController* screen = nullptr;
        if (index == kSimpleListScreen) {
            screen = new SimpleListTableViewC(QStringLiteral("设置"));
        } else if (ScreenRegistry::TableFactory factory = ScreenRegistry::tableFactory(index)) {
            screen = factory();
        }
        if (!screen)
            return;
        // Kept for the run: the navigation stack never deletes a screen
        // that has a parent.
        screen->setParent(this);
        m_table[index] = screen;
    };
    // The settings lists first, then the screens in table order, so that
    // the home, list and detail screens are built in that order.
    build(kMultipleListScreen);
    build(kSimpleListScreen);
    for (int index = 0; index < kScreenCount; ++index) {
        if (index != kMultipleListScreen && index != kSimpleListScreen)
            build(index);
    }
}

// ----- the table -----------------------------------------------------------------

QList<ViewController*> QnvViewControllerMgr::view_array() const
{
    // Missing screens appear as null, so a position in the result equals the table index.
    QList<ViewController*> screens;
    screens.reserve(m_table.size());
    for (const QPointer<ViewController>& screen : m_table)
        screens.append(screen.data());
    return screens;
}

ViewController* QnvViewControllerMgr::screenAt(int index) const
{
    return index >= 0 && index < m_table.size() ? m_table.at(index).data() : nullptr;
}

// Null if the slot is empty or holds a screen of another class; the other typed getters that cast
// work the same way.
QnvMainScreenController* QnvViewControllerMgr::homeScreen() const
{
    return dynamic_cast<QnvMainScreenController*>(screenAt(kHomeScreen));
}

SimpleListTableViewC* QnvViewControllerMgr::simpleListSettings() const
{
    return dynamic_cast<SimpleListTableViewC*>(screenAt(kSimpleListScreen));
}

ViewController* QnvViewControllerMgr::multipleListSettings() const
{
    return screenAt(kMultipleListScreen);
}

BrowserScreen* QnvViewControllerMgr::browserScreen() const
{
    return dynamic_cast<BrowserScreen*>(screenAt(kBrowserScreen));
}

// All these types open the one list screen at kStockListScreen. Example: 1014 is inside the range,
// 1015 is not and is treated as a plain index.
bool QnvViewControllerMgr::isStockListMenuType(int t)
{
    return (t >= 1001 && t <= 1014) || t == 1019 || t == 1025 || t == 1026 || t == 1028 || t == 1030;
}

// ----- the navigation stack -----------------------------------------------------------

void QnvViewControllerMgr::setNavigationController(NavigationController* navigation)
{
    m_navigation = navigation;
}

NavigationController* QnvViewControllerMgr::navigationController() const
{
    return m_navigation.data();
}

bool QnvViewControllerMgr::isOnStack(const ViewController* screen) const
{
    if (!screen || !m_navigation)
        return false;
    for (ViewController* onStack : m_navigation->viewControllers()) {
        if (onStack == screen)
            return true;
    }
    return false;
}

bool QnvViewControllerMgr::isExistView(int index) const
{
    return isOnStack(screenAt(index));
}

// Counts positions on the navigation stack from the root at 0, not table indices. A position
// outside the stack gives null.
ViewController* QnvViewControllerMgr::getUIControllerByIndex(int index) const
{
    return m_navigation ? m_navigation->viewControllers().value(index) : nullptr;
}

int QnvViewControllerMgr::getControllerCount() const
{
    return m_navigation ? int(m_navigation->viewControllers().size()) : 0;
}

void QnvViewControllerMgr::push(ViewController* screen, bool animated)
{
    // The same screen twice on one stack would break the stack: a kept
    // screen that is already there stays where it is.
    if (!screen || !m_navigation || isOnStack(screen))
        return;
    m_navigation->pushViewController(screen, animated);
}

// ----- switching -----------------------------------------------------------------------

ViewController* QnvViewControllerMgr::setUpStockList(int type, const QVariant& userInfo)
{
    // The list is set up before the callers check the stack, so a list that is already there takes
    // the new type without being pushed again.
    ViewController* list = screenOrAlert(kStockListScreen);
    setUpList(list, userInfo, type);
    return list;
}

ViewController* QnvViewControllerMgr::screenOrAlert(int index) const
{
    ViewController* screen = screenAt(index);
    if (!screen)
        showNotAvailable(screenName(index));
    return screen;
}

// True means the index has its own set-up, even if the screen could not take it. False tells the
// caller to clear the screen's old data instead.
bool QnvViewControllerMgr::applyIndexSetup(int index, ViewController* screen, const QVariant& userInfo)
{
    MarketScreenSetup* setup = setupOf(screen);
    switch (index) {
    case kProductListScreen:
        if (setup) {
            setup->setResetStatusType(kOne);
            setup->setMenuType(userInfo);
        }
        return true;
    case kStockPoolScreen:
        if (setup && userInfo.isValid())
            setup->setPoolType(userInfo);
        return true;
    case kMultipleListScreen:
    case kSimpleListScreen:
        if (userInfo.isValid()) {
            // Table controllers take the view type through their own method; other screens get it
            // through the set-up interface.
            if (auto* table = dynamic_cast<UITableViewBaseController*>(screen))
                table->setViewType(userInfo);
            else if (setup)
                setup->setViewType(userInfo);
        }
        return true;
    case kOpenFundScreen:
        if (setup) {
            if (userInfo.isValid())
                setup->setMenuType(userInfo);
            setup->setResetStatusType(kOne);
        }
        return true;
    default:
        return false;
    }
}

void QnvViewControllerMgr::switchCurView(int type, const QVariant& userInfo)
{
    if (!m_navigation)
        return;
    int index = type;
    bool menuType = false;
    if (isStockListMenuType(type)) {
        if (!setUpStockList(type, userInfo))
            return;
        index = kStockListScreen;
        menuType = true;
    } else if (type == kOptionListMenuType) {
        // Created anew for each call and not kept in the table, so it is pushed directly, without
        // the check for a screen already on the stack.
        ViewController* options = ScreenRegistry::create(ScreenClass::StockOptionListViewController);
        if (!options) {
            showNotAvailable(QStringLiteral("option list"));
            return;
        }
        setUpList(options, userInfo, kOptionListMenuType);
        m_navigation->pushViewController(options, true);
        return;
    }
    if (index < 0 || index >= kScreenCount)
        return;
    ViewController* screen = screenOrAlert(index);
    if (!screen)
        return;
    // Comes before applyIndexSetup, so an index screen that is already on the stack keeps its data
    // and settings.
    if (isOnStack(screen))
        return;
    // A list was set up above and must not be cleared here, which menuType prevents.
    // kNetDataCountScreen has no set-up of its own but keeps its data.
    if (!menuType && !applyIndexSetup(index, screen, userInfo) && index != kNetDataCountScreen) {
        if (auto* market = dynamic_cast<ViewBaseController*>(screen))
            market->clearViewsData();
    }
    push(screen, true);
}

void QnvViewControllerMgr::switchCurView(int type, const QVariant& userInfo, bool animated)
{
    if (!m_navigation)
        return;
    if (isStockListMenuType(type)) {
        if (ViewController* list = setUpStockList(type, userInfo))
            push(list, animated);
        return;
    }
    if (type < 0 || type >= kScreenCount)
        return;
    ViewController* screen = screenOrAlert(type);
    if (!screen)
        return;
    if (applyIndexSetup(type, screen, userInfo)) {
        push(screen, animated);
        return;
    }
    if (auto* market = dynamic_cast<ViewBaseController*>(screen))
        market->clearViewsData();
    push(screen, true);
}

// ----- pops ----------------------------------------------------------------------------

void QnvViewControllerMgr::popView(bool animated)
{
    if (m_navigation)
        m_navigation->popViewController(animated);
}

// index is a table index, not a stack position. If the screen is not on the stack nothing is
// popped and the caller can push it, as responseSecurityStatic does. A true isOnStack also proves
// that m_navigation is set.
bool QnvViewControllerMgr::popViewEx(bool animated, int index)
{
    ViewController* screen = screenAt(index);
    if (!isOnStack(screen))
        return false;
    m_navigation->popToViewController(screen, animated);
    return true;
}

void QnvViewControllerMgr::popToRootView(bool animated)
{
    if (!m_navigation)
        return;
    // The loop starts at 1 to leave the root screen alone, and cleans up the others while they are
    // still on the stack.
    const QList<ViewController*> stack = m_navigation->viewControllers();
    for (int i = 1; i < stack.size(); ++i) {
        if (auto* market = dynamic_cast<ViewBaseController*>(stack.at(i))) {
            // Off the stack, a screen covered until now is not one shown
            // again: pushed anew, it is asked for by its opener, not by
            // itself as well.
            market->setIsNeedRequest(false);
            market->removeSelfView();
        }
    }
    if (stack.size() > 1)
        m_navigation->popToRootViewController(animated);
}

// Builds the stack root, recent list, detail, so that going back from the detail leads to the
// list. The first two steps are not animated; only the detail is seen to open.
void QnvViewControllerMgr::openDetailOverRecentList()
{
    const QString title = QStringLiteral("最新浏览");
    popToRootView(false);
    switchCurView(kRecentListMenuType, QVariant(106), false);
    if (ViewController* list = screenAt(kStockListScreen)) {
        list->setTitle(title);
        list->navigationItem()->setBackBarButtonItem(new BarButtonItem(title, BarButtonItem::Style::Plain));
    }
    switchCurView(kDetailScreen, QVariant());
}

void QnvViewControllerMgr::switchViewAnimation(View* view, int kind)
{
    Q_UNUSED(kind);
    if (!view)
        return;
    // The platform's page curl becomes a fade of the new content.
    view->setAlpha(0);
    // Guarded because the view may be deleted before the animation block runs.
    QPointer<View> target(view);
    View::animate(kTransitionSeconds, [target] {
        if (target)
            target->setAlpha(1);
    });
}

// Only loads the page and sets the title; showing the browser screen is left to the caller. A
// refused address leaves the browser unchanged, and the log names just the host.
void QnvViewControllerMgr::loadBrowserPage(const QUrl& url, const QString& title, const QString& code)
{
    if (!UrlPolicy::isAllowedWebURL(url)) {
        qCWarning(lcHome) << "page address not allowed by the build configuration:" << url.host();
        return;
    }
    BrowserScreen* browser = browserScreen();
    if (!browser) {
        qCInfo(lcHome) << "no browser screen in this build for a page on" << url.host();
        return;
    }
    browser->loadUrl(url);
    browser->setTitleText(title, code);
}

// ----- screens the bases push new -----------------------------------------------------

ViewController* QnvViewControllerMgr::newKeypadController(int viewType)
{
    // Makes a new screen per call that the table does not keep. If the registry has none, the user
    // is told and the caller gets null.
    ViewController* search = ScreenRegistry::create(ScreenClass::KeypadController, QVariant(viewType));
    if (!search)
        showNotAvailable(QStringLiteral("code search"));
    return search;
}

ViewController* QnvViewControllerMgr::newAccountInfoController()
{
    ViewController* account = ScreenRegistry::create(ScreenClass::AccountInfoController);
    if (!account)
        showNotAvailable(QStringLiteral("market account"));
    return account;
}
