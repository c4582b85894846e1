// Qnv_IphoneAppDelegate: push messages, their routing, and the URL scheme.

#include "app/Qnv_IphoneAppDelegate.h"

#include "app/AppLog.h"
#include "app/FloatStkAlertWindow.h"
#include "app/MarketScreens.h"
#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/UrlPolicy.h"
#include "ui/widgets/CustomeAlertView.h"

#include <QtCore/QRegularExpression>

namespace {

// Push payload keys, all under "aps".
const QString kApsKey = QStringLiteral("aps");
const QString kCodeKey = QStringLiteral("StkCode");
const QString kRedirectKey = QStringLiteral("redirect");
const QString kAlertKey = QStringLiteral("alert");
const QString kPushUrlKey = QStringLiteral("URL");
const QString kBadgeKey = QStringLiteral("badge");

// View types of push messages.
const QString kTypeAlert = QStringLiteral("304");        // a triggered price alert
const QString kTypePersonal = QStringLiteral("302");     // a personal message
const QString kTypeMinute = QStringLiteral("@min");
const QString kTypeKline = QStringLiteral("@kline");
const QString kTypeAttention = QStringLiteral("@view");
const QString kTypeInfoMine = QStringLiteral("311");     // an information page of the security
const QString kTypeWebPage = QStringLiteral("310URL");

// Lists of the alert and message centre.
constexpr int kListCurrentAlerts = 0;
constexpr int kListPersonal = 1;
constexpr int kListPublic = 2;
constexpr int kPublicMessagesPage = 2;  // display page of the public messages

// Security codes go into requests as C strings of at most this many bytes.
constexpr qsizetype kMaxCodeBytes = 127;

// Attention trends: points asked for.
constexpr int kAttentionPoints = 26;

// A payload value as text: texts and numbers; null for anything else.
QString payloadText(const QVariantMap& aps, const QString& key)
{
    const QVariant value = aps.value(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    default:
        return QString();
    }
}

QVariantMap apsOf(const QVariantMap& payload)
{
    const QVariant aps = payload.value(kApsKey);
    return aps.typeId() == QMetaType::QVariantMap ? aps.toMap() : QVariantMap();
}

// The code cut to the bytes a request takes, at a character boundary.
QString requestCode(const QString& code)
{
    QString cut = code;
    while (cut.toUtf8().size() > kMaxCodeBytes)
        cut.chop(1);
    return cut;
}

// The host of "scheme://[user@]host[:port][/...]" as written: QUrl reads a
// numeric host as an IPv4 address and rewrites it ("8866" -> "0.0.34.162").
QString rawHost(const QString& urlText)
{
    const qsizetype start = urlText.indexOf(QStringLiteral("://"));
    if (start < 0)
        return QString();
    QString authority = urlText.mid(start + 3);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority.remove(0, at + 1);
    if (!authority.startsWith(u'[')) {
        const qsizetype colon = authority.indexOf(u':');
        if (colon >= 0)
            authority.truncate(colon);
    }
    return authority;
}

QVariantMap pageRequest()
{
    return {{QStringLiteral("reqPos"), 0}, {QStringLiteral("reqNum"), 30}};
}

} // namespace

void Qnv_IphoneAppDelegate::readLaunchPush(const QVariantMap& launchOptions)
{
    const QVariant notification = launchOptions.value(kLaunchOptionsRemoteNotificationKey);
    const QVariantMap payload = notification.toMap();
    if (notification.typeId() == QMetaType::QVariantMap && payload.value(kApsKey).typeId() == QMetaType::QVariantMap) {
        const QVariantMap aps = apsOf(payload);
        pushStkCode = payloadText(aps, kCodeKey);
        pushStkViewType = payloadText(aps, kRedirectKey);
        const QString badge = payloadText(aps, kBadgeKey);
        pushBadge = badge.isNull() ? QStringLiteral("") : badge;
        bStartAppByPush = true;
        return;
    }
    pushStkCode = QString();
    pushStkViewType = QString();
    bStartAppByPush = false;
}

