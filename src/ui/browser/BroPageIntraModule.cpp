// BroPageController: the in-page links that open the application's own
// screens, and the page usage counts.

#include "ui/browser/BroPageController.h"

#include "market/engine/DataEngine.h"
#include "market/model/UserPower.h"
#include "market/net/NetDataComm.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "ui/browser/BrowserLog.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "util/Util.h"

using BroPageUrls::Marker;

namespace {

// Asks before an address leaves the application for the system's browser.
class OutsideConfirmation : public AlertViewDelegate {
public:
    // Taken by value and moved into the object, so it does not depend on the caller's URL while
    // the question is open.
    explicit OutsideConfirmation(QUrl url) : m_url(std::move(url)) {}
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        // Only the first other button opens the address; the cancel button leaves things as they
        // are.
        if (index == alert.firstOtherButtonIndex())
            Application::shared().openURL(m_url);
    }
    void didDismissWithButtonIndex(AlertView& alert, int index) override
    {
        Q_UNUSED(alert);
        Q_UNUSED(index);
        // The object owns itself, so it must be created with new. A click has to be reported
        // before the dismissal, and nothing may touch a member after this line.
        delete this;
    }

private:
    QUrl m_url;
};

// Empty when the configured information site is not a valid URL, so callers that search for it
// must test for that first.
QString infoSiteText()
{
    return BroPageUrls::siteText(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey));
}

// The in-page links that open a list or screen through the router: the
// link's number, whether the request queue is dropped and the navigation
// taken back to its root first, and the opener.
struct ModuleRoute {
    int number;
    bool clearQueue;
    bool toRoot;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the router
    // and the calling controller come in as arguments.
    void (*open)(FunctionRouter& router, ViewBaseController& from);
};

// moduleAction searches this table before its own switch, so a number added here hides a case of
// the same number there. Numbers 5 and 21 share loadZDPH and differ in its second argument, 0
// against 25.
const ModuleRoute kModuleRoutes[] = {
    {1, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToBKJC(from); }},
    {2, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToJDTJ(from); }},
    {4, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToHistory(from); }},
    {5, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.loadZDPH(from, 0, 1, 0); }},
    {6, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToGlobalIndex(from); }},
    {7, false, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToOpenFund(from); }},
    {8, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.doChangeSelfSelView(from); }},
    {9, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToDPIndex(from); }},
    {11, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToForeignCharge(from); }},
    {12, false, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToHKStock(from); }},
    {14, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.doChangeBussinessView(from); }},
    {15, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToSystemSettings(from); }},
    {16, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToSystemSettings(from); }},
    {18, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToRecommand(from); }},
    {19, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToBindPhoneNo(from); }},
    {20, true, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToForeignFutures(from); }},
    {21, true, false, [](FunctionRouter& r, ViewBaseController& from) { r.loadZDPH(from, 25, 1, 0); }},
    {22, false, false, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToBrowser(from, 14); }},
    {24, true, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToFutures(from); }},
    {30, false, true, [](FunctionRouter& r, ViewBaseController& from) { r.jumpToDDE(from); }},
};

} // namespace

short BroPageController::calcOtherWebPagUseTimes(const QString& address) const
{
    return BroPageUrls::pageUseCode(address, infoSiteText(),
                                    BroPageUrls::siteHost(UrlPolicy::configuredSite(UrlPolicy::kCommunityWebURLKey)));
}

// Null when there is no screen manager or the screen held there is not a BroPageController, so
// callers must test the result.
BroPageController* BroPageController::browserScreen()
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::existingInstance();
    return manager ? dynamic_cast<BroPageController*>(manager->screenAt(QnvViewControllerMgr::kBrowserScreen))
                   : nullptr;
}

void BroPageController::showBrowserScreen() const
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // Going back to the browser screen is tried first; the switch is made only when popViewEx
    // reports false.
    if (!manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
}

void BroPageController::setBrowserTitle(const QString& title)
{
    if (BroPageController* browser = browserScreen())
        browser->setTitleText(title, QString());
}

