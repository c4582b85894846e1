/*
 * Runs what market screens share: title, bottom bar, more-menu, refresh timing, page requests and
 * text messages. The constructor builds the title view, toolbar and menu, which loadView() and the
 * bar loaders later place in the view. Appearing and disappearing switch m_isviewupdate and reset
 * m_savDistance, and shouldRefreshOnTimer() reads both to decide whether a timer tick may ask for
 * data. Taps on the bar and the menu arrive as tags or indexes and go on to the function router or
 * the trading entry. Requests for a detail page first clear the request queue, then go out as one
 * group.
 */
#include "ui/shell/ViewBaseController.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/PlistStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Toolbar.h"
#include "ui/shell/IFunctionRouter.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/IRealInfoEngine.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/Palette.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/ScrollTableListViewBase.h"
#include "ui/shell/ShellLog.h"
#include "ui/shell/TitleView.h"
#include "util/Util.h"

#include <QtCore/QtMath>

namespace {

// Usage operation numbers of the detail pages.
constexpr short kUsageMinutePage = 1052;
constexpr short kUsageKlinePage = 1053;
constexpr short kUsageLevel2Page = 1074;
constexpr short kUsageInfoPage = 1070;
// Table index of the market login screen.
constexpr int kMarketLoginScreen = 4;
// Day bars the K-line page asks for first.
constexpr int kKlineFirstBars = 150;
// The more-menu rests this far above the screen's bottom edge.
constexpr qreal kMenuPeek = 35;
// Of these 120 points 35 show in the resting position, so the other 85 lie below the screen's
// edge.
constexpr qreal kMenuHeight = 120;

// Answers null when nothing is installed, so callers test the result. The text names the action
// that was dropped, which keeps a dead button traceable in the log.
IFunctionRouter* router(const char* what)
{
    IFunctionRouter* installed = IFunctionRouter::instance();
    if (!installed)
        qCWarning(lcShell) << "no function router installed for" << what;
    return installed;
}

bool isMainIndex(const QString& code)
{
    return code == u"SH000001" || code == u"SZ399001";
}

} // namespace

// The three views start without a parent and with empty frames. They belong to this object until a
// superview or the navigation item takes them, which the destructor checks.
ViewBaseController::ViewBaseController()
{
    // Despite its name this field holds the clock reading of the last refresh, not a distance.
    m_savDistance = Clock::now();
    m_titleV = new TitleView(RectF());

    auto* toolbar = new Toolbar();
    if (DeviceInfo::platformVersion() >= 7) {
        toolbar->setBarTintColor(palette::kToolbarBackground);
        toolbar->setTintColor(palette::kToolbarText);
        toolbar->setTranslucent(false);
    } else {
        toolbar->setBarTintColor(palette::kToolbarBackground);
    }
    m_toolbar2 = toolbar;
    m_customMenuV = new CustomMenuView(RectF(), this);

    DataEngine::Instance()->observer->attachObserver(this, false);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Every registration passes `this` as its key, so the single removeObservers(this) in the
    // destructor drops them all. The handlers capture a raw pointer and must not outlive the
    // screen.
    center.addObserver(
        Keyboard::kDidShowNotification,
        [this](const Notification& n) { showCloseKeyBoard(n.userInfo); }, this);
    center.addObserver(
        Keyboard::kWillHideNotification,
        [this](const Notification& n) { hideCloseKeyBoard(n.userInfo); }, this);
    center.addObserver(
        Application::kDidBecomeActiveNotification, [this](const Notification&) { didBecomeActive(); },
        this);
    center.addObserver(
        Application::kWillResignActiveNotification,
        [this](const Notification&) { willResignActive(); }, this);
    if (DeviceInfo::platformVersion() >= 4)
        center.addObserver(
            Application::kDidEnterBackgroundNotification,
            [this](const Notification&) { didEnterBackground(); }, this);
}

// The title view needs one more test than the menu and the toolbar, because the navigation item
// can hold it without it having a superview. The item is asked only when the view was loaded, as
// loadView() is where the title view is handed over.
ViewBaseController::~ViewBaseController()
{
    // The observer interface's destructor takes us off the engine's list
    // (asking the engine here would build a new one after a reset).
    NotificationCenter::defaultCenter().removeObservers(this);
    // What no view or item has adopted is still ours.
    if (m_titleV && !m_titleV->superview()
        && (!isViewLoaded() || navigationItem()->titleView() != m_titleV))
        delete m_titleV.data();
    if (m_customMenuV && !m_customMenuV->superview())
        delete m_customMenuV.data();
    if (m_toolbar2 && !m_toolbar2->superview())
        delete m_toolbar2.data();
}