void Qnv_IphoneAppDelegate::didReceiveRemoteNotification(const QVariantMap& payload)
{
    const QVariantMap aps = apsOf(payload);
    pushStkCode = payloadText(aps, kCodeKey);
    pushStkViewType = payloadText(aps, kRedirectKey);
    pushMsg = payloadText(aps, kAlertKey);
    pushURL = payloadText(aps, kPushUrlKey);
    qCDebug(lcApp) << "push message, view type" << pushStkViewType;
    if (pushMsg.isEmpty())
        return;
    if (pushStkViewType == kTypeAlert) {
        RequestAlertListData(kListCurrentAlerts);
        if (!pushBadge.isNull())
            MarketScreens::setMsgAlertBtnNumber(pushBadge);
        if (floatWin)
            floatWin->showFloatAlertView(pushMsg, true);
        return;
    }
    // The user sees the address before "查看" can open it.
    QString message = pushMsg;
    const QUrl page = allowedPushURL();
    if (pushStkViewType == kTypeWebPage && pushStkCode.isEmpty() && page.isValid())
        message += QStringLiteral("\n") + page.toDisplayString();
    // The latest push replaces the alert of the one before; the old alert
    // leaves without telling anyone, so its buttons can act on nothing.
    if (AlertView* previous = m_pushAlert.data()) {
        previous->setDelegate(nullptr);
        if (previous->isAlertVisible())
            previous->dismissWithClickedButtonIndex(previous->cancelButtonIndex(), false);
    }
    m_pushAlert = new AlertView(QStringLiteral("推送通知"), message, this, QStringLiteral("关闭"),
                                {QStringLiteral("查看")});
    m_pushAlert->setTag(kTagPushMessage);
    m_pushAlert->show();
}

QUrl Qnv_IphoneAppDelegate::allowedPushURL() const
{
    if (pushURL.isEmpty())
        return QUrl();
    const QUrl url = UrlPolicy::webURLFromText(pushURL);
    if (!UrlPolicy::isAllowedWebURL(url)) {
        qCWarning(lcApp) << "push message address refused: not an allowed web address";
        return QUrl();
    }
    return url;
}

void Qnv_IphoneAppDelegate::switchViewByPush(const QString& code, const QString& viewType, const QString& pushUrl)
{
    if (viewType == kTypeAlert) {
        RequestAlertListData(kListCurrentAlerts);
        if (!pushBadge.isNull())
            MarketScreens::setMsgAlertBtnNumber(pushBadge);
        if (!pushMsg.isNull() && floatWin)
            floatWin->showFloatAlertView(pushMsg, true);
        return;
    }
    if (viewType == kTypePersonal) {
        RequestAlertListData(kListPersonal);
        return;
    }
    if (!code.isEmpty() && !viewType.isEmpty()) {
        if (viewType == kTypeMinute)
            openSecurityPage(code, 0);
        else if (viewType == kTypeKline)
            openSecurityPage(code, 1);
        else if (viewType == kTypeAttention)
            openAttention(code);
        else if (viewType == kTypeInfoMine) {
            RequestAlertListData(kListPersonal);
            openInfoPage(code);
        }
        // Any other type with a code: nothing.
        return;
    }
    if (code.isEmpty() && viewType == kTypeWebPage && !pushUrl.isEmpty()) {
        const QUrl url = UrlPolicy::webURLFromText(pushUrl);
        if (UrlPolicy::isAllowedWebURL(url)) {
            RequestAlertListData(kListPublic);
            openBrowser(url, QStringLiteral("信息浏览"), code);
            return;
        }
        qCWarning(lcApp) << "push message address refused: not an allowed web address";
    }
    jumpToMessageCenter();
    RequestAlertListData(kListPublic);
}

void Qnv_IphoneAppDelegate::openSecurityPage(const QString& code, int page)
{
    DataEngine* engine = DataEngine::Instance();
    engine->nMinViewPageNumber = page;
    engine->isGetTitleFromStaicData = true;
    NetDataComm::Instance()->clearRequestQueue(true);
    // The home screen opens the detail page on the static-data answer.
    QnvViewControllerMgr::Instance()->setAutoSwitchType(1);
    engine->requestSecuritySData(requestCode(code));
}

void Qnv_IphoneAppDelegate::openAttention(const QString& code)
{
    DataEngine* engine = DataEngine::Instance();
    const QString requested = requestCode(code);
    engine->isGetTitleFromStaicData = true;
    QnvViewControllerMgr::Instance()->setAutoSwitchType(0);
    QnvViewControllerMgr::Instance()->popToRootView(false);
    MarketScreens::pushAttentionScreen();
    NetDataComm::Instance()->clearRequestQueue(true);
    engine->beginGroupPack();
    engine->requestSecuritySData(requested);
    engine->requestAttentionTrendPlate(requested, kAttentionPoints, false);
    engine->requestAttentionTrendStock(requested, kAttentionPoints, false);
    engine->attachRequest();
    engine->endGroupPack();
}

