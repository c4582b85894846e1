// The forecast list screen through the router and the screen manager,
// against the information web peer's period pages: the period requests,
// the rows, paging (only on the information site), the row tap that opens
// the detail screen, answers that are not the screen's or come late, and
// where the pages are parsed and shown.

#include "market/engine/DataEngine.h"
#include "market/engine/DataEngineObserver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "ui/forecast/ExpectedListViewController.h"
#include "ui/forecast/ForecastScreens.h"
#include "ui/home/FunctionRouter.h"
#include "ui/widgets/ScrollViewToolBar.h"

#include "ForecastTestSupport.h"

#include <QtCore/QMutex>
#include <QtCore/QThread>

#include <memory>

namespace {

using namespace forecasttest;

// Periods count from 1 in the path, while the bar's tags count from 0: tag 5 is asked for as list
// 6. Pages count from 0.
QString listPath(int period, int page)
{
    return QStringLiteral("/wap/data/ipad/stock/list/%1/%2.json").arg(period).arg(page);
}

QStringList column(const ExpectedListView& list, int item)
{
    QStringList out;
    for (const ItemRowPtr& row : list.rows())
        out.append(row->item(item)->m_title);
    return out;
}

class ExpectedListScreenTest : public ForecastTest {
protected:
    void SetUp() override
    {
        // The home and detail screens are fakes that only have to be present in the stack; the
        // forecast list itself is the real screen. Registration comes before show(), which open()
        // calls.
        ForecastTest::SetUp();
        registerFake(QnvViewControllerMgr::kHomeScreen, QStringLiteral("home"));
        registerFake(QnvViewControllerMgr::kDetailScreen, QStringLiteral("detail"));
        registerForecastScreens();
    }
    // Goes in by the route a user takes, from the home screen through the router. The drain lets
    // queued work finish before the top of the stack is read. The result is null when another kind
    // of screen is on top, so callers check it first.
    ExpectedListViewController* open()
    {
        show();
        FunctionRouter::Instance().jumpToExpected(*fake(QnvViewControllerMgr::kHomeScreen));
        uitest::drain();
        return navigation() ? dynamic_cast<ExpectedListViewController*>(navigation()->topViewController())
                            : nullptr;
    }
    // Hands the screen the bar's own button, as a tap would. The tag is the period's index in the
    // bar, from 0 for "1日" to 5 for "3月".
    void pickPeriod(ExpectedListViewController* screen, int tag)
    {
        ScrollViewToolBar* bar = screen->scrolltoolbar();
        screen->scrollToolBarItemClick(bar->itemButton(tag), 0);
    }
};

TEST_F(ExpectedListScreenTest, PeriodsRowsAndPaging)
{
    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle(screen));
    // The peer's own record is compared as a whole, so a second request on opening would fail the
    // test as well.
    EXPECT_EQ(servedPaths(), QStringList{listPath(1, 0)});
    EXPECT_EQ(screen->reqID(), 10000);
    ExpectedListView* list = screen->listRowView();
    // The count of 8 is not the number of rows on this page, which is 3.
    EXPECT_EQ(list->stockCount(), 8);
    EXPECT_EQ(column(*list, 0), (QStringList{QStringLiteral("浦发银行"), QStringLiteral("平安银行"),
                                             QStringLiteral("招商银行")}));
    EXPECT_EQ(list->rows().at(1)->item(0)->m_subTitle, QStringLiteral("000001"));
    EXPECT_EQ(screen->scrolltoolbar()->scrollItemArray(),
              (QStringList{QStringLiteral("1日"), QStringLiteral("3日"), QStringLiteral("1周"), QStringLiteral("2周"),
                           QStringLiteral("1月"), QStringLiteral("3月")}));
    // The engine's list, which the detail screen steps through, is the page.
    ASSERT_EQ(engine()->expectedlist.size(), 3);
    // The pointers are compared, so the engine must hold the very rows the list shows, not equal
    // copies.
    EXPECT_EQ(engine()->expectedlist.at(2).value<ItemRowPtr>(), list->rows().at(2));
    saveScreenshot(window->renderToImage(), QStringLiteral("forecast_expected_list"));

    // Later pages keep the period's request number.
    list->pageDown();
    // pending() has to be read before settle(), which returns once the record is empty. The number
    // stays 10000 and only the page in the path moves from 0 to 1.
    EXPECT_EQ(pending(screen), (QList<SentRequest>{{10000, listPath(1, 1)}}));
    ASSERT_TRUE(settle(screen));
    // The new page's first stock is now in the first row: a later page replaces the rows and is
    // not added below them.
    EXPECT_EQ(column(*list, 0).first(), QStringLiteral("万科A"));

