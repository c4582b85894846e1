/*
 * Decides which web addresses may be opened, builds addresses on the configured sites and masks
 * addresses for the log. A site key goes to its environment override first and to the bundle
 * second; both texts pass webURLFromText, so a configured site is either an http(s) URL with a
 * host or an invalid QUrl. allowedHosts gathers the hosts of those sites and the bundle's own
 * array, and isAllowedWebURL compares against that list. partnerPage joins configuredSite and
 * appendPath. No result is kept between calls: the one-argument check builds the host list anew
 * each time.
 */
#include "ui/home/UrlPolicy.h"

#include "platform/Bundle.h"

namespace UrlPolicy {

namespace {

// The environment variable that overrides a site key.
QByteArray overrideOf(const QString& key)
{
    if (key == kInfoWebURLKey)
        return QByteArrayLiteral("QNV_NEWS_SITE");
    if (key == kCommunityWebURLKey)
        return QByteArrayLiteral("QNV_COMMUNITY_SITE");
    if (key == kPaymentWebURLKey)
        return QByteArrayLiteral("QNV_PAYMENT_SITE");
    if (key == kPartnerWebURLKey)
        return QByteArrayLiteral("QNV_PARTNER_SITE");
    if (key == kWDInfoWebURLKey)
        return QByteArrayLiteral("QNV_WDINFO_SITE");
    // An empty name tells configuredSite that the key has no override, so it reads the bundle
    // alone.
    return QByteArray();
}

} // namespace

QStringList allowedHosts()
{
    QStringList hosts;
    for (const QString& key : {kInfoWebURLKey, kCommunityWebURLKey, kPaymentWebURLKey, kPartnerWebURLKey,
                               kWDInfoWebURLKey}) {
        // A site that is not configured is an invalid QUrl with an empty host and adds nothing.
        // The host is decoded and lower-cased exactly as in isAllowedWebURL; the two must stay
        // alike or equal hosts would no longer match.
        const QString host = configuredSite(key).host(QUrl::FullyDecoded).toLower();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    // An invalid QVariant converts to an empty list, which leaves just the hosts of the sites.
    const QVariant value = Bundle::mainBundle().infoValue(kAllowedHostsKey);
    for (const QVariant& entry : value.toList()) {
        const QString host = entry.toString().trimmed().toLower();
        if (!host.isEmpty())
            hosts.append(host);
    }
    return hosts;
}

bool isAllowedWebURL(const QUrl& url, const QStringList& hosts)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    if (!url.userInfo().isEmpty())
        return false;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return false;
    for (const QString& entry : hosts) {
        if (entry.startsWith(u'.')) {
            // The leading dot in the entry keeps "badexample.com" from matching ".example.com",
            // and the size test asks for at least one character before that dot.
            if (host.size() > entry.size() && host.endsWith(entry))
                return true;
        } else if (host == entry) {
            return true;
        }
    }
    return false;
}

bool isAllowedWebURL(const QUrl& url)
{
    return isAllowedWebURL(url, allowedHosts());
}

QUrl webURLFromText(const QString& text)
{
    // Strict mode makes a malformed text invalid instead of letting QUrl repair it. Surrounding
    // spaces are trimmed first, because they would count as such errors.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return QUrl();
    return url;
}

QUrl appendPath(const QUrl& base, const QStringList& segments, const QUrlQuery& query)
{
    if (!base.isValid() || base.isRelative())
        return QUrl();
    QUrl url = base;
    QString path = url.path(QUrl::FullyEncoded);
    // A base path "/app" and a base path "/app/" both continue as "/app/", so the segments go
    // below the last folder instead of being glued to its name.
    if (!path.endsWith(u'/'))
        path += u'/';
    QStringList encoded;
    encoded.reserve(segments.size());
    // A slash inside a segment is encoded too: {"a/b", "c d"} becomes "a%2Fb/c%20d", still two
    // segments.
    for (const QString& segment : segments)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    path += encoded.join(u'/');
    // The path is already percent-encoded. setPath's default decoded mode would encode each "%"
    // again, turning "%20" into "%2520".
    url.setPath(path, QUrl::TolerantMode);
    // With an empty query the base keeps the query it came with.
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QUrl configuredSite(const QString& key)
{
    const QByteArray variable = overrideOf(key);
    if (!variable.isEmpty()) {
        const QString fromEnv = qEnvironmentVariable(variable.constData());
        // A non-empty override is final: if it is not a web address the result is invalid, and the
        // bundle is not asked.
        if (!fromEnv.isEmpty())
            return webURLFromText(fromEnv);
    }
    return webURLFromText(Bundle::mainBundle().infoString(key));
}

QString redactedForLog(const QString& urlText)
{
    const QString masked = QStringLiteral("***");
    QString text = urlText;
    // The fragment stays as it is; the query ends where it begins.
    const qsizetype hash = text.indexOf(u'#');
    const QString fragment = hash >= 0 ? text.mid(hash) : QString();
    if (hash >= 0)
        text.truncate(hash);
    const qsizetype question = text.indexOf(u'?');
    QString query = question >= 0 ? text.mid(question + 1) : QString();
    if (question >= 0)
        text.truncate(question);

    // The authority follows "scheme://", or "//" at the start of an address
    // that takes its scheme from the page.
    qsizetype start = -1;
    if (text.startsWith(QStringLiteral("//")))
        start = 2;
    else if (const qsizetype scheme = text.indexOf(QStringLiteral("://")); scheme >= 0)
        start = scheme + 3;
    if (start >= 0) {
        qsizetype end = text.indexOf(u'/', start);
        if (end < 0)
            end = text.size();
        // The last "@" of the authority counts, so a password that itself contains "@" is masked
        // whole. An "@" found before start lies outside the authority and is ignored by the next
        // test.
        const qsizetype at = text.lastIndexOf(u'@', end - 1);
        if (at >= start)
            text.replace(start, at - start, masked);
    }
    if (question >= 0) {
        QStringList pairs = query.split(u'&');
        for (QString& pair : pairs) {
            const qsizetype equals = pair.indexOf(u'=');
            if (equals >= 0)
                pair = pair.left(equals + 1) + masked;
        }
        text += u'?' + pairs.join(u'&');
    }
    return text + fragment;
}

FixedPage partnerPage(const QString& key)
{
    const QVariantMap page =
        Bundle::mainBundle().infoValue(kPartnerPagesKey).toMap().value(key).toMap();
    const QString path = page.value(QStringLiteral("path")).toString();
    if (path.isEmpty())
        return {};
    // A missing "site", or one other than "news", selects the partner site.
    const bool onNews = page.value(QStringLiteral("site")).toString() == u"news";
    const QUrl site = configuredSite(onNews ? kInfoWebURLKey : kPartnerWebURLKey);
    QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    // The split drops the final slash; an empty last segment brings it back when joined: "a/b/"
    // gives "a", "b", "" and again "a/b/".
    if (path.endsWith(u'/'))
        segments.append(QString());
    return {appendPath(site, segments), page.value(QStringLiteral("title")).toString()};
}

} // namespace UrlPolicy
