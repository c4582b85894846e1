// The browser's address rules: the signed user query, the time key, the
// counted pages, markers, module tails and text-message links.

#include "market/engine/DataEngine.h"
#include "platform/Clock.h"
#include "ui/browser/BroPageController.h"
#include "ui/browser/BroPageUrls.h"

#include "../../platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace BroPageUrls;

// The peer test signs with the same literal, and the digests written out in full here depend on
// it, so a new value has to be changed in all of them together.
const QString kSalt = QStringLiteral("8765qwmzt&*!11");

// The digest input is user, salt, date and mobile joined without separators, and a missing value
// enters it as the text -1, just as it appears in the query. For user zhang without a mobile, the
// input therefore starts with zhang and ends with 2014-03-05-1.
TEST(BroPageUrlsTest, SignedQueryDigestsUserSaltDateAndMobile)
{
    // Month and day are both below 10, so the expected digests hold only if each is padded to two
    // digits, as in 2014-03-05.
    const QDate day(2014, 3, 5);
    struct Case {
        QString user, mobile, expected;
    };
    const QList<Case> cases = {
        {{}, {}, QStringLiteral("?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b")},
        // A mobile number without a user name gives -1 for both.
        {{}, QStringLiteral("13800000000"), QStringLiteral("?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b")},
        {QStringLiteral("zhang"), {},
         QStringLiteral("?u=zhang&m=-1&p=") + md5(QStringLiteral("zhang8765qwmzt&*!112014-03-05-1"))},
        {QStringLiteral("zhang"), QStringLiteral("13800000000"),
         QStringLiteral("?u=zhang&m=13800000000&p=")
             + md5(QStringLiteral("zhang8765qwmzt&*!112014-03-0513800000000"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessQuery(c.user, c.mobile, day, kSalt), c.expected) << qPrintable(c.user + c.mobile);
    // Month and day from 10 on are written as they are.
    EXPECT_EQ(guessQuery({}, {}, QDate(2014, 12, 25), kSalt),
              QStringLiteral("?u=-1&m=-1&p=") + md5(QStringLiteral("-18765qwmzt&*!112014-12-25-1")));
    // The expectations above that are built with md5 would agree with any consistent digest
    // function. This fixed value for empty input, like the literal digests in the first two cases,
    // ties md5 to the real algorithm.
    EXPECT_EQ(md5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(BroPageUrlsTest, SignedQueryGoesOnlyToTheConfiguredSitesOverHttps)
{
    // The entries differ in form on purpose of coverage: with and without a closing slash, and one
    // with an explicit port. A match has to compare scheme, host and port, not the text of the
    // address.
    const QList<QUrl> sites = {QUrl(QStringLiteral("https://info.example/")), QUrl(QStringLiteral("https://bbs.example")),
                               QUrl(QStringLiteral("http://127.0.0.1:8123/"))};
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("https://bbs.example/guess/27"), true},
        {QStringLiteral("https://INFO.example/a/27"), true},
        {QStringLiteral("http://bbs.example/guess/27"), false},            // plain http
        {QStringLiteral("https://bbs.example.evil.net/27"), false},        // another host
        {QStringLiteral("https://evil.net/bbs.example/27"), false},
        {QStringLiteral("https://user@bbs.example/27"), false},
        {QStringLiteral("https://bbs.example:8443/27"), false},            // another port
        {QStringLiteral("http://127.0.0.1:8123/links/m/27"), true},        // the loopback site by configuration
        {QStringLiteral("http://127.0.0.1:9999/links/m/27"), false},
        {QStringLiteral("ftp://bbs.example/27"), false},
    };
    for (const auto& [address, signable] : cases)
        EXPECT_EQ(isSignableAddress(QUrl(address), sites), signable) << qPrintable(address);
    // http to a site that is not loopback stays unsigned even when configured so.
    EXPECT_FALSE(isSignableAddress(QUrl(QStringLiteral("http://bbs.example/27")),
                                   {QUrl(QStringLiteral("http://bbs.example/"))}));

    // The check works on the address text. In the second address the signed part follows an
    // earlier query, so it starts at a second question mark, and reading only the first parameter
    // after the first one would miss it.
    EXPECT_TRUE(carriesSignedQuery(QStringLiteral("https://bbs.example/27/?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b")));
    EXPECT_TRUE(carriesSignedQuery(QStringLiteral("https://bbs.example/27?a=1/?u=z&m=-1&p=5564f060db49fe1396c3fda2a093db9b")));
    EXPECT_FALSE(carriesSignedQuery(QStringLiteral("https://bbs.example/27?u=1&m=2")));
}

// The query is cut off before the slash is looked for, so a slash inside it does not count. Of
// what remains only the last three characters matter: "/12" fits, while "/127" needs four and
// gives an empty tail.
TEST(BroPageUrlsTest, ModuleTailIsTheSlashAmongTheLastThreeCharactersBeforeTheQuery)
{
    // The signed form of module 27 ends in a slash before its query, so its tail is "/" and no
    // longer "/27". That keeps a page already signed from being taken for the module link again.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("http://h/a/1"), QStringLiteral("/1")},
        {QStringLiteral("http://h/a/12"), QStringLiteral("/12")},
        {QStringLiteral("http://h/a/12?x=/1"), QStringLiteral("/12")},
        {QStringLiteral("http://h/a/33?https://o/p"), QStringLiteral("/33")},
        {QStringLiteral("http://h/a/127"), QString()},
        {QStringLiteral("http://h/a/index.html"), QString()},
        {QStringLiteral("http://h/a/27/?u=-1&m=-1&p=x"), QStringLiteral("/")},
        {QStringLiteral("tel:95555"), QString()},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto& [address, tail] : cases)
        EXPECT_EQ(moduleTail(address), tail) << qPrintable(address);
}

TEST(BroPageUrlsTest, MarkersAreFoundInOrderAndCarryTheirAddressOrCode)
{
    // This address holds two markers, l=1024& and @min=, and the first in the search order
    // decides, not the last in the text. The l=8192& address below wins over its @view= in the
    // same way.
    EXPECT_EQ(findMarker(QStringLiteral("http://h/a/l=1024&x.html@min=SH600000")), Marker::Gold);
    EXPECT_EQ(findMarker(QStringLiteral("http://h/go@kline=SZ000001")), Marker::KLine);
    EXPECT_EQ(findMarker(QStringLiteral("http://h/l=8192&@view=SH1")), Marker::Theme);
    EXPECT_EQ(findMarker(QStringLiteral("https://itunes.example/app")), Marker::Store);
    EXPECT_EQ(findMarker(QStringLiteral("http://h/a/12")), Marker::None);
    EXPECT_EQ(afterMarker(QStringLiteral("http://h/go@min=SH600000"), Marker::Minute), QStringLiteral("SH600000"));

    // Three outcomes: the mark is taken out, a dot directly behind it goes too, and a complete
    // address after "go=" replaces everything before it.
    const QList<QPair<QString, QString>> marks = {
        {QStringLiteral("http://h/a/l=1024&b.html"), QStringLiteral("http://h/a/b.html")},
        {QStringLiteral("http://h/a/l=1024&.b.html"), QStringLiteral("http://h/a/b.html")},
        {QStringLiteral("http://h/a/l=1024&go=http://x/y.html"), QStringLiteral("http://x/y.html")},
    };
    // The mark is passed with its leading slash, yet the result keeps one slash between the
    // directory and the page name.
    for (const auto& [address, page] : marks)
        EXPECT_EQ(convertMarkURL(address, QStringLiteral("/l=1024&")), page) << qPrintable(address);
}

TEST(BroPageUrlsTest, TextMessageLinksGiveRecipientAndText)
{
    // The result has two entries, recipient first and text second. The text is percent-decoded as
    // UTF-8, so six escaped bytes become two characters.
    EXPECT_EQ(getSMSInfo(QStringLiteral("http://h/29?phone=13800000000&content=%E4%BD%A0%E5%A5%BD")),
              QStringList({QStringLiteral("13800000000"), QStringLiteral("你好")}));
    EXPECT_EQ(getSMSInfo(QStringLiteral("http://h/29?content=hi")), QStringList({QString(), QStringLiteral("hi")}));
    // Without "content=" nothing is to be sent.
    EXPECT_EQ(getSMSInfo(QStringLiteral("http://h/29?phone=138")), QStringList({QString(), QString()}));
    // The text runs to the end of the address, so a phone parameter placed after it becomes part
    // of the message and the recipient stays empty.
    EXPECT_EQ(getSMSInfo(QStringLiteral("http://h/29?content=a&phone=1")), QStringList({QString(), QStringLiteral("a&phone=1")}));
}

TEST(BroPageUrlsTest, CountedPagesAndTheirUsageCodes)
{
    // The two sites are passed in different forms: the news site with its scheme, the community
    // site as a bare host.
    const QString info = QStringLiteral("https://info.example");
    const QString bbs = QStringLiteral("bbs.example");
    // An optionmine address also lies under /roadshow/, so the narrower rule must win: 1032, not
    // 1031. The roadshow codes require the community host, while the first three rows match by
    // path on an unrelated host. A page that is not counted gives -1.
    const QList<QPair<QString, short>> cases = {
        {QStringLiteral("https://x/wap/ui/ydui/index.html"), 1011},
        {QStringLiteral("https://x/wap/ui/ydui/hgsj.html"), 1014},
        {QStringLiteral("https://x/wap/news/news/gaoduan/qqsc/1.html"), 1026},
        {QStringLiteral("https://bbs.example/market/index/t/1/"), 1029},
        {QStringLiteral("https://bbs.example/guess/index/id/1/"), 1030},
        {QStringLiteral("https://bbs.example/roadshow/optionmine/3"), 1032},
        {QStringLiteral("https://bbs.example/roadshow/list"), 1031},
        {QStringLiteral("https://other.example/roadshow/list"), -1},
        {QStringLiteral("https://info.example/wap/news/stock/SH/600000/index_gaoduan_qs.html"), 1070},
        {QStringLiteral("https://info.example/wap/html/1/stock/SZ/000001/news/tide.html"), 1070},
        {QStringLiteral("https://info.example/wap/news/stock/SH/600000/f10.html"), -1},
        {QStringLiteral("https://info.example/wap/news/news/gaoduan/index.html"), -1},
    };
    for (const auto& [address, code] : cases)
        EXPECT_EQ(pageUseCode(address, info, bbs), code) << qPrintable(address);
    // siteHost keeps an explicit port, and siteText drops the closing slash, which gives the form
    // that pageUseCode receives above.
    EXPECT_EQ(siteHost(QUrl(QStringLiteral("http://127.0.0.1:8123/"))), QStringLiteral("127.0.0.1:8123"));
    EXPECT_EQ(siteText(QUrl(QStringLiteral("https://info.example/"))), info);
}

TEST(BroPageUrlsTest, BareRootsAndOutsideAddresses)
{
    const QString root = QStringLiteral("https://www.example");
    EXPECT_TRUE(isBareRoot(QStringLiteral("https://www.example"), root));
    EXPECT_TRUE(isBareRoot(QStringLiteral("https://www.example/"), root));
    EXPECT_FALSE(isBareRoot(QStringLiteral("https://www.example/a"), root));
    EXPECT_FALSE(isBareRoot(QStringLiteral("https://other.example/"), root));

    EXPECT_EQ(outsideAddress(QStringLiteral("http://h/33?https://o/p")), QStringLiteral("https://o/p"));
    EXPECT_EQ(outsideAddress(QStringLiteral("http://h/33")), QString());
    // With "/33?" in the address twice, the result is empty, as it is when nothing follows the
    // module number.
    EXPECT_EQ(outsideAddress(QStringLiteral("http://h/33?a/33?b")), QString());
    EXPECT_TRUE(isWebAddress(QUrl(QStringLiteral("https://o/p"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(isWebAddress(QUrl(QStringLiteral("itms-apps://itunes.example/x"))));
}

// Fixes the time, the engine's date and the news site, so that the time key and the signed query
// come out as constants. TearDown undoes the steps in reverse order.
class BroPageKeytimeTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2014, 3, 5), QTime(9, 7, 30)));
        DataEngine* engine = DataEngine::Instance();
        // The engine gets the same day as the fake clock, so the expected values hold whichever of
        // the two supplies the date.
        engine->nYear = 2014;
        engine->nMonth = 3;
        engine->nDay = 5;
        // Set before the test constructs its controller, and removed in TearDown because the
        // environment is shared by the whole test process.
        qputenv("QNV_NEWS_SITE", "https://info.example");
    }
    void TearDown() override
    {
        qunsetenv("QNV_NEWS_SITE");
        clock.reset();
        DataEngine::resetInstance();
        ScreenTest::TearDown();
    }
    std::unique_ptr<FakeClock> clock;
};

TEST_F(BroPageKeytimeTest, TimeKeyedPagesGetTheCurrentKeyAndOthersLoseIt)
{
    BroPageController browser;
    const QString keyed = QStringLiteral("https://info.example/wap/news/news/gaoduan/syxw/xwtt.html");
    const QString plain = QStringLiteral("https://info.example/wap/news/other.html");
    // The key is year, month, day, hour and the minute rounded down to a multiple of five, without
    // padding: 9:07 on 5 March 2014 gives 2014, 3, 5, 9, 5.
    EXPECT_EQ(browser.addNewsSuffix(keyed), keyed + QStringLiteral("?keytime=20143595"));
    // An old key is replaced, not followed by a second one.
    EXPECT_EQ(browser.addNewsSuffix(keyed + QStringLiteral("?keytime=20143590")),
              keyed + QStringLiteral("?keytime=20143595"));
    EXPECT_EQ(browser.addNewsSuffix(plain + QStringLiteral("?keytime=20143590")), plain);
    EXPECT_EQ(browser.addNewsSuffix(plain), plain);

    // The key stays until the application becomes active again or the
    // engine's fifth-minute timer ticks.
    clock->advance(5 * 60);
    // The clock now stands at 9:12:30, which would round to minute 10, but the key still ends in
    // 5.
    EXPECT_EQ(browser.addNewsSuffix(keyed), keyed + QStringLiteral("?keytime=20143595"));
    browser.didBecomeActive();
    EXPECT_EQ(browser.addNewsSuffix(keyed), keyed + QStringLiteral("?keytime=201435910"));

    // No user is signed in here, so this has to equal the first case of the signed query test,
    // which uses the same day.
    EXPECT_EQ(browser.convertGuessURL(), QStringLiteral("?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b"));
}

} // namespace