// The screen is shown before it is looked up, so that browserScreen() sees what the showing put in
// place. If there is still no browser screen, the address is dropped silently. An empty title
// skips the title call.
void BroPageController::loadInBrowserScreen(const QString& address, const QString& title)
{
    showBrowserScreen();
    if (BroPageController* browser = browserScreen()) {
        browser->loadUrl(QUrl(address));
        if (!title.isEmpty())
            browser->setTitleText(title, QString());
    }
}

void BroPageController::dropPageRequest() const
{
    NetDataComm::Instance()->clearRequestObserver(0);
}

bool BroPageController::isHomeNewsPage(const QString& address) const
{
    const QString& news = DataEngine::Instance()->m_strMainPageURL;
    // An empty string is contained in every address, so without the isEmpty() test an unset main
    // page URL would make each address a home news page. The same holds for the information site
    // below.
    if (!news.isEmpty() && address.contains(news))
        return true;
    const QString info = infoSiteText();
    return !info.isEmpty() && address.contains(info + QStringLiteral("/staticize/index_91_ip.html"));
}

// Decides who deals with an address: false means it was handled or passed to another screen, true
// leaves it to this view. Markers are tried first, then the module tail, then the ordinary page
// rule. With linkActions false, the first two are skipped and only the page rule applies.
bool BroPageController::callIntraModule(const QString& address, bool linkActions)
{
    if (IMarketScreenManager* manager = IMarketScreenManager::instance()) {
        const int count = manager->getControllerCount();
        if (auto* top = dynamic_cast<ViewBaseController*>(manager->getUIControllerByIndex(count - 1)))
            top->removeMenuViewAnimate();
    }
    // Counted before the link is interpreted, so a page is also counted when another screen ends
    // up showing it.
    const short code = calcOtherWebPagUseTimes(address);
    if (code != -1)
        DataEngine::Instance()->addOperationItem(code, Util::getCurTimeVal(), QString());

    bool result = true;
    // Addresses under four characters skip both the link actions and the page rule, and keep the
    // result true unless the home rule at the end changes it.
    bool decided = address.size() < 4;
    if (!decided && linkActions) {
        const Marker marker = BroPageUrls::findMarker(address);
        if (marker != Marker::None) {
            result = markerAction(marker, address);
            decided = true;
        } else {
            // Reached only without a marker, so a marked address that also ends like a module link
            // is never run as one.
            const QString tail = BroPageUrls::moduleTail(address);
            if (!tail.isEmpty()) {
                // Happens for every address with a tail, even if moduleAction then answers -1 and
                // the address is treated as an ordinary page.
                dropPageRequest();
                const int action = moduleAction(tail, address);
                if (action >= 0) {
                    // An answer of 1 lets the page load and 0 stops it; -1 leaves the decision to
                    // the page rule below.
                    result = action == 1;
                    decided = true;
                }
            }
        }
    }
    // Ordinary pages load in place, except that the home variant sends everything but home news
    // pages to the browser screen.
    if (!decided) {
        if (isHomeNewsPage(address) || m_variant != Variant::Home) {
            result = true;
        } else {
            loadInBrowserScreen(address, QStringLiteral("信息浏览"));
            result = false;
        }
    }
    // In the home variant true survives only for home news pages, even when a step above answered
    // true, as it does for a "/33" link without its "?".
    if (m_variant == Variant::Home && !isHomeNewsPage(address))
        result = false;
    return result;
}

