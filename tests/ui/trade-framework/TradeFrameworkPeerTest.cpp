// The trading menu against the loopback trading peer: after a login, the
// market side's 交易 item opens the menu, and the menu's query entries
// open their query screens, which send their functions with the session
// head and fill a paged grid list from the replies; pulling past either
// end of the list pages, with wrap-around.
//
// The query screens themselves belong to the stock business area; here a
// query host is registered in their slots the way that area registers its
// screens, so that the menu, the manager, the list and the engine are all
// the real ones.

#include "peers/PeerProcess.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "trade/core/TradeText.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTListViewAnimation.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTListViewCommon.h"
#include "ui/trade-framework/WTTradingEntry.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeRows.h"

#include "TestSupport.h"
#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

using qnvtest::waitUntil;
using tradeui::TradeUiTest;
using uitest::drain;

constexpr int kWaitMs = qnvtest::kHangMs;
const QByteArray kMobile = QByteArrayLiteral("13800000000");

constexpr int kHoldingsType = 7;

// The generic form of a page of typed rows.
template <class Row>
QList<ListNormal> generic(const QList<Row>& rows)
{
    return QList<ListNormal>(rows.cbegin(), rows.cend());
}

// A query host: the function of its slot and list type (holdings, today's
// orders, cancellable orders), a paged grid list with the reply's
// configured columns, one page request per page.
class QueryHost : public WTViewBaseController, public WTListViewCommonDelegate {
public:
    explicit QueryHost(int slot) : m_slot(slot) {}

    void setListType(const QVariant& type) override { listType = type.isValid() ? type.toInt() : 0; }
    [[nodiscard]] int function() const
    {
        if (m_slot == 12 || listType == 0)
            return 11146;
        return listType == 1 ? 11134 : listType == 3 ? 11132 : 0;
    }

    void loadSelfView() override
    {
        setView(new View(RectF(0, 0, 320, 460)));
        list = new WTListViewCommon(RectF(0, 0, 320, 416), this, listType);
        list->setDelegate(this);
        view()->addSubview(list);
    }
    void showSelfView() override
    {
        const auto columns = TradeDataEngine::Instance()->columnPair(function() + 1);
        list->setViewType(listType);
        list->setHeadersData(columns ? *columns.headers : QStringList());
        list->setFieldsData(columns ? *columns.fields : QStringList());
        list->initListHeader();
        list->reset();
        requestPageData(0, list->getCanShowRowCount());
    }
    void requestPageData(int start, int num) override
    {
        list->requestListData(start, num);
        list->waitingView()->setHidden(false);
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        const QByteArray from = QByteArray::number(start);
        const QByteArray count = QByteArray::number(num);
        switch (function()) {
        case 11146:
            catalogue->request11146("", "", from, count, kHoldingsType);
            break;
        case 11134:
            catalogue->request11134(from, count, "", "");
            break;
        case 11132:
            catalogue->request11132(from, count, "", "");
            break;
        default:
            break;
        }
    }
    void responseC(int number, const QVariant&) override
    {
        if (number != function() + 1 || !isviewupdate())
            return;
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        int total = 0;
        switch (number) {
        case 11147:
            rows = generic(catalogue->CGMX11146);
            total = catalogue->CGMXCOUNT;
            break;
        case 11135:
            rows = generic(catalogue->DRWT11134);
            total = catalogue->DRWTCOUNT;
            break;
        case 11133:
            rows = generic(catalogue->JYCD11132);
            total = catalogue->JYCDCOUNT;
            break;
        default:
            return;
        }
        list->setResponseData(rows);
        list->setStockCount(total);
        list->reloadTableData();
        ++pagesShown;
    }

    QPointer<WTListViewCommon> list;
    QList<ListNormal> rows;  // the last page's records
    int listType = 0;
    int pagesShown = 0;

private:
    int m_slot;
};

// The drawn grid list over the same reply rows, as the drawn query tables
// fill themselves.
class DrawnRows : public WTListViewBase {
public:
    DrawnRows(const QList<ListNormal>& rows, const QStringList& titles, const QStringList& tags)
        : WTListViewBase(RectF(0, 0, 320, 330), nullptr)
    {
        setBackgroundColor(Qt::black);
        for (const QString& title : titles) {
            auto field = std::make_shared<WT_FIELD>();
            field->m_title = title;
            field->m_cr = QColor(230, 153, 102);
            m_Fields.append(field);
        }
        for (const ListNormal& reply : rows) {
            auto row = std::make_shared<WT_ITEM_ROW>(int(titles.size()));
            for (int c = 0; c < titles.size(); ++c) {
                row->item(c)->m_title = WTRow::displayValue(reply, tags.value(c));
                row->item(c)->m_cr = c == 0 ? QColor(Qt::yellow) : QColor(Qt::white);
            }
            m_rows.append(row);
        }
    }
};

class TradeFrameworkPeerTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << peer.errorString().toStdString();
        peer.set(QJsonObject{{QStringLiteral("holdings_rows"), 30}});
        trade->isSocket = true;
        trade->InitSockServerList({ServerInfo{QStringLiteral("127.0.0.1"), peer.port(QStringLiteral("trade"))}});
        trade->MobileAccountArray = {MobileAccountList{QString::fromLatin1(kMobile), QStringLiteral("123456"),
                                                       QStringLiteral("朔衡证券"), QString()}};
        trade->entrustIndex = 0;
        trade->observer.attachObserver(&watcher);
        TradeCatalogue::Instance();
        WTScreenTable::registerScreen(12, [this] {
            assets = new QueryHost(12);
            return assets.data();
        });
        WTScreenTable::registerScreen(13, [this] {
            queries = new QueryHost(13);
            return queries.data();
        });
    }
    void TearDown() override
    {
        TradeUiTest::TearDown();
        TRADEPASS.wipe();
        peer.stop();
    }

    struct Watcher : WTDataEngineOberverInterface {
        void responseD(int n, const QVariant&) override { seen.append(QStringLiteral("D:%1").arg(n)); }
        void responseC(int n, const QVariant&) override { seen.append(QStringLiteral("C:%1").arg(n)); }
        QStringList seen;
    } watcher;

    bool exchange(const std::function<bool()>& send, const QString& callback)
    {
        watcher.seen.removeAll(callback);
        return send() && waitUntil([&] { return watcher.seen.contains(callback); }, kWaitMs);
    }
    void logIn()
    {
        ASSERT_TRUE(exchange(
            [&] {
                trade->requestD(trade::toGB18030(QStringLiteral("朔衡证券")), 0, kMobile, 2);
                return true;
            },
            QStringLiteral("D:0")));
        ASSERT_EQ(trade->Judgekey, 1);
        TRADEPASS.setText("111111");
        ASSERT_TRUE(exchange(
            [&] {
                return trade->request11100(TRADEPASS.text(), "8001", "10001000", "10", kMobile, "0", "10001000", "-1",
                                           "-1", "", "1", "00:11:22:33:44:55", 1);
            },
            QStringLiteral("C:11101")));
        ASSERT_TRUE(hasTradeSession());
        ASSERT_FALSE(trade->Headers11147.isEmpty());
        WTTradeState::instance().loginEnter = 1;
    }
    bool waitForPages(QueryHost* host, int count)
    {
        return waitUntil([&] { return host && host->pagesShown >= count; }, kWaitMs);
    }
    QJsonObject lastRequest(int function)
    {
        const QJsonObject stats = peer.stats();
        return stats.value(QStringLiteral("requests")).toObject().value(QString::number(function)).toObject();
    }
    QString fieldOf(const QJsonObject& request, const char* tag)
    {
        for (const QJsonValue& field : request.value(QStringLiteral("fields")).toArray()) {
            const QJsonArray pair = field.toArray();
            if (pair.at(0).toString() == QLatin1String(tag))
                return pair.at(1).toString();
        }
        return QString();
    }
    void pull(WTListView* list, qreal dy)
    {
        const PointF start = dy > 0 ? PointF(40, 60) : PointF(40, 350);
        const QPointF from = uitest::screenPoint(list, start);
        finger.drag(from, from + QPointF(0, dy), 30, 1500);
        drain();
    }

    PeerProcess peer;
    QPointer<QueryHost> assets;
    QPointer<QueryHost> queries;
    uitest::Finger finger;
};

