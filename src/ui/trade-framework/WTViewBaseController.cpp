/*
 * Runs the life of a plain trading screen, which listens to both the market and the trading
 * engine. Appearing raises m_isviewupdate and stamps the time; disappearing lowers the flag and
 * clears the stamp. A screen merely covered by another keeps its lists, while one that has left
 * the navigation stack has them reset and emptied and its own view removed. Losing the foreground
 * while showing pops to the market home screen.
 */
#include "ui/trade-framework/WTViewBaseController.h"

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TitleView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTScreenObservation.h"

#include <QtCore/QDateTime>

double wtSecondsSince1970()
{
    // Dividing by 1000.0 keeps the fraction: 1500 ms gives 1.5.
    return double(Clock::currentDateTime().toMSecsSinceEpoch()) / 1000.0;
}

WTViewBaseController::WTViewBaseController()
{
    m_titleV = new TitleView(RectF());
    DataEngine::Instance()->observer->attachObserver(this, false);
    TradeDataEngine::Instance()->observer.attachObserver(this);
    observeScreenNotifications(this, screenHooks(this));
}

WTViewBaseController::~WTViewBaseController()
{
    // The observer interfaces' destructors take the screen off both lists.
    NotificationCenter::defaultCenter().removeObservers(this);
    // The title view is deleted here only while nothing else holds it: it has no superview and is
    // not the navigation item's title view. The weak pointer reads null if it has already been
    // destroyed.
    if (m_titleV && !m_titleV->superview()
        && (!isViewLoaded() || navigationItem()->titleView() != m_titleV))
        delete m_titleV.data();
}

void WTViewBaseController::loadView()
{
    Application::shared().setStatusBarHidden(false, false);
    loadSelfView();
}

void WTViewBaseController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    navigationItem()->setHidesBackButton(false);
    Application::shared().setStatusBarHidden(false, false);
    m_isviewupdate = true;
    // Stamped only when unset, so a time saved by saveCurDistance() stands until viewDidDisappear
    // clears it.
    if (m_savDistance <= kNoTimeStamp)
        m_savDistance = wtSecondsSince1970();
}

void WTViewBaseController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    Application::shared().setStatusBarHidden(false, false);
    m_isviewupdate = true;
    // Runs with the flag already raised, so lists that ask whether their owner is showing get
    // true.
    showSelfView();
    observeResignation(true);
}

void WTViewBaseController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    titleBackButton(*this, m_listTitle);
    Application::shared().setStatusBarHidden(false, false);
    m_isviewupdate = false;
    observeResignation(false);
}

void WTViewBaseController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    m_isviewupdate = false;
    m_savDistance = kNoTimeStamp;
    // Without a navigation controller it cannot be told whether the screen was popped or covered,
    // so its content is kept.
    NavigationController* navigation = WTNavigation::navigationController();
    if (!navigation || _isfindVBCinNav(navigation, this))
        return;
    for (WTViewBase* view : getShowViews()) {
        if (!view)
            continue;
        view->reset();
        view->clearViewData();
    }
    removeSelfView();
}

void WTViewBaseController::setListRowsTitle(const QString& name, int total, int page, int pageRows)
{
    setListTitle(name, page, listPageCount(total, pageRows));
}

void WTViewBaseController::willResignActive()
{
    if (m_isviewupdate)
        WTNavigation::popMarketToRoot(false);
    // Saved after the pop, because a pop can bring about viewDidDisappear, which clears the stamp.
    saveCurDistance();
}

void WTViewBaseController::saveCurDistance()
{
    m_savDistance = wtSecondsSince1970();
}

bool WTViewBaseController::_isfindVBCinNav(const NavigationController* navigation, const ViewController* vbc)
{
    if (!navigation || !vbc)
        return false;
    const QList<ViewController*> screens = navigation->viewControllers();
    // The cast only matches the list's element type; contains() compares pointers and changes
    // nothing.
    return screens.contains(const_cast<ViewController*>(vbc));
}

void WTViewBaseController::onClicked(View* sender, const QVariant& userdata)
{
    Q_UNUSED(sender);
    Q_UNUSED(userdata);
}

void WTViewBaseController::observeResignation(bool observe)
{
    m_resignToken = ::observeResignation(this, m_resignToken, observe, [this] { willResignActive(); });
}

AlertView* WTViewBaseController::message() const
{
    return m_message.data();
}

void WTViewBaseController::setMessage(AlertView* alert)
{
    // Only the pointer changes: an alert set earlier is not dismissed here.
    m_message = alert;
}