// Carries out a marked link. Each real marker returns false, also when its code is rejected, so a
// marked address is not loaded as a page; only None returns true.
bool BroPageController::markerAction(Marker marker, const QString& address)
{
    DataEngine* engine = DataEngine::Instance();
    switch (marker) {
    case Marker::Gold:
    case Marker::Theme: {
        const bool gold = marker == Marker::Gold;
        // A null userpower counts as lacking the right. The two markers need different rights: 10
        // for gold, 13 for theme.
        if (engine->userpower && engine->userpower->isPowerValid(gold ? 10 : 13)) {
            loadInBrowserScreen(convertMarkURL(address, BroPageUrls::markerText(marker)),
                                gold ? QStringLiteral("黄金内参") : QStringLiteral("主题监控"));
        } else {
            const QString info = infoSiteText();
            // The "f" after %1 is literal text, so the gold address ends in
            // "/wap/html/1/f/hjnc.html".
            loadInBrowserScreen(gold ? QStringLiteral("%1f/hjnc.html").arg(info + QStringLiteral("/wap/html/1/"))
                                     : info + QStringLiteral("/wap/news/ztjk/ztjk.html"),
                                QString());
        }
        return false;
    }
    case Marker::Minute:
        openSecurity(address, marker, 0);
        return false;
    case Marker::KLine:
        openSecurity(address, marker, 1);
        return false;
    case Marker::Attention: {
        dropPageRequest();
        const QString code = BroPageUrls::afterMarker(address, marker);
        if (FunctionRouter::isSecurityCode(code))
            FunctionRouter::Instance().jumpToStockAttention(*this, code);
        else if (!code.isEmpty())
            qCInfo(lcBrowser) << "attention link with a code that is not a security code ignored";
        return false;
    }
    case Marker::Store:
        dropPageRequest();
        // The whole address is passed on, because this marker is a piece of the address itself and
        // not a prefix to cut off.
        openOutside(QUrl(address));
        return false;
    case Marker::None:
        break;
    }
    return true;
}

// Opens the security named after the marker, with page 0 for the minute link and 1 for the K-line
// link. The code is checked before the engine is touched, so a rejected link changes neither the
// page number nor the title flag, though the page request has been dropped by then.
void BroPageController::openSecurity(const QString& address, Marker marker, int page)
{
    dropPageRequest();
    const QString code = BroPageUrls::afterMarker(address, marker);
    if (!FunctionRouter::isSecurityCode(code)) {
        qCInfo(lcBrowser) << "security link with a code that is not a security code ignored";
        return;
    }
    DataEngine* engine = DataEngine::Instance();
    engine->nMinViewPageNumber = page;
    engine->isGetTitleFromStaicData = true;
    // Comes before requestSecuritySData, so that clearing the queue cannot remove a request made
    // for this security.
    NetDataComm::Instance()->clearRequestQueue(true);
    if (IMarketScreenManager* manager = IMarketScreenManager::instance())
        manager->setAutoSwitchType(1);
    engine->requestSecuritySData(code);
}

