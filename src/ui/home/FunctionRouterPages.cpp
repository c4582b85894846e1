// FunctionRouter: web pages, the "my information" page and the help overlay.

#include "ui/home/FunctionRouter.h"

#include "market/engine/DataEngine.h"
#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/home/HomeLog.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/ViewBaseController.h"
#include "util/Util.h"

#include <QtCore/QFile>
#include <QtCore/QUrlQuery>

namespace {

// A fixed page: its title, site and path segments, and usage number.
struct PageRow {
    int code;
    const char16_t* title;
    const QString* site;
    QStringList segments;
    short usage;
};

// Joins the path to whichever site is configured under the key. The result is not checked here:
// browserPage() passes it on, and jumpToBrowser() refuses an invalid address.
QUrl onSite(const QString& key, const QStringList& segments, const QUrlQuery& query = QUrlQuery())
{
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(key), segments, query);
}

// Cuts a literal path into the segments onSite() takes. Empty parts are dropped, so a closing
// slash has to be put back as one empty last segment: "market/index/t/1/qs/1/" gives market,
// index, t, 1, qs, 1 and "".
QStringList split(const char* path)
{
    QString text = QString::fromLatin1(path);
    QStringList segments = text.split(u'/', Qt::SkipEmptyParts);
    if (text.endsWith(u'/'))
        segments.append(QString());
    return segments;
}