    // "3月": the sixth list, number 10005; the highlight follows it, also
    // after the screen is shown again.
    pickPeriod(screen, 5);
    // Tag 5 gives number 10000 + 5 and list 5 + 1, while periodType keeps the tag itself.
    EXPECT_EQ(pending(screen), (QList<SentRequest>{{10005, listPath(6, 0)}}));
    EXPECT_EQ(list->periodType, 5);
    ASSERT_TRUE(settle(screen));
    // Appearing again must keep the chosen period and must not load it a second time, hence the
    // empty record below.
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->curSelBarIndex(), 5);
    EXPECT_EQ(screen->scrolltoolbar()->curSelIndex(), 5);
    EXPECT_TRUE(pending(screen).isEmpty());

    // "1周" names a next page on another host: a pull asks for nothing.
    pickPeriod(screen, 2);
    ASSERT_TRUE(settle(screen));
    // The count is taken before the pull, so the pull is checked from both ends: no request goes
    // on the screen's record and none reaches the peer.
    const int served = servedPaths().size();
    list->pageDown();
    EXPECT_TRUE(pending(screen).isEmpty());
    uitest::drain();
    EXPECT_EQ(servedPaths().size(), served);

    // "刷新" asks for the current period's first page again.
    screen->refreshData();
    // "1周" has tag 2, hence number 10002 and list 3, and a refresh goes back to page 0.
    EXPECT_EQ(pending(screen), (QList<SentRequest>{{10002, listPath(3, 0)}}));
    ASSERT_TRUE(settle(screen));
}

TEST_F(ExpectedListScreenTest, AnswersOfOthersOfOtherShapesAndLateOnesKeepTheRows)
{
    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle(screen));
    ExpectedListView* list = screen->listRowView();
    // The rows are kept as pointers, so equality later means that the list was not even rebuilt
    // with the same contents.
    const QList<ItemRowPtr> rows = list->rows();
    ASSERT_EQ(rows.size(), 3);
    const QString firstPage = screen->sentURL();
    EXPECT_EQ(QUrl(firstPage).path(), listPath(1, 0));
    // The page is well formed but has no stocks. Any call that wrongly accepts it empties the
    // list, which the comparisons with the saved rows would catch.
    const QVariantMap page{{QStringLiteral("stockList"), QVariantList{}}};
    QObject other;
    // Another requester (the forecast detail uses 10000 too).
    screen->responseHttpData(&other, page, 10000, 1, firstPage);
    EXPECT_EQ(list->rows(), rows);
    // Requester, number and URL all fit here; only the outer array is wrong, as a page has to be
    // an object. The engine's list must stay filled along with the rows.
    screen->responseHttpData(screen, QVariantList{page}, 10000, 1, firstPage);
    EXPECT_EQ(list->rows(), rows);
    EXPECT_EQ(engine()->expectedlist.size(), 3);

    // Late answers: the next page after the screen went back to the first,
    // and the first period's page after "3月" was chosen.
    const QString nextPage = site.resolved(QUrl(listPath(1, 1))).toString(QUrl::FullyEncoded);
    screen->responseHttpData(screen, page, 10000, 1, nextPage);
    EXPECT_EQ(list->rows(), rows);
    pickPeriod(screen, 5);
    screen->responseHttpData(screen, page, 10000, 1, firstPage);
    // Choosing a period does not clear the list: the old rows stay until the new period's page
    // arrives.
    EXPECT_EQ(list->rows(), rows);
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(column(*list, 0).first(), QStringLiteral("中国平安"));

    // The answer to the page asked for last is shown, even an empty one.
    screen->responseHttpData(screen, page, 10005, 1, screen->sentURL());
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_TRUE(engine()->expectedlist.isEmpty());
}