TEST_F(TradeFrameworkPeerTest, MenuQueryEntriesFillThePagedListFromThePeerAndPageWithWrapAround)
{
    logIn();
    // The market side's way in: the 交易 item of a market screen's tool bar
    // goes through the installed trading entry to the stock menu.
    WTTradingEntry entry;
    ITradingEntry::setInstance(&entry);
    trade->IS_ASTOCK = true;
    auto* market = new ViewBaseController();
    market->setParent(keeper);
    BarButtonItem tradeItem(QStringLiteral("交易"), BarButtonItem::Style::Plain);
    tradeItem.setTag(3);
    market->toolbarAction(tradeItem);
    drain();
    ITradingEntry::setInstance(nullptr);
    auto* menu = dynamic_cast<TradeMenu*>(top());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->lists().at(1).opened);  // first visit after the login

    // 资金股份: the holdings (30 of them), first page.
    menu->TradeMenuEnter(QStringLiteral("资金股份"), QStringLiteral("委托查询"));
    drain();
    ASSERT_EQ(top(), assets.data());
    ASSERT_TRUE(waitForPages(assets, 1));
    WTListViewCommon* list = assets->list;
    const QJsonObject first = lastRequest(11146);
    EXPECT_EQ(first.value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));  // the head was the session's
    EXPECT_EQ(fieldOf(first, "1206"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(first, "1277"), QStringLiteral("14"));
    ASSERT_EQ(list->rows().size(), 14);
    EXPECT_EQ(list->stockCount(), 30);
    EXPECT_EQ(list->fields().first()->m_title, QStringLiteral("证券代码"));
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("600000"));
    EXPECT_EQ(list->rows().first()->item(1)->m_title, QStringLiteral("浦发银行"));
    EXPECT_EQ(list->topLVA()->bottomLabTxt()->text(), QStringLiteral("查看 29~30条(共 30条)"));
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(), QStringLiteral("查看 15~28条(共 30条)"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_paged_list_peer"));
    DrawnRows drawn(assets->rows, trade->Headers11147, trade->fields11147);
    drawn.m_rowidx = 1;
    saveScreenshot(&drawn, QStringLiteral("trade_drawn_list_peer"));
    EXPECT_EQ(drawn.getCanShowRowCount(), 10);

    // Pulling down from the first page asks for the last one.
    pull(list, 160);
    ASSERT_TRUE(waitForPages(assets, 2));
    EXPECT_EQ(fieldOf(lastRequest(11146), "1206"), QStringLiteral("28"));
    EXPECT_EQ(list->pos(), 28);
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("688028"));
    EXPECT_EQ(list->bottomLVA()->bottomLabTxt()->text(), QStringLiteral("查看 1~14条(共 30条)"));

    // Pulling up from the last page comes back to the first (the drag right
    // after a page arrives only ends its settling).
    pull(list, -100);
    pull(list, -200);
    ASSERT_TRUE(waitForPages(assets, 3));
    EXPECT_EQ(fieldOf(lastRequest(11146), "1206"), QStringLiteral("0"));
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("600000"));

    // 当日委托 and 委托撤单: the orders queries of the query host, each with
    // its own function and columns, order types by name.
    struct Entry {
        const char16_t* row;
        int function;
        int records;
    } entries[] = {{u"当日委托", 11134, 18}, {u"委托撤单", 11132, 4}};
    for (const Entry& entry : entries) {
        navigation->popViewController(false);
        drain();
        ASSERT_EQ(top(), menu);
        const int shown = queries ? queries->pagesShown : 0;
        menu->TradeMenuEnter(QString::fromUtf16(entry.row), QStringLiteral("委托查询"));
        drain();
        ASSERT_EQ(top(), queries.data());
        ASSERT_TRUE(waitForPages(queries, shown + 1)) << entry.function;
        EXPECT_EQ(lastRequest(entry.function).value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
        WTListViewCommon* orders = queries->list;
        EXPECT_EQ(orders->stockCount(), entry.records) << entry.function;
        EXPECT_EQ(orders->rows().size(), std::min(entry.records, 14)) << entry.function;
        const int typeColumn = int(orders->fieldsData().indexOf(QStringLiteral("1026")));
        ASSERT_GE(typeColumn, 0);
        const QString type = orders->rows().first()->item(typeColumn)->m_title;
        EXPECT_TRUE(type == QStringLiteral("买入") || type == QStringLiteral("卖出")) << type.toStdString();
    }
    // Today's orders: 18 records, so the previous page of the first is 14..17.
    navigation->popViewController(false);
    drain();
    const int shown = queries->pagesShown;
    menu->TradeMenuEnter(QStringLiteral("当日委托"), QStringLiteral("委托查询"));
    drain();
    ASSERT_TRUE(waitForPages(queries, shown + 1));
    EXPECT_EQ(queries->list->topLVA()->bottomLabTxt()->text(), QStringLiteral("查看 15~18条(共 18条)"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_orders_list_peer"));

    // Every request went out in its function's form.
    const QJsonObject errors =
        peer.stats().value(QStringLiteral("errors")).toObject();
    for (auto it = errors.begin(); it != errors.end(); ++it)
        EXPECT_EQ(it.value().toInt(), 0) << it.key().toStdString();
}

} // namespace