// ----- refresh bookkeeping

double ViewBaseController::elapsedSinceRefresh() const
{
    return Clock::now() - m_savDistance;
}

// The engine maps the timer to an index from 1 to 7, each with its own interval. A timer it does
// not know falls to the default and never causes a refresh.
bool ViewBaseController::isRefreshIntervalPassed(const Timer& timer) const
{
    const DataEngine* engine = DataEngine::Instance();
    const double elapsed = elapsedSinceRefresh();
    switch (engine->timerIndex(timer)) {
    case 1:
        return elapsed > engine->t1;
    case 2:
        return elapsed > engine->t2;
    case 3:
        return elapsed > engine->t3;
    case 4:
        return elapsed > engine->t4;
    // The long timers tick at their full interval; a refresh made a little
    // after the previous tick must not make the screen skip this one.
    case 5:
        // With t5 = 60 the limit is 57. A refresh made 2 after one tick is 58 old at the next and
        // passes; against the full 60 it would wait until 118.
        return elapsed > 0.95 * engine->t5;
    case 6:
        return elapsed > 0.95 * engine->t6;
    case 7:
        return elapsed > 0.95 * engine->t7;
    default:
        return false;
    }
}

// Needs a showing screen, an idle connection and a passed interval. It changes nothing itself: a
// screen that refreshes must call saveCurDistance(), or the next tick passes as well.
bool ViewBaseController::shouldRefreshOnTimer(const Timer& timer) const
{
    return m_isviewupdate && !NetDataComm::Instance()->isbusy && isRefreshIntervalPassed(timer);
}

// Restarts the interval. Call it whenever data has been requested by another route than the timer,
// so that the next tick does not ask again.
void ViewBaseController::saveCurDistance()
{
    m_savDistance = Clock::now();
}

// ----- hooks

void ViewBaseController::clearbtn(View* sender)
{
    Q_UNUSED(sender);
    // Clears the selection on m_mToolbar, which is a different bar from the bottom bar m_toolbar2.
    if (m_mToolbar)
        m_mToolbar->setSelectedItem(nullptr);
}

void ViewBaseController::willResignActive()
{
    saveCurDistance();
}

// A screen still on its navigation stack keeps its resources, since the user can come back to it.
// Without a navigation controller the lookup answers false, so such a screen releases them.
void ViewBaseController::didEnterBackground()
{
    if (!_isfindVBCinNav(navigationController(), this))
        releaseResourceWhenDidUnload();
}

void ViewBaseController::didReceiveMemoryWarning()
{
    if (!_isfindVBCinNav(navigationController(), this))
        releaseResourceWhenDidUnload();
}

int ViewBaseController::supportedInterfaceOrientations() const
{
    return OrientationMaskPortrait;
}

// ----- framework

void ViewBaseController::loadView()
{
    // The base call comes first because the steps after it, loadSelfView() above all, work on the
    // loaded view.
    ViewController::loadView();
    navigationItem()->setTitleView(m_titleV);
    Application::shared().setStatusBarHidden(false);
    loadSelfView();
    // Set after loadSelfView(), so it replaces a title that hook gave through setTitle().
    // viewWillDisappear() makes the back button's text from title(), hence the word for "back";
    // the heading itself is in m_titleV.
    setTitle(QStringLiteral("返回"));
    if (DeviceInfo::platformVersion() >= 7 && navigationController())
        navigationController()->navigationBar()->setTintColor(palette::kToolbarText);
}

// Opens the gate for timer refreshes. After an earlier showing, viewDidDisappear() has left
// m_savDistance at 0, which would make the elapsed time as large as the clock itself and every
// interval passed, so the interval restarts here.
void ViewBaseController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    navigationItem()->setHidesBackButton(false);
    Application::shared().setStatusBarHidden(false);
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->setAutoSwitchType(0);
    m_isviewupdate = true;
    // The manager builds its screens at start-up: first shown long after,
    // a screen whose opener has just asked for its data would ask again on
    // the next tick. Its first showing waits a full interval, as a
    // showing again does.
    if (m_savDistance == 0 || !m_shownOnce)
        saveCurDistance();
    m_shownOnce = true;
}

