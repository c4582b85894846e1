#pragma once
// The address rules of the embedded browser, free of any view: the time key
// of the news pages, the signed user query of the community pages, the page
// usage codes, the markers and module tails of the in-page links, the text
// message links and the codes they carry.
//
// Every function works on the address as text, the way the pages write
// their links, and is thread-safe.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace BroPageUrls {

inline const QString kKeytimeMark = QStringLiteral("?keytime=");

// "?keytime=" followed by the key.
[[nodiscard]] QString keytimeSuffix(const QString& key);
// The address cut before its first "?keytime=" (the address itself when it
// has none).
[[nodiscard]] QString withoutKeytime(const QString& address);

// MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
[[nodiscard]] QString md5(const QString& text);
// The signed user query "?u=<user>&m=<mobile>&p=<digest>" for the date: an
// empty user gives "-1" for both, an empty mobile number "-1" for m; the
// digest covers user, salt, the date as yyyy-MM-dd and mobile.
[[nodiscard]] QString guessQuery(const QString& user, const QString& mobile, const QDate& date,
                                 const QString& salt);
// Whether the address's query already holds the three signed keys u, m, p.
[[nodiscard]] bool carriesSignedQuery(const QString& address);
// Whether the signed query may go to this address: its scheme and host (and
// port) are those of one of the sites, over https; plain http only when the
// site itself is a loopback address on http (the local test site).
[[nodiscard]] bool isSignableAddress(const QUrl& address, const QList<QUrl>& sites);

// A site address as the page rules compare it: without a final "/".
[[nodiscard]] QString siteText(const QUrl& site);
// The host name of a site with its port when it has one ("bbs.example",
// "127.0.0.1:8080").
[[nodiscard]] QString siteHost(const QUrl& site);
// The usage code of a counted page, -1 for any other address. infoSite is
// siteText() of the information site, communityHost siteHost() of the
// community site; empty ones match nothing.
[[nodiscard]] short pageUseCode(const QString& address, const QString& infoSite, const QString& communityHost);

// The markers of the in-page links, in the order they are tested.
enum class Marker { None, Gold, Theme, Minute, KLine, Attention, Store };
[[nodiscard]] Marker findMarker(const QString& address);
[[nodiscard]] QString markerText(Marker marker);
// The text after the marker to the end of the address.
[[nodiscard]] QString afterMarker(const QString& address, Marker marker);
// The module tail of an address: from the "/" among the last three
// characters of the part before the first "?" to its end ("/1", "/27");
// empty when those characters hold no "/".
[[nodiscard]] QString moduleTail(const QString& address);

// The page address behind a marker: a complete "http://" address after the
// marker, else the part before the marker, "/" and the rest without one
// leading ".".
[[nodiscard]] QString convertMarkURL(const QString& address, const QString& mark);
// The recipient and the text of a text-message link: [phone, content],
// percent escapes removed; both empty when the link has no "content=".
[[nodiscard]] QStringList getSMSInfo(const QString& address);

// The root address matched ignoring one final "/": what is left of the
// address after every occurrence of the root is removed has fewer than two
// characters.
[[nodiscard]] bool isBareRoot(const QString& address, const QString& root);

// The address after "/33?" of a "/33" link; empty unless "/33?" occurs
// exactly once.
[[nodiscard]] QString outsideAddress(const QString& address);

// Whether the address may leave the application: http or https with a host.
[[nodiscard]] bool isWebAddress(const QUrl& url);

} // namespace BroPageUrls
