// The forecast list paging through the information web peer's pages over
// real HTTP, as its screen drives it: each pull asks the delegate for the
// page the last page named, and addresses off the information site are
// never fetched.

#include "market/net/NetDataComm.h"
#include "peers/PeerProcess.h"
#include "ui/features/ExpectedListView.h"

#include "FeaturesTestSupport.h"
#include "TestSupport.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

using namespace featurestest;

// The list screen's part: fetches the pages the list asks for and hands
// each answer back.
class ForecastPager : public QObject, public DataEngineOberverInterface, public ExpectedListOperation {
public:
    explicit ForecastPager(ExpectedListView* list)
        : m_list(list)
    {
        DataEngine::Instance()->observer->attachObserver(this);
        list->setDelegate(this);
    }
    ~ForecastPager() override { DataEngine::Instance()->observer->deatchObserver(this); }

    void fetch(const QUrl& url)
    {
        ++sent;
        NetDataComm::Instance()->requestJSONData(this, 10000, url.toString(), 1, 0);
    }
    void reqExpectedData(bool next) override { fetch(next ? m_list->nextPageURL() : m_list->upPageURL()); }
    void responseHttpData(const QObject* object, const QVariant& jsonData, int, int, const QString&) override
    {
        if (object != this)
            return;
        m_list->takeListReply(jsonData);
        m_list->buildListHeader();
        m_list->reloadTitle();
        m_list->reloadContents();
        ++answers;
    }
    // Waits for the answer to every request sent.
    bool settle() { return qnvtest::waitUntil([this] { return answers == sent; }); }

    int sent = 0;
    int answers = 0;

private:
    ExpectedListView* m_list;
};

class ExpectedPeerTest : public FeaturesTest {
protected:
    void SetUp() override
    {
        FeaturesTest::SetUp();
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        site = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(web.port(QStringLiteral("http"))));
    }
    void TearDown() override
    {
        web.stop();
        FeaturesTest::TearDown();
    }
    QStringList servedPaths() { return web.servedPaths(); }

    PeerProcess web;
    QUrl site;
};

TEST_F(ExpectedPeerTest, ListPagesThroughThePeerAndRefusesOtherHosts)
{
    auto* list = make<ExpectedListView>(RectF(0, 0, 320, 400));
    list->setInfoSite(site);
    ForecastPager pager(list);
    pager.fetch(site.resolved(QUrl(QStringLiteral("/wap/data/ipad/stock/list/1/0.json"))));
    ASSERT_TRUE(pager.settle());
    EXPECT_EQ(list->stockCount(), 8);
    EXPECT_EQ(liststest::column(*list, 0), strs({"浦发银行", "平安银行", "招商银行"}));
    saveScreenshot(list->renderToImage(), QStringLiteral("features_expected_list_peer"));

    list->pageDown();
    ASSERT_TRUE(pager.settle());
    list->pageDown();
    ASSERT_TRUE(pager.settle());
    EXPECT_EQ(list->pos(), 6);
    EXPECT_EQ(liststest::column(*list, 0), strs({"贵州茅台", "宁德时代"}));
    EXPECT_TRUE(list->nextPage().isEmpty());
    // The last page: a pull springs back without a request.
    list->pageDown();
    EXPECT_EQ(pager.sent, 3);
    EXPECT_EQ(list->pos(), 6);
    list->pageUp();
    ASSERT_TRUE(pager.settle());
    EXPECT_EQ(list->pos(), 3);
    EXPECT_EQ(liststest::column(*list, 0).first(), QStringLiteral("万科A"));
    EXPECT_EQ(servedPaths(), strs({"/wap/data/ipad/stock/list/1/0.json", "/wap/data/ipad/stock/list/1/1.json",
                                          "/wap/data/ipad/stock/list/1/2.json", "/wap/data/ipad/stock/list/1/1.json"}));

    // A page whose next page lies on another host.
    list->setPos(0);
    pager.fetch(site.resolved(QUrl(QStringLiteral("/wap/data/ipad/stock/list/3/0.json"))));
    ASSERT_TRUE(pager.settle());
    const int sent = pager.sent;
    list->pageDown();
    EXPECT_EQ(pager.sent, sent);
    EXPECT_EQ(list->pos(), 0);
    EXPECT_EQ(servedPaths().size(), 5);

    // Values of the wrong types leave an empty list that cannot page.
    pager.fetch(site.resolved(QUrl(QStringLiteral("/wap/data/ipad/stock/list/4/0.json"))));
    ASSERT_TRUE(pager.settle());
    EXPECT_EQ(list->getTableRowCount(), 0);
    EXPECT_EQ(list->getCanShowRowCount(), 0);
    EXPECT_EQ(list->forecastYear(), QStringLiteral("2024"));
}

} // namespace