// The flag is set before showSelfView(), so the hook already runs as a screen that takes updates.
void ViewBaseController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    Application::shared().setStatusBarHidden(false);
    m_isviewupdate = true;
    showSelfView();
}

// Closes the gate for timer refreshes before the screen is gone. m_isNeedRequest is set on the
// assumption that the screen is merely covered; viewDidDisappear() takes it back when the screen
// has left the stack.
void ViewBaseController::viewWillDisappear(bool animated)
{
    Q_UNUSED(animated);
    // The back item is built from the title as it stands now, so a later showTitle() does not
    // alter it.
    navigationItem()->setBackBarButtonItem(new BarButtonItem(title(), BarButtonItem::Style::Plain));
    Application::shared().setStatusBarHidden(false);
    m_isviewupdate = false;
    m_isNeedRequest = true;
    if (m_customMenuV)
        m_customMenuV->removeMenuView(false);
}

void ViewBaseController::viewDidDisappear(bool animated)
{
    Q_UNUSED(animated);
    removeConstomTableView();
    m_isviewupdate = false;
    // Zero marks the time as unset, which viewWillAppear() reads as a reason to restart the
    // interval.
    m_savDistance = 0;
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    NavigationController* navigation = manager ? manager->navigationController() : nullptr;
    // The lookup also answers false for a null controller, so the first test separates "left the
    // stack" from "no stack to ask". Without it a screen would be torn down whenever no manager is
    // installed.
    if (navigation && !_isfindVBCinNav(navigation, this)) {
        m_isNeedRequest = false;
        removeSelfView();
        releaseResourceWhenRemoveView();
    }
}

// ----- navigation

bool ViewBaseController::_isfindVBCinNav(NavigationController* navigation, ViewController* vbc)
{
    return navigation && vbc && navigation->viewControllers().contains(vbc);
}

// Finding is not all it does: it searches from the bottom of the stack and pops to the first
// match. With three screens and a match on the second, the third is popped and the answer is 1. It
// answers -1, with the stack untouched, when nothing matches or there is no navigation controller.
int ViewBaseController::findIndexVCInNav(const std::function<bool(ViewController*)>& isOfClass)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return -1;
    const QList<ViewController*> stack = navigation->viewControllers();
    for (int i = 0; i < stack.size(); ++i) {
        if (isOfClass(stack.at(i))) {
            navigation->popToViewController(stack.at(i), true);
            return i;
        }
    }
    return -1;
}

void ViewBaseController::findStock()
{
    pushStockSearch(*this);
}

void ViewBaseController::userInfoAction()
{
    IMarketScreenManager* manager = IMarketScreenManager::instance();
    NavigationController* navigation = navigationController();
    // Tested before the account screen is made, so none is created that could not be pushed.
    if (!manager || !navigation)
        return;
    if (ViewController* account = manager->newAccountInfoController())
        navigation->pushViewController(account, true);
}

// Pops the top of the stack that `screen` stands on, which is `screen` itself only when it is the
// top one.
void ViewBaseController::popUpView(ViewController* screen)
{
    if (!screen)
        return;
    if (NavigationController* navigation = screen->navigationController())
        navigation->popViewController(false);
}

void ViewBaseController::removeConstomTableView()
{
    if (!isViewLoaded())
        return;
    View* popup = view()->viewWithTag(kPopupListTag);
    // The tag search can answer the root view itself; the comparison keeps the whole screen from
    // being discarded in place of the popup.
    if (popup && popup != view() && popup->superview())
        popup->discard();
}

void ViewBaseController::popoverTouchesBegan(View* view)
{
    Q_UNUSED(view);
    removeConstomTableView();
}

// ----- navigation bar

BarButtonItem* ViewBaseController::loadNavBarItem(const QStringList& titles,
                                                  const QList<int>& itemTagArray,
                                                  const SizeF& rtItemSize,
                                                  std::function<void(Button&)> action)
{
    return makeSegmentNavBarItem(titles, itemTagArray, rtItemSize, std::move(action));
}

// A null item leaves the present button in place and does not clear it.
void ViewBaseController::setRightItem(BarButtonItem* item)
{
    if (item)
        navigationItem()->setRightBarButtonItem(item);
}