// A product code of the product F10 page: letters and digits only.
bool isProductCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 16)
        return false;
    for (const QChar c : code) {
        // isLetterOrNumber() also accepts letters outside ASCII, such as Chinese characters, so
        // the range is tested as well.
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

// Codes 0 to 15 are built in the switch, and the rest fall through to the partner table. An empty
// Page means there is nothing to open. A usage of 0 means the opening is not counted. Callers
// should test both address and title, as jumpToBrowser() does.
FunctionRouter::Page FunctionRouter::browserPage(int code, const QString& stkCode) const
{
    const DataEngine* e = DataEngine::Instance();
    const QString& news = UrlPolicy::kInfoWebURLKey;
    const QString& community = UrlPolicy::kCommunityWebURLKey;
    // Only page 3 uses these upper-case halves: "sh600000" gives "SH" and "600000". Page 4 cuts
    // the code again and keeps its case as given.
    const QString market = stkCode.left(2).toUpper();
    const QString rest = stkCode.mid(2).toUpper();
    switch (code) {
    case 0:
        return {onSite(news, split(e->nF10InfoIndex == 1 ? "wap/news/news/gaoduan/index.html"
                                                         : "wap/news/news/qs/index.html")),
                QStringLiteral("精品资讯"), 1015};
    case 1: {
        // The signer gives "?u=...&m=...&p=...", ready to follow an address;
        // as a query its "?" would stay in the first key, and the site
        // would see no "u".
        QString signedQuery;
        // The signer belongs to the browser screen. Without that screen the query stays empty and
        // the page is still returned, with the same path as page 15.
        if (BrowserScreen* browser = QnvViewControllerMgr::Instance()->browserScreen())
            signedQuery = browser->convertGuessURL();
        if (signedQuery.startsWith(u'?'))
            signedQuery.remove(0, 1);
        return {onSite(community, split("market/index/t/1/qs/1/"), QUrlQuery(signedQuery)),
                QStringLiteral("关注度"), 1028};
    }
    case 2:
        return {onSite(news, split("wap/html/1/market/zbxw/1.html")), QStringLiteral("专家直播"), 1063};
    case 3:
        // Must come before the address is built, because both halves of the code become path
        // segments: "SH600000" gives wap/news/stock/SH/600000/index_gaoduan_qs.html.
        if (!isSecurityCode(stkCode))
            return {};
        return {onSite(news, {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"), market, rest,
                              QStringLiteral("index_gaoduan_qs.html")}),
                QStringLiteral("资讯"), 1070};
    case 4: {
        if (!isSecurityCode(stkCode))
            return {};
        const QString m = stkCode.left(2);
        const QString r = stkCode.mid(2);
        // The name is that of the engine's current security, not one looked up from stkCode, so
        // the caller has to pass the code of the current security for title and page to match.
        const QString title = QStringLiteral("F10%1").arg(e->stk_name);
        if (e->nF10InfoIndex == 1)
            return {onSite(news, {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"), m, r,
                                  QStringLiteral("trader-index.html")}),
                    title, 0};
        return {onSite(news, {QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                              QStringLiteral("stock"), m, r, QStringLiteral("index.html")}),
                title, 0};
    }
    case 5:
        return {onSite(news, split("wap/html/1/market/indexqhtouch.html")), QStringLiteral("资讯"), 0};
    case 6:
        // The code goes into the path, hence the letters-and-digits test. The title is made from
        // the engine's product name, so without one no page is given.
        if (!isProductCode(stkCode) || e->prodcutListTile.isEmpty())
            return {};
        return {onSite(news, {QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                              QStringLiteral("spsc"), stkCode.toUpper(), QStringLiteral("1.html")}),
                QStringLiteral("F10%1").arg(e->prodcutListTile), 0};
    case 7: {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("a"), QString::fromUtf8(e->reg_username));
        return {onSite(UrlPolicy::kPaymentWebURLKey, split("mpayx.jsp"), query), QStringLiteral("充值"), 0};
    }
    case 8:
        // The flag goes in as a number here, so text that is not a number becomes 0. Page 13 uses
        // the flag's text unchanged as a file name.
        return {onSite(community, {QStringLiteral("market"), QStringLiteral("register"), QStringLiteral("from"),
                                   QString::number(e->flag.toInt())}),
                QStringLiteral("用户注册"), 0};
    case 9:
        return {onSite(community, split("market/changepwd")), QStringLiteral("修改密码"), 0};
    case 10:
        return {onSite(news, split("wap/news/ztjk/index.html")), QStringLiteral("主题监控"), 0};
    case 11: {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("r"), QStringLiteral("yjfk.show"));
        query.addQueryItem(QStringLiteral("platform"), QStringLiteral("iphone"));
        query.addQueryItem(QStringLiteral("version"), e->strCurVerNo);
        query.addQueryItem(QStringLiteral("platname"), QStringLiteral("1"));
        // The number is added only when the engine holds one; otherwise the key is left out
        // altogether rather than sent empty.
        if (!e->reg_mobilephone.isEmpty())
            query.addQueryItem(QStringLiteral("phonenumber"), QString::fromUtf8(e->reg_mobilephone));
        return {onSite(community, split("feedback/mobile/index.php"), query), QStringLiteral("意见反馈"), 0};
    }
    case 12:
        return {onSite(news, split("wap/news/jptj/iphone.html")), QStringLiteral("精品推荐"), 0};
    case 13:
        return {onSite(news, {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("intro"),
                              QStringLiteral("qsxx"), QStringLiteral("lxwm"), e->flag + QStringLiteral(".html")}),
                QStringLiteral("联系我们"), 0};
    case 14:
        return {onSite(news, split("wap/news/ztjk/gnjj.html")), QStringLiteral("投资学堂"), 1086};
    case 15:
        return {onSite(community, split("market/index/t/1/qs/1/")), QStringLiteral("关注度"), 0};
    default:
        break;
    }
    // Codes 16 to 22: pages of partner firms named by the build.
    struct Partner {
        int code;
        const char* key;
        const char16_t* title;  // nullptr: the page's own title
        short usage;
    };
    static const Partner partners[] = {
        {16, "investorService", u"投资者服务", 1090}, {17, "research", nullptr, 1091},
        {18, "customerService", u"客户服务", 1092},   {19, "newsVariant", u"精品资讯", 1093},
        {20, "lwInformation", u"岚湾资讯", 1094},     {21, "lwSite", u"岚湾证券", 1095},
        {22, "partnerInformation", nullptr, 1096},
    };
    // Each code stands in the table once, so the first match decides. A code that is not listed
    // ends at the empty Page below.
    for (const Partner& partner : partners) {
        if (partner.code != code)
            continue;
        const UrlPolicy::FixedPage page = UrlPolicy::partnerPage(QString::fromLatin1(partner.key));
        // A title in the table wins over the page's own. Rows with nullptr (17 and 22) depend on
        // the page to bring one, and without it nothing is returned.
        const QString title = partner.title ? QString::fromUtf16(partner.title) : page.title;
        if (!page.url.isValid() || title.isEmpty())
            return {};
        return {page.url, title, partner.usage};
    }
    return {};
}

void FunctionRouter::openBrowser(const QUrl& url, const QString& title, bool popBackFirst, bool unescaped)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // With popBackFirst the switch happens only if popping back fails, so a browser already on the
    // stack is reused. Without it the manager is always asked to switch.
    if (!popBackFirst || !manager->popViewEx(true, QnvViewControllerMgr::kBrowserScreen))
        manager->switchCurView(QnvViewControllerMgr::kBrowserScreen, QVariant());
    // Fetched after the screen change, and it may still be null; then neither address nor title is
    // set.
    BrowserScreen* browser = manager->browserScreen();
    if (!browser)
        return;
    if (unescaped)
        browser->loadWDZXUrl(url);
    else
        browser->loadUrl(url);
    browser->setTitleText(title, QString());
}