void Qnv_IphoneAppDelegate::openInfoPage(const QString& code)
{
    DataEngine* engine = DataEngine::Instance();
    // The page is that of the security on screen, not of the message.
    const QString current = engine->stk_code;
    const QString market = current.left(2).toUpper();
    const QString number = current.mid(2).toUpper();
    const QUrl site = UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey);
    QUrl url;
    if (engine->nF10InfoIndex == 1) {
        url = UrlPolicy::appendPath(site, {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("stock"),
                                           market, number, QStringLiteral("index_gaoduan_qs.html")});
    } else {
        url = UrlPolicy::appendPath(site, {QStringLiteral("wap"), QStringLiteral("html"), QStringLiteral("1"),
                                           QStringLiteral("stock"), market, number, QStringLiteral("news"),
                                           QStringLiteral("tide.html")});
    }
    openBrowser(url, QStringLiteral("信息地雷"), code);
}

void Qnv_IphoneAppDelegate::RequestAlertListData(int kind)
{
    if (!MarketScreens::isAlertCenterOnStack())
        return;
    switch (kind) {
    case kListCurrentAlerts:
        sendPushRequest(kPushCurrentAlerts, std::nullopt);
        break;
    case kListPersonal:
        sendPushRequest(kPushAlertHistory, pageRequest());
        break;
    case kListPublic:
        sendPushRequest(kPushPublicMessages, pageRequest());
        break;
    default:
        break;
    }
}

void Qnv_IphoneAppDelegate::jumpToMessageCenter()
{
    if (MarketScreens::isAlertCenterOnStack()) {
        sendPushRequest(kPushPublicMessages, pageRequest());
        MarketScreens::popToAlertCenter(kPublicMessagesPage);
        return;
    }
    QnvViewControllerMgr::Instance()->popToRootView(false);
    MarketScreens::pushNewAlertCenter(kPublicMessagesPage);
}

void Qnv_IphoneAppDelegate::showFloatPushMsg()
{
    if (pushMsg.isNull() || !floatWin)
        return;
    floatWin->showFloatAlertView(pushMsg, floatWin->isShow());
}

// --- URL scheme ------------------------------------------------------------------

bool Qnv_IphoneAppDelegate::handleOpenURL(const QString& urlText)
{
    const QVariantList types = Bundle::mainBundle().infoValue(QStringLiteral("CFBundleURLTypes")).toList();
    const QVariantList schemes =
        types.isEmpty() ? QVariantList() : types.first().toMap().value(QStringLiteral("CFBundleURLSchemes")).toList();
    const QString scheme = schemes.isEmpty() ? QString() : schemes.first().toString();
    qCDebug(lcApp) << "strUrlScheme read:" << scheme;
    if (scheme.isEmpty())
        return false;
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0)
        return false;
    const QString host = rawHost(urlText);
    const QMap<QString, QString> query = parseQueryString(url.query(QUrl::FullyEncoded));
    // The address came from outside: what it carries for the user (a user
    // name, query values) stays out of the log.
    qCDebug(lcApp) << "url received:" << UrlPolicy::redactedForLog(urlText) << "query keys:" << query.keys();

    // The host, read as an integer the way the platform read number texts
    // (leading digits), must be the build's own broker code.
    qsizetype digits = 0;
    while (digits < host.size() && host[digits].isDigit() && host[digits].unicode() < 128)
        ++digits;
    bool ok = false;
    const int hostNumber = digits > 0 && digits <= 9 ? host.left(digits).toInt(&ok) : 0;
    const int brokerCode = DataEngine::Instance()->flag.toInt();
    return ok && brokerCode != 0 && hostNumber == brokerCode;
}

QMap<QString, QString> Qnv_IphoneAppDelegate::parseQueryString(const QString& query)
{
    QMap<QString, QString> dictionary;
    const QStringList pairs = query.split(u'&');
    for (const QString& pair : pairs) {
        if (pair.isEmpty())
            continue;
        // key=value; a part without "=" is a key with an empty value, and
        // pieces after a second "=" are not read.
        const QStringList pieces = pair.split(u'=');
        const QString value = pieces.size() > 1 ? pieces.at(1) : QString();
        dictionary.insert(QUrl::fromPercentEncoding(pieces.at(0).toUtf8()),
                          QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return dictionary;
}