// The button gets tag 0 whatever its title, and rightBtnAction() goes by the tag. The weak pointer
// covers a tap that comes after the screen is destroyed.
void ViewBaseController::showSingleRightButton(const QString& title)
{
    QPointer<ViewBaseController> self(this);
    setRightItem(loadNavBarItem({title}, {0}, SizeF(45, 32), [self](Button& sender) {
        if (self)
            self->rightBtnAction(&sender);
    }));
}

void ViewBaseController::showNavRightQueryBtn()
{
    // Bound straight to findStock(), so this button does not pass through rightBtnAction().
    setRightItem(makeScreenNavBarItem(this, QStringLiteral("查询"), &ViewBaseController::findStock));
}

void ViewBaseController::showNavRightBtn()
{
    QPointer<ViewBaseController> self(this);
    // The titles and tags pair up by position: tag 0 refreshes and tag 1 opens the stock search in
    // rightBtnAction().
    setRightItem(loadNavBarItem({QStringLiteral("刷新"), QStringLiteral("查询")}, {0, 1},
                                SizeF(42, 32), [self](Button& sender) {
                                    if (self)
                                        self->rightBtnAction(&sender);
                                }));
}

void ViewBaseController::showNavRightRefreshBtn()
{
    showSingleRightButton(QStringLiteral("刷新"));
}

void ViewBaseController::showNavRightSaveBtn()
{
    showSingleRightButton(QStringLiteral("保存"));
}

void ViewBaseController::showNavRightCompleteBtn()
{
    showSingleRightButton(QStringLiteral("完成"));
}

// Tags choose the action, so a new button needs either a tag handled here or an override. Other
// tags are ignored.
void ViewBaseController::rightBtnAction(View* sender)
{
    if (!sender)
        return;
    switch (sender->tag()) {
    case 0:
        // The popup list goes first, so that it does not stay open over data that is being
        // replaced.
        removeConstomTableView();
        refreshData();
        break;
    case 1:
    case 2:
        findStock();
        break;
    default:
        break;
    }
}

void ViewBaseController::showLeftNavCustomView(bool show)
{
    Q_UNUSED(show);
    auto* logo = new ImageView(RectF(0, 0, 32, 32));
    // The image name is put together from the engine's flag: a flag of "A" would name logoA.png.
    logo->setImage(Image::named(QStringLiteral("logo") + DataEngine::Instance()->flag
                                + QStringLiteral(".png")));
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(logo));
}

// ----- bottom bar and more-menu

qreal ViewBaseController::screenHeight()
{
    return Screen::main().bounds().height();
}

qreal ViewBaseController::screenWidth()
{
    return Screen::main().bounds().width();
}

// The order is a contract: loadToolbarItems() turns each position into a tag, and toolbarAction()
// switches on it. Moving a title without changing the switch opens the wrong page.
const QStringList& ViewBaseController::toolbarTitles()
{
    static const QStringList titles = {QStringLiteral("首页"), QStringLiteral("排行"),
                                       QStringLiteral("自选"), QStringLiteral("交易"),
                                       QStringLiteral("更多")};
    return titles;
}

void ViewBaseController::loadToolbar2()
{
    loadToolbarItems(toolbarTitles());
}

// Takes just the size from the frame; the root is placed at the origin even when the frame has an
// offset.
View* ViewBaseController::coverRoot(const RectF& frame, const QColor& background)
{
    View* root = view();
    root->setFrame(RectF(0, 0, frame.width(), frame.height()));
    root->setBackgroundColor(background);
    return root;
}

// Sets the controller's title, which later names the back button, as well as the text the user
// sees in the title view.
void ViewBaseController::showTitle(const QString& title)
{
    setTitle(title);
    if (m_titleV)
        m_titleV->setTitleText(title, QString());
}

void ViewBaseController::placeToolbar2(View* root, qreal y, qreal width)
{
    if (m_toolbar2) {
        m_toolbar2->setFrame(RectF(0, y, width, kToolbarHeight));
        root->addSubview(m_toolbar2);
    }
}

// The bar must be in place before the menu is loaded, because loadMenuItems() slides the menu
// beneath the bar only if it finds the bar among the root's subviews. For that `root` has to be
// view().
void ViewBaseController::loadBottomBar(View* root, qreal y, qreal width, bool withMenu)
{
    placeToolbar2(root, y, width);
    loadToolbar2();
    if (withMenu)
        loadMenuItem();
}