TEST_F(ExpectedListScreenTest, PagesAreParsedOffTheMainThreadAndShownOnIt)
{
    // The probe appends from the parsing threads while the test reads from its own, so the list is
    // used under the lock.
    struct Threads {
        QMutex lock;
        QList<QThread*> parsers;
    };
    // Shared, so a failed check cannot leave the connection a dangling probe.
    const auto threads = std::make_shared<Threads>();
    // The probe is set before open(), otherwise the first page could be parsed without being
    // recorded.
    NetDataComm::Instance()->jsonParseProbe = [threads] {
        QMutexLocker locked(&threads->lock);
        threads->parsers.append(QThread::currentThread());
    };
    // Listens beside the screen and notes on which thread each answer is delivered.
    struct Answers : DataEngineOberverInterface {
        QList<QThread*> threads;
        void responseHttpData(const QObject*, const QVariant&, int, int, const QString&) override
        {
            threads.append(QThread::currentThread());
        }
    } answers;
    engine()->observer->attachObserver(&answers);

    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle(screen));
    // The second page provides a second document, which the minimum of two parses and two
    // deliveries below depends on.
    screen->listRowView()->pageDown();
    ASSERT_TRUE(settle(screen));
    // The connection object is shared and outlives this test, so the probe is taken off before the
    // results are read.
    NetDataComm::Instance()->jsonParseProbe = nullptr;
    EXPECT_EQ(column(*screen->listRowView(), 0).first(), QStringLiteral("万科A"));
    // Without a minimum count, the loop over an empty list would pass and prove nothing. The same
    // holds for the parsers below.
    ASSERT_GE(answers.threads.size(), 2);
    for (QThread* applier : answers.threads)
        EXPECT_EQ(applier, QThread::currentThread());
    QMutexLocker locked(&threads->lock);
    ASSERT_GE(threads->parsers.size(), 2);
    for (QThread* parser : threads->parsers)
        EXPECT_NE(parser, QThread::currentThread());
}

TEST_F(ExpectedListScreenTest, TappedRowOpensTheDetailScreen)
{
    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle(screen));
    const ItemRowPtr row = screen->listRowView()->rows().at(1);
    // The tap is replayed with the row itself as payload, the second one, whose subtitle is
    // "000001". The engine must end up with the market in front of the code, "SZ000001", and with
    // the row's index 1 as the position in the list.
    screen->onClicked(screen->listRowView(), QVariant::fromValue(row));
    uitest::drain();
    EXPECT_EQ(engine()->stk_curType, 10);
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SZ000001"));
    EXPECT_EQ(engine()->stk_name, QStringLiteral("平安银行"));
    EXPECT_EQ(engine()->stk_type, 1);
    EXPECT_EQ(engine()->stk_curIndex, 1);
    EXPECT_EQ(stack().last(), QStringLiteral("detail"));
}

TEST_F(ExpectedListScreenTest, ReleasedOffTheStackItStartsAgainOnTheFirstPeriod)
{
    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle(screen));
    // Any period but the first will do here; with tag 0 the later return to the first period could
    // not be seen.
    pickPeriod(screen, 4);
    ASSERT_TRUE(settle(screen));
    navigation()->popViewController(false);
    uitest::drain();
    // The warning comes after the pop, when the screen is off the stack. It drops the list view,
    // but the screen object and its toolbar live on.
    screen->didReceiveMemoryWarning();
    EXPECT_EQ(screen->listRowView(), nullptr);
    ASSERT_NE(screen->toolbar2(), nullptr);

    // The router brings back the same screen object, so the old pointer is used again. Its views
    // are built anew, it loads the first period as number 10000, and the toolbar that was kept has
    // to be attached to the new view.
    FunctionRouter::Instance().jumpToExpected(*fake(QnvViewControllerMgr::kHomeScreen));
    uitest::drain();
    ASSERT_NE(screen->listRowView(), nullptr);
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(screen->listRowView()->periodType, 0);
    EXPECT_EQ(screen->reqID(), 10000);
    EXPECT_EQ(servedPaths().last(), listPath(1, 0));
    EXPECT_EQ(screen->listRowView()->getTableRowCount(), 3);
    EXPECT_EQ(screen->curSelBarIndex(), 0);
    EXPECT_EQ(screen->toolbar2()->superview(), screen->view());
}

TEST_F(ExpectedListScreenTest, LandscapeHidesTheStripsAndWidensTheBar)
{
    ExpectedListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    // The layout is called directly, without turning a window. Landscape shows four buttons of 110
    // each and puts the bar's top at the list's bottom edge; going back must undo the hidden strip
    // and the width as well.
    screen->resizeViews(true);
    EXPECT_TRUE(screen->listRowView()->isHorz());
    EXPECT_TRUE(screen->indexView()->isHidden());
    EXPECT_EQ(screen->scrolltoolbar()->dspBtnNum(), 4);
    EXPECT_EQ(screen->scrolltoolbar()->itemWidth(), 110);
    EXPECT_EQ(screen->scrolltoolbar()->frame().y(), screen->listRowView()->frame().bottom());
    screen->resizeViews(false);
    EXPECT_FALSE(screen->listRowView()->isHorz());
    EXPECT_FALSE(screen->indexView()->isHidden());
    EXPECT_EQ(screen->scrolltoolbar()->itemWidth(), 86);
}

} // namespace
