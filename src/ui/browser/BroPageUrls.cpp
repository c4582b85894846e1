/*
 * Interprets page addresses for the embedded browser and takes out the parts it acts on. A link is
 * tested with findMarker first; its marker then feeds markerText, afterMarker and convertMarkURL,
 * while an unmarked link is judged by its moduleTail. siteText and siteHost turn configured sites
 * into the forms that pageUseCode searches for. For the signed user query, guessQuery builds it,
 * isSignableAddress limits where it may go, and carriesSignedQuery recognises one already present.
 * No function keeps changing state between calls; the static tables and the expression are
 * constant.
 */
#include "ui/browser/BroPageUrls.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

namespace BroPageUrls {

QString keytimeSuffix(const QString& key)
{
    return kKeytimeMark + key;
}

QString withoutKeytime(const QString& address)
{
    const qsizetype at = address.indexOf(kKeytimeMark);
    // Cutting here also drops whatever follows the key.
    return at < 0 ? address : address.left(at);
}

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString guessQuery(const QString& user, const QString& mobile, const QDate& date, const QString& salt)
{
    // Month and day are padded to two digits, so month 3 enters the digest as "03"; without the
    // padding the digest would differ.
    const QString day = QStringLiteral("%1-%2-%3")
                            .arg(date.year())
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString u = user.isEmpty() ? QStringLiteral("-1") : user;
    // A mobile number counts only together with a user: with an empty user, m is "-1" even if a
    // number was given.
    const QString m = !user.isEmpty() && !mobile.isEmpty() ? mobile : QStringLiteral("-1");
    // The digest covers the substituted values, so a "-1" goes into it just as it appears in the
    // query.
    const QString p = md5(u + salt + day + m);
    return QStringLiteral("?u=") + u + QStringLiteral("&m=") + m + QStringLiteral("&p=") + p;
}

bool carriesSignedQuery(const QString& address)
{
    // Expects u, m and p directly after one another in this order, with p in the lower-case
    // hexadecimal form md5() produces. Empty u and m still match.
    static const QRegularExpression signedQuery(QStringLiteral("\\?u=[^&?]*&m=[^&?]*&p=[0-9a-f]{32}"));
    return signedQuery.match(address).hasMatch();
}

namespace {

bool isLoopbackHost(const QString& host)
{
    return host == u"127.0.0.1" || host == u"localhost" || host == u"::1";
}

} // namespace

bool isSignableAddress(const QUrl& address, const QList<QUrl>& sites)
{
    const QString scheme = address.scheme().toLower();
    const QString host = address.host(QUrl::FullyDecoded).toLower();
    // An address with a user name or password before its host is refused, even if the host itself
    // matches a site.
    if (host.isEmpty() || !address.userInfo().isEmpty())
        return false;
    for (const QUrl& site : sites) {
        if (!site.isValid() || site.scheme().toLower() != scheme)
            continue;
        // port() is -1 when the address names none, so an explicit ":443" does not match a site
        // written without a port.
        if (site.host(QUrl::FullyDecoded).toLower() != host || site.port() != address.port())
            continue;
        if (scheme == u"https")
            return true;
        // Plain http passes for a loopback host alone, and the scheme test above has already
        // required the site to be http too.
        if (scheme == u"http" && isLoopbackHost(host))
            return true;
    }
    return false;
}

QString siteText(const QUrl& site)
{
    if (!site.isValid())
        return QString();
    QString text = site.toString(QUrl::FullyEncoded);
    // Removes every final slash, so that page paths beginning with "/" can be appended directly.
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString siteHost(const QUrl& site)
{
    if (!site.isValid() || site.host().isEmpty())
        return QString();
    const QString host = site.host(QUrl::FullyEncoded);
    // The port appears only if the site's URL states it; a default port is not filled in.
    return site.port() >= 0 ? host + u':' + QString::number(site.port()) : host;
}

// The first match wins. The pages in the first table count on whatever site they appear, the
// community rows need their host in front, and 1070 needs both an information site section and one
// of two file names.
short pageUseCode(const QString& s, const QString& infoSite, const QString& communityHost)
{
    struct Row {
        const char* path;
        short code;
    };
    static const Row pages[] = {
        {"/wap/ui/ydui/index.html", 1011},
        {"/wap/ui/ydui/jcsj.html", 1012},
        {"/wap/ui/ydui/ssgs.html", 1013},
        {"/wap/ui/ydui/hgsj.html", 1014},
        {"/wap/news/news/gaoduan/zxzx.html", 1016},
        {"/wap/news/news/gaoduan/rmxw.html", 1017},
        {"/wap/news/news/gaoduan/jrgg/1.html", 1018},
        {"/wap/news/news/gaoduan/gsxw/1.html", 1019},
        {"/wap/news/news/gaoduan/jryw/1.html", 1020},
        {"/wap/news/news/gaoduan/chjy/1.html", 1021},
        {"/wap/news/news/gaoduan/yjbg/1.html", 1022},
        {"/wap/news/news/gaoduan/yzbw/1.html", 1023},
        {"/wap/news/news/gaoduan/zhyj/1.html", 1024},
        {"/wap/news/news/gaoduan/bgtd/1.html", 1025},
        {"/wap/news/news/gaoduan/qqsc/1.html", 1026},
    };
    for (const Row& row : pages) {
        if (s.contains(QLatin1String(row.path)))
            return row.code;
    }
    if (!communityHost.isEmpty()) {
        // "/roadshow/optionmine" must stand before "/roadshow", which it contains; the other way
        // round it would be counted as 1031.
        static const Row community[] = {
            {"/market/index/", 1029},
            {"/guess/index/id/1/", 1030},
            {"/roadshow/optionmine", 1032},
            {"/roadshow", 1031},
        };
        for (const Row& row : community) {
            if (s.contains(communityHost + QLatin1String(row.path)))
                return row.code;
        }
    }
    if (!infoSite.isEmpty()
        && (s.contains(infoSite + QStringLiteral("/wap/news/stock/"))
            || s.contains(infoSite + QStringLiteral("/wap/html/1/stock/")))
        && (s.contains(QStringLiteral("/index_gaoduan_qs.html")) || s.contains(QStringLiteral("/tide.html"))))
        return 1070;
    return -1;
}

Marker findMarker(const QString& address)
{
    // With several markers in one address the earliest in this list wins, wherever they stand in
    // the text.
    for (Marker marker : {Marker::Gold, Marker::Theme, Marker::Minute, Marker::KLine, Marker::Attention,
                          Marker::Store}) {
        if (address.contains(markerText(marker)))
            return marker;
    }
    return Marker::None;
}

QString markerText(Marker marker)
{
    switch (marker) {
    case Marker::Gold:
        return QStringLiteral("/l=1024&");
    case Marker::Theme:
        return QStringLiteral("/l=8192&");
    case Marker::Minute:
        return QStringLiteral("@min=");
    case Marker::KLine:
        return QStringLiteral("@kline=");
    case Marker::Attention:
        return QStringLiteral("@view=");
    case Marker::Store:
        return QStringLiteral("itunes");
    case Marker::None:
        break;
    }
    return QString();
}

QString afterMarker(const QString& address, Marker marker)
{
    const QString text = markerText(marker);
    // None has an empty text, which indexOf would find at position 0; the test makes the result
    // empty instead of the whole address.
    const qsizetype at = text.isEmpty() ? -1 : address.indexOf(text);
    return at < 0 ? QString() : address.mid(at + text.size());
}

QString moduleTail(const QString& address)
{
    const qsizetype question = address.indexOf(u'?');
    const QString path = question < 0 ? address : address.left(question);
    // Three characters hold a slash and up to two digits: "/news/5" leaves "s/5" and gives "/5",
    // while "/100" leaves "100" and gives nothing.
    const QString last = path.right(3);
    const qsizetype slash = last.indexOf(u'/');
    return slash < 0 ? QString() : last.mid(slash);
}

QString convertMarkURL(const QString& address, const QString& mark)
{
    const qsizetype at = address.indexOf(mark);
    if (at < 0 || mark.isEmpty())
        return address;
    QString rest = address.mid(at + mark.size());
    const qsizetype complete = rest.indexOf(QStringLiteral("http://"));
    if (complete >= 0)
        return rest.mid(complete);
    if (rest.startsWith(u'.'))
        rest.remove(0, 1);
    // The gold and theme markers start with "/", which the cut removes, so it is put back:
    // "a/l=1024&.b" becomes "a/b".
    return address.left(at) + u'/' + rest;
}

QStringList getSMSInfo(const QString& address)
{
    // Escapes are removed before the search, so the two keys are found even when written with
    // them.
    const QString text = QUrl::fromPercentEncoding(address.toUtf8());
    const qsizetype content = text.indexOf(QStringLiteral("content="));
    if (content < 0)
        return {QString(), QString()};
    // The text runs to the end of the link, so a "phone=" placed after "content=" stays in it and
    // the recipient remains empty.
    const QString body = text.mid(content + 8);
    const qsizetype phone = text.indexOf(QStringLiteral("phone="));
    QString recipient;
    // The recipient ends one character before "content=" (the "&" between them).
    if (phone >= 0 && phone + 6 <= content - 1)
        recipient = text.mid(phone + 6, content - 1 - (phone + 6));
    return {recipient, body};
}

bool isBareRoot(const QString& address, const QString& root)
{
    if (root.isEmpty() || !address.contains(root))
        return false;
    QString left = address;
    left.remove(root);
    // With the root removed, "root/" leaves one character and matches, while "root/a" leaves two
    // and does not.
    return left.size() < 2;
}

QString outsideAddress(const QString& address)
{
    const QStringList parts = address.split(QStringLiteral("/33?"));
    return parts.size() == 2 ? parts.at(1) : QString();
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace BroPageUrls