void ViewBaseController::loadToolbarItems(const QStringList& titles)
{
    if (!m_toolbar2)
        return;
    // A whole-number sixth of the screen: 320 gives 53, so five items take 265 and leave 55 free.
    const int width = int(screenWidth()) / 6;
    QList<BarButtonItem*> items;
    QPointer<ViewBaseController> self(this);
    for (int tag = 0; tag < titles.size(); ++tag) {
        // The item can outlive the screen, so the handler holds it weakly and does nothing once it
        // is gone.
        auto* item = new BarButtonItem(titles.at(tag), BarButtonItem::Style::Plain, [self](BarButtonItem& sender) {
            if (self)
                self->toolbarAction(sender);
        });
        item->setTag(tag);
        item->setWidth(width);
        items.append(item);
    }
    m_toolbar2->setItems(items);
}

// The cases follow the order of toolbarTitles(). A tag beyond 4, from a longer list given to
// loadToolbarItems(), has no effect here.
void ViewBaseController::toolbarAction(BarButtonItem& item)
{
    switch (item.tag()) {
    case 0:
        doChangeHomePage();
        break;
    case 1:
        doChangeRankView();
        break;
    case 2:
        doChangeSelfSelView();
        break;
    case 3:
        enterTradeByCurrentMode();
        break;
    case 4:
        doPopMenuMore();
        break;
    default:
        break;
    }
}

void ViewBaseController::showMenuView()
{
    if (m_customMenuV)
        m_customMenuV->showMenuView(true);
}

// Slides the menu away, for a user who is watching; removeMenuView() hides it at once.
void ViewBaseController::removeMenuViewAnimate()
{
    if (m_customMenuV)
        m_customMenuV->removeMenuView(true);
}

void ViewBaseController::removeMenuView()
{
    if (m_customMenuV)
        m_customMenuV->removeMenuView(false);
}

// The order matters: the grid is told to recompute its content size before the layout runs, and
// its titles and contents are reloaded afterwards so that they match the new size. The grid may be
// null, but `layout` is called in either case and must not be empty.
void ViewBaseController::turnGridList(int orientation, ScrollTableListViewBase* grid,
                                      const std::function<void()>& layout)
{
    if (NavigationController* navigation = navigationController())
        navigation->navigationBar()->setNeedsDisplay();
    m_orientation = orientation;
    if (grid)
        grid->setIsRecalContentSize(true);
    layout();
    if (grid) {
        grid->reloadTitle();
        grid->reloadContents();
    }
}

void ViewBaseController::doPopMenuMore()
{
    if (!m_customMenuV)
        return;
    // The menu's position serves as its state. At a height of 568 it rests at 533, and a y of 533
    // or more counts as hidden. Truncating the limit lets a fractional height such as 568.5, with
    // rest at 533.5, pass too.
    if (m_customMenuV->frame().y() >= int(screenHeight() - kMenuPeek))
        showMenuView();
    else
        removeMenuViewAnimate();
}

// Two rows of four hold the eight entries. Titles and icons pair up by position, and that position
// is the index menuItemClick() switches on, so all three change together.
void ViewBaseController::loadMenuItem()
{
    loadMenuItems(2, 4, kMenuHeight,
                  {QStringLiteral("最新浏览"), QStringLiteral("板块监测"), QStringLiteral("5分钟涨幅"),
                   QStringLiteral("股指/期货"), QStringLiteral("基金"), QStringLiteral("外汇市场"),
                   QStringLiteral("港股行情"), QStringLiteral("债券")},
                  {QStringLiteral("menu_history.png"), QStringLiteral("menu_bkjc.png"),
                   QStringLiteral("menu_zdf5min.png"), QStringLiteral("menu_futures.png"),
                   QStringLiteral("menu_found.png"), QStringLiteral("menu_foreignCharge.png"),
                   QStringLiteral("menu_hkstock.png"), QStringLiteral("menu_bound.png")});
}