void FunctionRouter::jumpToBrowser(ViewBaseController& from, int code, const QString& stkCode)
{
    Q_UNUSED(from);
    // Keeps the accepted codes at 0 to 22. A new page code needs kPageCodeCount raised as well, or
    // it is dropped here without a log line.
    if (code < 0 || code >= kPageCodeCount)
        return;
    // The page is worked out before any screen changes, so a code without an address leaves the
    // user on the current screen.
    const Page page = browserPage(code, stkCode);
    if (!page.url.isValid() || page.title.isEmpty()) {
        qCInfo(lcHome) << "browser page" << code << "has no address in this build or for this code";
        return;
    }
    openBrowser(page.url, page.title, true);
    if (page.usage != 0)
        usage(page.usage);
}

// Unlike jumpToBrowser(), this tells the user when the page is missing, always asks for a switch
// instead of popping back, and counts no usage.
void FunctionRouter::jumpToPartnerPage(ViewBaseController& from, const QString& key, const QString& title)
{
    Q_UNUSED(from);
    const UrlPolicy::FixedPage page = UrlPolicy::partnerPage(key);
    if (!page.url.isValid()) {
        showNotAvailable(key);
        return;
    }
    openBrowser(page.url, title.isEmpty() ? page.title : title, false);
}

void FunctionRouter::jumpToFirmInformation(ViewBaseController& from)
{
    jumpToPartnerPage(from, QStringLiteral("firmInformation"), QStringLiteral("檀屿资讯"));
}

QUrl FunctionRouter::wdInformationURL() const
{
    const QUrl site = UrlPolicy::configuredSite(UrlPolicy::kWDInfoWebURLKey);
    // The address carries an account or mobile number.
    if (site.scheme() != u"https")
        return QUrl();
    const TradeDataEngine* trade = TradeDataEngine::Instance();
    // These values stand when no number is found: LX is 1 and ZBZ is empty, and the address is
    // still valid.
    QString lx = QStringLiteral("1");
    QString zbz;
    // A trade session takes precedence. If it has no entry in Array1016 the defaults stay, and the
    // mobile number is not tried. Without a session, entrustIndex must lie inside
    // MobileAccountArray before it is used.
    if (hasTradeSession()) {
        if (!trade->Array1016.isEmpty()) {
            lx = QStringLiteral("3");
            zbz = trade->Array1016.first();
        }
    } else if (trade->entrustIndex >= 0 && trade->entrustIndex < trade->MobileAccountArray.size()) {
        zbz = trade->MobileAccountArray.at(trade->entrustIndex).getmobile();
    }
    // Base64 text can contain "+", "/" and "=", which have meanings of their own in a query, so it
    // is escaped afterwards: "3" becomes "Mw==" and then "Mw%3D%3D".
    const auto encode = [](const QString& text) {
        return encodeToPercentEscapeString(QString::fromLatin1(text.toUtf8().toBase64()));
    };
    QUrl url = UrlPolicy::appendPath(site, {QStringLiteral("zxsp.index")});
    // Both values go into one arg() call, which replaces in a single pass. With chained calls, an
    // escaped "+" ("%2B") in the first value would be read as the place marker %2. StrictMode
    // rejects a malformed query instead of repairing it.
    url.setQuery(QStringLiteral("page=index&LX=%1&ZBZ=%2").arg(encode(lx), encode(zbz)), QUrl::StrictMode);
    return url;
}

void FunctionRouter::jumpToWDInformation(ViewBaseController& from)
{
    Q_UNUSED(from);
    const QUrl url = wdInformationURL();
    if (!url.isValid()) {
        showNotAvailable(QStringLiteral("my information (needs an https site)"));
        return;
    }
    // The last argument selects loadWDZXUrl() instead of loadUrl() for this address.
    openBrowser(url, QStringLiteral("我的资讯"), true, true);
}