void BroPageController::openOutside(const QUrl& url)
{
    // Tested before the alert is built, so an address without a host or with another scheme never
    // reaches the user. The log entry leaves the address out.
    if (!BroPageUrls::isWebAddress(url)) {
        qCInfo(lcBrowser) << "outside link ignored: only web addresses leave the application";
        return;
    }
    // Not deleted here: the confirmation frees itself when the alert is dismissed.
    auto* confirmation = new OutsideConfirmation(url);
    auto* alert = new AlertView(QStringLiteral("提示"),
                                QStringLiteral("将离开本应用，用浏览器打开：\n%1").arg(url.host()), confirmation,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->show();
}

void BroPageController::openSigned(const QString& address)
{
    QList<QUrl> sites;
    for (const QString& key : {UrlPolicy::kInfoWebURLKey, UrlPolicy::kCommunityWebURLKey})
        sites.append(UrlPolicy::configuredSite(key));
    // The user query is added only for the configured sites. Other addresses still open, but
    // unsigned, and go through redactedForLog before being logged.
    if (!BroPageUrls::isSignableAddress(QUrl(address), sites)) {
        qCInfo(lcBrowser) << "signed page not on the information or community site over https:"
                          << UrlPolicy::redactedForLog(address);
        loadInBrowserScreen(address, QStringLiteral("信息浏览"));
        return;
    }
    // An address that already carries its signed query loads as it stands.
    const QString target = BroPageUrls::carriesSignedQuery(address)
        ? address
        : QStringLiteral("%1/%2").arg(address, convertGuessURL());
    // The two-argument arg() fills both places in one pass. Chained calls would take a percent
    // escape in the address, such as "%20", for a placeholder.
    loadInBrowserScreen(target, QStringLiteral("信息浏览"));
}

// Runs the link number in the tail and returns 0 when the link is dealt with, 1 when the page
// should load after all, and -1 when the tail is no known action.
int BroPageController::moduleAction(const QString& tail, const QString& address)
{
    bool ok = false;
    const int number = tail.mid(1).toInt(&ok);
    // Accepts a number only in its plain form: "/7" gives 7, while "/07" and "/+7" parse as 7 but
    // do not read back the same and give -1.
    if (!ok || tail.mid(1) != QString::number(number))
        return -1;
    FunctionRouter& router = FunctionRouter::Instance();
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    DataEngine* engine = DataEngine::Instance();
    for (const ModuleRoute& route : kModuleRoutes) {
        if (route.number != number)
            continue;
        // Clearing and going back to the root come before the opener; done afterwards, they could
        // remove the request or the screen it has just made.
        if (route.clearQueue)
            NetDataComm::Instance()->clearRequestQueue(true);
        if (route.toRoot)
            manager->popToRootView(false);
        route.open(router, *this);
        return 0;
    }
    switch (number) {
    case 10:
        findStock();
        return 0;
    case 23:
        return 0;
    case 25:
        manager->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        return 0;
    case 26:
        // Unlike 25, this goes back to the login screen if popViewEx can, and switches to it
        // otherwise.
        if (!manager->popViewEx(true, QnvViewControllerMgr::kSubscriberLoginScreen))
            manager->switchCurView(QnvViewControllerMgr::kSubscriberLoginScreen, QVariant());
        return 0;
    case 27:
        openSigned(address);
        return 0;
    case 28:
        // A registered number leads to the question about binding again, a temporary one to the
        // verification screen, and neither to the binding screen.
        if (!engine->reg_mobilephone.isEmpty()) {
            auto* alert = new AlertView(
                QStringLiteral("提示"),
                QStringLiteral("亲爱的用户，您已绑定手机号，如需重新绑定，请点击 “ 确定 ” 按钮。"), this,
                QStringLiteral("取消"), {QStringLiteral("确定")});
            // The tag is how clickedButtonAtIndex tells this alert from others that report to the
            // same controller.
            alert->setTag(kRebindAlertTag);
            alert->show();
        } else if (!engine->bindMobileNoTmp.isEmpty()) {
            router.jumpToVerifyNo(*this);
        } else {
            router.jumpToBindPhoneNo(*this);
        }
        return 0;
    case 29: {
        // The composer shows recipient and text; nothing leaves until the
        // user sends it there.
        const QStringList sms = getSMSInfo(address);
        // value() yields an empty string for a missing entry, so a link lacking recipient or text
        // opens no composer but still counts as handled.
        if (!sms.value(0).isEmpty() && !sms.value(1).isEmpty())
            sendSMS(sms.at(0), sms.at(1));
        return 0;
    }
    case 33: {
        const QString outside = BroPageUrls::outsideAddress(address);
        // Without exactly one "/33?" there is no outside address, and 1 lets the link load as a
        // page.
        if (address.split(QStringLiteral("/33?")).size() != 2)
            return 1;
        // Strict parsing makes a malformed address invalid, which openOutside then ignores.
        openOutside(QUrl(outside, QUrl::StrictMode));
        return 0;
    }
    default:
        return -1;
    }
}

void BroPageController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The stored number is cleared only on this answer, not when the link is tapped. Other buttons
    // and other alerts go to the base class.
    if (alert.tag() == kRebindAlertTag && index == 1) {
        clearBindPhoneNumber();
        FunctionRouter::Instance().jumpToBindPhoneNo(*this);
        return;
    }
    ViewBaseController::clickedButtonAtIndex(alert, index);
}