void ViewBaseController::loadMenuItems(int rows, int columns, qreal menuHeight, const QStringList& items,
                                       const QStringList& icons)
{
    if (!m_customMenuV)
        return;
    const qreal height = screenHeight();
    // The menu starts in its hidden position, the same point that setMenuHiddenPos() gets below;
    // doPopMenuMore() relies on that to open it at the first tap.
    m_customMenuV->setFrame(RectF(0, height - kMenuPeek, screenWidth(), menuHeight));
    // Below the bar, the menu's resting strip does not cover the buttons. Without a bar in this
    // view it goes on top.
    if (m_toolbar2 && m_toolbar2->superview() == view())
        view()->insertSubviewBelow(m_customMenuV, m_toolbar2);
    else
        view()->addSubview(m_customMenuV);
    m_customMenuV->setRowNum(rows);
    m_customMenuV->setColNum(columns);
    m_customMenuV->setMenuItemsArray(items);
    m_customMenuV->setMenuItemsIcnArray(icons);
    // With a height of 568, a status bar of 20 and a menu of 120, the menu opens at 568 - 20 - 116
    // - 120 = 312; 116 is the sum of the fixed amounts.
    const qreal shownY = height - TitleView::statusBarThickness() - 44 - 40 - 27
                         - m_customMenuV->frame().height() - 5;
    m_customMenuV->setMenuShowPos(PointF(0, shownY));
    m_customMenuV->setMenuHiddenPos(PointF(0, height - kMenuPeek));
    m_customMenuV->attach(this);
    m_customMenuV->setNeedsDisplay();
}

// Ignores a menu other than this screen's own. An index outside 0 to 7 opens nothing but still
// closes the menu.
void ViewBaseController::menuItemClick(CustomMenuView* menu, int index)
{
    if (!menu || menu != m_customMenuV.data())
        return;
    if (index >= 0 && index <= 7) {
        // The stack goes back to its root before the jump, so pages opened from the menu do not
        // pile up on each other. The jump and the closing of the menu still use this screen, so it
        // must outlive the pop.
        if (IMarketScreenManager* manager = IMarketScreenManager::instance())
            manager->popToRootView(false);
        switch (index) {
        case 0:
            jumpToHistory();
            break;
        case 1:
            jumpToBKJC();
            break;
        case 2:
            jumpToZDF5Min(0);
            break;
        case 3:
            jumpToFutures();
            break;
        case 4:
            jumpToOpenFund();
            break;
        case 5:
            jumpToForeignCharge();
            break;
        case 6:
            jumpToHKStock();
            break;
        case 7:
            jumpToBounds();
            break;
        }
    }
    removeMenuViewAnimate();
}

// ----- openers

void ViewBaseController::switchView(View* sender)
{
    // The router takes the sender by reference, so a null one has to stop here.
    if (!sender)
        return;
    if (IFunctionRouter* r = router("switchView"))
        r->switchView(*this, *sender);
}

void ViewBaseController::doChangeHomePage()
{
    if (IFunctionRouter* r = router("doChangeHomePage"))
        r->doChangeHomePage(*this);
}

void ViewBaseController::doChangeRankView()
{
    if (IFunctionRouter* r = router("doChangeRankView"))
        r->doChangeRankView(*this);
}

void ViewBaseController::doChangeSelfSelView()
{
    if (IFunctionRouter* r = router("doChangeSelfSelView"))
        r->doChangeSelfSelView(*this);
}

void ViewBaseController::enterTradeByCurrentMode()
{
    // Trading has its own entry point apart from the function router, and so its own warning when
    // it is absent.
    if (ITradingEntry* entry = ITradingEntry::instance())
        entry->enterTradeByCurrentMode(*this);
    else
        qCWarning(lcShell) << "no trading entry installed";
}

void ViewBaseController::jumpToHistory()
{
    if (IFunctionRouter* r = router("jumpToHistory"))
        r->jumpToHistory(*this);
}

void ViewBaseController::jumpToBKJC()
{
    if (IFunctionRouter* r = router("jumpToBKJC"))
        r->jumpToBKJC(*this);
}

void ViewBaseController::jumpToZDF5Min(int type)
{
    if (IFunctionRouter* r = router("jumpToZDF5Min"))
        r->jumpToZDF5Min(*this, type);
}

void ViewBaseController::jumpToFutures()
{
    if (IFunctionRouter* r = router("jumpToFutures"))
        r->jumpToFutures(*this);
}

void ViewBaseController::jumpToOpenFund()
{
    if (IFunctionRouter* r = router("jumpToOpenFund"))
        r->jumpToOpenFund(*this);
}

void ViewBaseController::jumpToForeignCharge()
{
    if (IFunctionRouter* r = router("jumpToForeignCharge"))
        r->jumpToForeignCharge(*this);
}

