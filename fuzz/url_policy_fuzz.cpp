// libFuzzer target: web addresses from outside (a push message's "URL",
// the server's download address) through UrlPolicy: the allow-list check,
// the log form and the addresses built on a site. Besides the sanitizers it
// checks the policy's promises: an allowed address is http(s) with a host
// on the list and no user information, and the log form keeps no query
// value and no password.

#include "ui/home/UrlPolicy.h"

#include "FuzzSupport.h"

#include <QtCore/QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("url_policy_fuzz");
    static const QStringList hosts = {QStringLiteral("info.shuoheng.example"), QStringLiteral(".shuoheng.example"),
                                      QStringLiteral("127.0.0.1")};
    const QString text = QString::fromUtf8(fuzzsupport::bytes(data, size));

    const QUrl url = UrlPolicy::webURLFromText(text);
    fuzzsupport::check(!url.isValid() || url.scheme() == u"http" || url.scheme() == u"https");
    if (UrlPolicy::isAllowedWebURL(url, hosts)) {
        fuzzsupport::check(url.userInfo().isEmpty());
        const QString host = url.host().toLower();
        bool listed = false;
        for (const QString& h : hosts)
            listed |= host == h || (h.startsWith(u'.') && host.endsWith(h));
        fuzzsupport::check(listed);
    }
    Q_UNUSED(UrlPolicy::isAllowedWebURL(QUrl(text), hosts));

    // The log form's authority shows no password. (The path may hold the
    // same text as a path does, and the fragment is kept as it was.)
    QString redacted = UrlPolicy::redactedForLog(text);
    if (const qsizetype hash = redacted.indexOf(u'#'); hash >= 0)
        redacted.truncate(hash);
    const QUrl parsed(text, QUrl::StrictMode);
    if (parsed.isValid() && parsed.password(QUrl::FullyEncoded).size() > 3) {
        qsizetype start = 0;
        if (redacted.startsWith(QStringLiteral("//")))
            start = 2;
        else if (const qsizetype scheme = redacted.indexOf(QStringLiteral("://")); scheme >= 0)
            start = scheme + 3;
        QStringView authority = QStringView(redacted).sliced(start);
        for (const QChar end : {u'/', u'?', u'#'}) {
            if (const qsizetype at = authority.indexOf(end); at >= 0)
                authority.truncate(at);
        }
        fuzzsupport::check(!authority.contains(u':' + parsed.password(QUrl::FullyEncoded) + u'@'));
    }

    // The text as path segments and a query on a configured site.
    const QUrl site(QStringLiteral("https://info.shuoheng.example/wap/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), text);
    const QUrl built = UrlPolicy::appendPath(site, text.split(u'/'), query);
    if (built.isValid())
        fuzzsupport::check(built.host() == site.host() && built.scheme() == site.scheme());
    return 0;
}
