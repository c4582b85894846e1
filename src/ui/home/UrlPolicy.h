#pragma once
// Which outside web addresses the application opens, and how it builds its
// own.
//
// An address that comes from outside (a push message's "URL", the server's
// upgrade download address) opens only when it is http or https, names a
// host and no user or password, and its host is on the build's allow-list:
// the Info.plist key kAllowedHostsKey, an array of host names; an entry
// starting with "." also allows the hosts below it (".example.com" allows
// "a.example.com", not "example.com"), and the hosts of the configured
// sites below. Nothing else is downloaded or run.
//
// Addresses of the application's own pages are put together from
// percent-encoded components (QUrl), never by pasting texts, on one of the
// configured sites: an Info.plist key, which an environment variable of the
// deployment overrides (the local run points them at the loopback web
// peer):
//   information (news) site  QNVInfoWebURL       QNV_NEWS_SITE
//   community site           QNVCommunityWebURL  QNV_COMMUNITY_SITE
//   payment site             QNVPaymentWebURL    QNV_PAYMENT_SITE
//   partner firms' site      QNVPartnerWebURL    QNV_PARTNER_SITE
//   "my information" site    QNVWDInfoWebURL     QNV_WDINFO_SITE
// The fixed pages of partner firms are named in the dictionary
// QNVPartnerPages: key -> {"site": "partner" or "news", "path", "title"}.
//
// Thread-safe (reads the bundle's information dictionary).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace UrlPolicy {

// Info.plist keys.
inline const QString kAllowedHostsKey = QStringLiteral("QNVAllowedURLHosts");
inline const QString kInfoWebURLKey = QStringLiteral("QNVInfoWebURL");            // information pages
inline const QString kCommunityWebURLKey = QStringLiteral("QNVCommunityWebURL");  // community pages
inline const QString kPaymentWebURLKey = QStringLiteral("QNVPaymentWebURL");      // payment pages
inline const QString kPartnerWebURLKey = QStringLiteral("QNVPartnerWebURL");      // partner firms' pages
inline const QString kWDInfoWebURLKey = QStringLiteral("QNVWDInfoWebURL");        // "my information"
inline const QString kPartnerPagesKey = QStringLiteral("QNVPartnerPages");

// The allow-list of the build (lower-case, empty entries dropped).
[[nodiscard]] QStringList allowedHosts();
// The rule above against the given list.
[[nodiscard]] bool isAllowedWebURL(const QUrl& url, const QStringList& hosts);
// The rule above against the build's list.
[[nodiscard]] bool isAllowedWebURL(const QUrl& url);
// A text from outside as a web address: a valid http(s) URL or an invalid
// QUrl (never a relative or schemeless guess).
[[nodiscard]] QUrl webURLFromText(const QString& text);

// base (a configured site address) with the path segments appended, each
// percent-encoded, and the query. An invalid base gives an invalid URL.
[[nodiscard]] QUrl appendPath(const QUrl& base, const QStringList& segments,
                              const QUrlQuery& query = QUrlQuery());
// The configured site address of an Info.plist key, or of the environment
// variable that overrides it (invalid when neither is a web address).
[[nodiscard]] QUrl configuredSite(const QString& key);

// An address handed over from outside as it may be logged: a user name and
// password become "***", and so does every query value (the keys stay).
// Works on the text, so that the rest reads as it was given.
[[nodiscard]] QString redactedForLog(const QString& urlText);

// A fixed page of QNVPartnerPages: its address on its site and its title
// (both empty when the build has none).
struct FixedPage {
    QUrl url;
    QString title;
};
[[nodiscard]] FixedPage partnerPage(const QString& key);

} // namespace UrlPolicy