void ViewBaseController::jumpToHKStock()
{
    if (IFunctionRouter* r = router("jumpToHKStock"))
        r->jumpToHKStock(*this);
}

void ViewBaseController::jumpToBounds()
{
    if (IFunctionRouter* r = router("jumpToBounds"))
        r->jumpToBounds(*this);
}

// ----- text message

bool ViewBaseController::sendSMS(const QString& recipient, const QString& content)
{
    // True means that the composer was presented, not that a message was sent; the outcome arrives
    // in didFinishWithResult(). On a device that cannot send text, an alert is shown and the
    // answer is false.
    if (!MessageComposeViewController::canSendText()) {
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("此设备没有短信功能"),
                                    this, QStringLiteral("确定"));
        alert->setTag(2);
        alert->show();
        return false;
    }
    auto* composer = new MessageComposeViewController();
    composer->setTitle(QStringLiteral("新短信"));
    composer->setMessageComposeDelegate(this);
    composer->setBody(content);
    composer->setRecipients({recipient});
    presentViewController(composer, true);
    return true;
}

// Every outcome closes the composer first. Cancelling returns to this screen, while a failure
// returns here with an alert, whose tag 3 sets it apart from the tag 2 of sendSMS().
void ViewBaseController::didFinishWithResult(MessageComposeViewController& controller,
                                             MessageComposeResult result)
{
    Q_UNUSED(controller);
    switch (result) {
    case MessageComposeResult::Cancelled:
        dismissViewController(true);
        break;
    case MessageComposeResult::Sent:
        // Closed without animation because the screen beneath is popped right after it, also
        // without animation.
        dismissViewController(false);
        if (IMarketScreenManager* manager = IMarketScreenManager::instance())
            manager->popView(false);
        break;
    case MessageComposeResult::Failed: {
        dismissViewController(true);
        auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("短信发送失败！"), this,
                                    QStringLiteral("关闭"));
        alert->setTag(3);
        alert->show();
        break;
    }
    }
}

// ----- detail pages

void ViewBaseController::refreshDataByChangePage(int page, const QString& code, int stkType)
{
    // Checked before anything else, so an empty code leaves the waiting requests and the refresh
    // interval as they are.
    if (code.isEmpty())
        return;
    // Drops what is still queued for the page being left, so the new page's requests do not wait
    // behind it. An unknown page therefore still clears the queue and restarts the interval,
    // although it requests nothing.
    NetDataComm::Instance()->clearRequestQueue(true);
    short usage = 0;
    switch (page) {
    case 0:
        requestMinViewData(code, stkType);
        usage = kUsageMinutePage;
        break;
    case 1:
        requestKlineViewData(code);
        usage = kUsageKlinePage;
        break;
    case 2:
        requestL2ViewData(code);
        usage = kUsageLevel2Page;
        break;
    case 3:
        requestF10ViewData(code);
        break;
    case 4:
        requestInfoViewData(code);
        usage = kUsageInfoPage;
        break;
    default:
        break;
    }
    // Usage stays 0 for page 3 and for unknown pages, which are not recorded.
    if (usage != 0)
        DataEngine::Instance()->addOperationItem(usage, Util::getCurTimeVal(), code);
    // The data has just been asked for, so the next timer tick should not ask again.
    saveCurDistance();
}

// Builds one pack from the two security requests and the minute values, with extras by type
// between them. Types 7, 8 and 17 get no extras. Every path must reach endGroupPack(), so a case
// may break but must not return.
void ViewBaseController::requestMinuteGroup(const QString& code, int stkType,
                                            bool infoMineForMainIndex)
{
    DataEngine* engine = DataEngine::Instance();
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->beginGroupPack();
    engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    switch (stkType) {
    case 0: {
        // The market comes from the first two characters of the code: "SH" for SH000001.
        const int market = Util::converMarket(code.left(2));
        if (market == 1 || market == 2)
            engine->requestUpDown(code);
        if (isMainIndex(code)) {
            // The statistics come from a separate engine that may be absent. The rest of the group
            // is still sent then, with a warning in the log.
            if (IRealInfoEngine* info = IRealInfoEngine::instance())
                info->requestZDJSData(code, 0);
            else
                qCWarning(lcShell) << "no statistics request installed; 2965 skipped";
        }
        // Only requestMinuteData() sets this flag, so a page change through requestMinViewData()
        // leaves this request out for type 0.
        if (infoMineForMainIndex && code == u"SH000001")
            engine->requestInfoMinTime(code, engine->infoMineTime);
        break;
    }
    case 7:
    case 8:
    case 17:
        break;
    default:
        engine->requestInfoMinTime(code, engine->infoMineTime);
        engine->requestBuySell(code);
        engine->requestSecurityMinTrade(code, -1, -14);
        break;
    }
    engine->requestSecurityMinValue(code, 0);
    engine->endGroupPack();
}

