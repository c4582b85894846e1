#pragma once
// Which outside web addresses the application opens, and how it builds its
// own.
//
// An address that comes from outside (a push message's "URL", the server's
// upgrade download address) opens only when it is http or https, names a
// host and no user or password, and its host is on the build's allow-list:
// the Info.plist key kAllowedHostsKey, an array of host names; an entry
// starting with "." also allows the hosts below it (".example.com" allows
// "a.example.com", not "example.com"). Nothing else is downloaded or run.
//
// Addresses of the application's own pages are put together from
// percent-encoded components (QUrl), never by pasting texts.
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
// The configured site address of an Info.plist key (invalid when missing).
[[nodiscard]] QUrl configuredSite(const QString& key);

// An address handed over from outside as it may be logged: a user name and
// password become "***", and so does every query value (the keys stay).
// Works on the text, so that the rest reads as it was given.
[[nodiscard]] QString redactedForLog(const QString& urlText);

} // namespace UrlPolicy