void FunctionRouter::jumpToWqzGPC(ViewBaseController& from)
{
    DataEngine* e = DataEngine::Instance();
    // Missing permission data counts as no permission. Such users get the partner's introduction
    // page, and no stock pool request is sent.
    if (!e->userpower || !e->userpower->isPowerValid(11)) {
        jumpToPartnerPage(from, QStringLiteral("stockPoolIntro"), QStringLiteral("收费功能"));
        return;
    }
    const QVariantList pools = e->dicStockPoolList.value(DataEngine::kSpoolId).toList();
    const QVariantList types = e->dicStockPoolList.value(DataEngine::kDspType).toList();
    // A missing key yields an empty list too. Both lists are needed, since the first entry of one
    // is the pool and the first entry of the other decides which request is sent.
    if (pools.isEmpty() || types.isEmpty()) {
        qCWarning(lcHome) << "stock pools: no pool in the configuration";
        return;
    }
    const int pool = pools.first().toInt();
    const int dspType = types.first().toInt();
    // Both indexes return to 0 to agree with the first pool, the one requested below.
    e->stockPoolIndex = 0;
    e->subStockPoolIndex = 0;
    switchTo(QnvViewControllerMgr::kStockPoolScreen, QVariant(dspType));
    // The list request and the text request travel in one group. Every path from here must reach
    // endGroupPack(), so do not return early in between.
    e->beginGroupPack();
    if (dspType == 1)
        e->requestSPoolStockList(short(pool), 0, 10);
    else
        e->requestSPoolList(short(pool), 0, 3, 1, 8);
    e->requestUITextInfo(1, short(e->nCrcText), 0);
    e->endGroupPack();
}

void FunctionRouter::showBrowserView(ViewBaseController& from)
{
    Q_UNUSED(from);
    const QString path = Bundle::mainBundle().pathForResource(QStringLiteral("about"), QStringLiteral("html"));
    QFile file(path);
    // Tested before the browser opens, so a missing or unreadable file changes no screen.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHome) << "about page: no about.html in the bundle";
        return;
    }
    const QString format = QString::fromUtf8(file.readAll());
    const DataEngine* e = DataEngine::Instance();
    const Bundle& bundle = Bundle::mainBundle();
    const auto info = [&bundle](const char* key) { return bundle.infoString(QString::fromLatin1(key)); };
    // Fills the markers %1 to %8 of about.html in this order, so the arguments and the page must
    // be changed together. The single call keeps a "%" and digit inside a value from being taken
    // for a marker.
    const QString html = format.arg(QStringLiteral("朔衡证券手机版V%1").arg(e->strCurVerNo),
                                    info("QNVAboutLinks"),
                                    QStringLiteral("客服电话: %1").arg(info("QNVServiceHotline")),
                                    QStringLiteral("合作热线: %1").arg(info("QNVPartnerHotline")),
                                    info("QNVMakerName"), info("QNVMakerAddress"), info("QNVMakerPostcode"),
                                    info("QNVMakerNotice"));
    // Opened with an empty address only to bring the screen forward and set its title; the text is
    // loaded right after.
    openBrowser(QUrl(), QStringLiteral("关于"), false);
    if (BrowserScreen* browser = QnvViewControllerMgr::Instance()->browserScreen())
        browser->loadHtml(html, QStringLiteral("about"), QStringLiteral("html"));
}

void FunctionRouter::showClassicCaseView(ViewBaseController& from, bool vertical, int index)
{
    const RectF frame = Screen::main().applicationFrame();
    const QStringList images = {QStringLiteral("case_V1.jpg"), QStringLiteral("case_V2.jpg"),
                                QStringLiteral("case_V3.jpg"), QStringLiteral("case_V4.jpg")};
    // The overlay starts one screen width to the left: with a frame 320 wide at x = 0 it is made
    // at x = -320, and the animation below moves it to 0.
    View* overlay = makeClassicCaseView ? makeClassicCaseView(frame.translated(-frame.width(), 0), vertical, index,
                                                              images)
                                        : nullptr;
    NavigationController* navigation = QnvViewControllerMgr::Instance()->navigationController();
    Window* window = navigation && navigation->isViewLoaded() ? navigation->view()->window() : nullptr;
    if (!overlay || !window) {
        // No window has taken the overlay at this point, so it must be freed here. It may also be
        // null, which delete allows.
        delete overlay;
        showNotAvailable(QStringLiteral("usage guide"));
    } else {
        window->insertSubviewAbove(overlay, navigation->view());
        View::animate(0.2, [overlay, frame] { overlay->setFrame(frame); });
    }
    Q_UNUSED(from);
    DataEngine* e = DataEngine::Instance();
    // Clearing the flag in memory first means later calls skip the file. If saving fails, only the
    // stored setting stays behind.
    if (e->isShowOperation) {
        e->isShowOperation = false;
        if (!Util::saveFile(Util::getFilePath(QStringLiteral("user.plist")), {QVariant(false)},
                            {QStringLiteral("kShowOperation")}))
            qCWarning(lcHome) << "usage guide: user settings not saved";
    }
}