void ViewBaseController::requestMinViewData(const QString& code, int stkType)
{
    requestMinuteGroup(code, stkType, false);
}

void ViewBaseController::requestMinuteData(const QVariantMap& info)
{
    const QString code = info.value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return;
    // A missing "type" converts to 0, so such a call is handled as type 0.
    requestMinuteGroup(code, info.value(QStringLiteral("type")).toInt(), true);
}

void ViewBaseController::requestKlineViewData(const QString& code)
{
    DataEngine* engine = DataEngine::Instance();
    // Cleared here as well as in refreshDataByChangePage(), since this method can be called on its
    // own.
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->beginGroupPack();
    engine->requestSecuritySData(code);
    engine->requestSecurityDData(code);
    engine->requestKline(code, 7, 0, kKlineFirstBars);
    engine->endGroupPack();
}

// ----- market account

void ViewBaseController::showLoginFirstEntryMinView()
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->isShowLoginFirst)
        return;
    if (engine->reg_username.isEmpty()) {
        if (IMarketScreenManager* manager = IMarketScreenManager::instance())
            manager->switchCurView(kMarketLoginScreen, QVariant());
    }
    // Cleared even if a user name is known or no manager is installed, so the login screen is
    // offered at most once each time the flag is set.
    engine->isShowLoginFirst = false;
}

void ViewBaseController::clearBindPhoneNumber()
{
    DataEngine* engine = DataEngine::Instance();
    // The characters are overwritten before the clear, because clearing alone would release the
    // buffer with the number still in it.
    engine->reg_mobilephone.fill('\0');
    engine->reg_mobilephone.clear();
    engine->bindMobileNoTmp = QString();

    const QString path = Util::getFilePath(QStringLiteral("user.plist"));
    // Values and keys are parallel lists, so anything appended to one needs its partner in the
    // other. The first pair stores an empty phone number.
    QVariantList values{QString()};
    QStringList keys{QStringLiteral("Phone")};
    if (const std::optional<QVariant> saved = PlistStore::readFile(path)) {
        const QString deviceId = saved->toMap().value(QStringLiteral("DeviceID")).toString();
        // An ID of 18 characters or fewer is not carried over. One of 19 is kept whole, and one of
        // 24 is cut to its first 19.
        if (deviceId.size() > 18) {
            values.append(deviceId.left(19));
            keys.append(QStringLiteral("DeviceID"));
        }
    }
    if (!Util::saveFile(path, values, keys))
        qCWarning(lcShell) << "user settings not updated on unbinding the mobile number";

    // The session and status are reset before the login request, so whatever it starts no longer
    // sees the old session. This happens even if saving the file failed.
    NetDataComm::Instance()->cur_sessionid = 0;
    engine->nLoginStatus = 2;
    engine->requestKeptUserLogin(engine->vaild_userid, QString());
}

// Walks the whole view tree by calling itself, so labels nested at any depth get the font and are
// centred. A null view ends the walk.
void ViewBaseController::changeUISegmentFont(View* view, const QFont& font, const QColor& color)
{
    if (!view)
        return;
    if (auto* label = dynamic_cast<Label*>(view)) {
        label->setTextAlignment(TextAlignment::Center);
        RectF frame = label->frame();
        // Widens narrow labels to 120 and cuts others to a whole number: 80 becomes 120, and 150.8
        // becomes 150.
        frame.setWidth(frame.width() <= 120 ? 120 : qFloor(frame.width()));
        label->setFrame(frame);
        label->setFont(font);
    }
    for (View* subview : view->subviews())
        changeUISegmentFont(subview, font, color);
}

// A tap reported by a market view closes this screen's menu at once, without animation. An
// override that still wants this must call the base.
void ViewBaseController::onClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
    removeMenuView();
}

void ViewBaseController::onDoubleClicked(View* view, const QVariant& userdata)
{
    Q_UNUSED(view);
    Q_UNUSED(userdata);
    removeMenuView();
}
