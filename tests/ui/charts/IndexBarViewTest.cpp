// The index ticker bar: its 5-second rotation on the fake clock (and none
// while idle rotations are held), the places
// of its three texts with and without the change percentage, and the
// patches of the three main index entries from list answers and from the
// current quote (decimals rescaled both ways, the packed turnover kept).

#include "ui/charts/IndexBarView.h"

#include "platform/Clock.h"
#include "platform/IdleRotation.h"
#include "ui/shell/UtilView.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

class IndexBarViewTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        clock = std::make_unique<FakeClock>();
        const struct {
            const char16_t* name;
            int price, close, amount;
        } entries[] = {{u"沪深300", 356789, 352000, 197531},
                       {u"深证成指", 1002345, 1010000, 400000},
                       {u"上证指数", 305012, 303456, 345702}};
        // The ticker's own "沪" entry is matched by its first character.
        for (const auto& e : entries) {
            IndexItem item;
            item.indexname = QString::fromUtf16(e.name);
            item.bit = 2;
            item.price = e.price;
            item.closeprice = e.close;
            item.amount = e.amount;
            engine()->indexlist.append(item);
        }
        bar.reset(new IndexBarView(RectF(0, 0, 320, 27), nullptr));
    }
    void TearDown() override
    {
        bar.reset();
        clock.reset();
        ChartTest::TearDown();
    }
    static StockList row(const QString& code, int price, int close, int amount, int bit)
    {
        StockList r;
        r.code = code;
        r.newprice = price;
        r.lastcloseprice = close;
        r.amount = amount;
        r.bit = bit;
        return r;
    }
    const IndexItem& entry(int i) { return engine()->indexlist[i]; }

    IdleRotation::Running rotating;  // the tests' main holds it
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<IndexBarView> bar;
};

TEST_F(IndexBarViewTest, RotatesThroughTheEntriesEveryFiveSeconds)
{
    EXPECT_EQ(bar->sel, 0);
    EXPECT_TRUE(bar->bShowZF());
    EXPECT_EQ(bar->fontsize(), 13);
    QList<int> shown;
    for (int step = 0; step < 4; ++step) {
        clock->advance(4.9);
        EXPECT_EQ(bar->sel, shown.isEmpty() ? 0 : shown.last());
        clock->advance(0.1);
        shown << bar->sel;
    }
    EXPECT_EQ(shown, (QList<int>{1, 2, 0, 1}));
    EXPECT_TRUE(bar->needsDisplay());

    // A list that shrank under the selection: nothing is drawn until the
    // next tick starts again at the first entry.
    bar->sel = 2;
    engine()->indexlist.resize(1);
    texts.clear();
    paint(*bar);
    EXPECT_TRUE(texts.empty());
    clock->advance(5);
    EXPECT_EQ(bar->sel, 0);

    // Without entries the timer changes nothing.
    engine()->indexlist.clear();
    clock->advance(5);
    EXPECT_EQ(bar->sel, 0);
}

TEST_F(IndexBarViewTest, AHeldRotationKeepsTheEntryOnShowUntilReleased)
{
    bar->sel = 1;
    IdleRotation::setHeld(true);
    clock->advance(12);
    EXPECT_EQ(bar->sel, 1);
    IdleRotation::setHeld(false);
    clock->advance(3);
    EXPECT_EQ(bar->sel, 2) << "the timer kept its pace while held";
}

TEST_F(IndexBarViewTest, DrawsNameQuoteAndTurnoverInColumns)
{
    const int fw = 13;
    const int fh = UtilView::GetSysFontHeight2(13);
    const qreal top = (27 - fh) / 2 + 1;
    const int c = int((320 - 2 * fw) * 0.25 - 3);
    bar->sel = 2;
    const QImage image = paint(*bar);
    saveScreenshot(image, QStringLiteral("index_bar"));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("上证指数"));
    EXPECT_EQ(texts[0].rect, RectF(0, top, 2 * fw + 3, fh));
    EXPECT_EQ(texts[0].color.rgba(), QColor::fromRgbF(1, 1, 0.32f).rgba());
    IndexItem& shown = engine()->indexlist[2];
    EXPECT_EQ(texts[1].text, QStringLiteral("%1  %2  %3").arg(shown.getPriceString(), shown.getZDString(),
                                                               shown.getZFString()));
    EXPECT_EQ(texts[1].rect, RectF(2 * fw + 3, top, 3 * c, fh));
    EXPECT_EQ(texts[1].color.rgba(), QColor(Qt::red).rgba());
    EXPECT_EQ(texts[2].text, shown.getAmountString());
    EXPECT_EQ(texts[2].rect, RectF(2 * fw + 3 + 3 * c, top, c - 1, fh));
    for (const ChartText::Call& call : texts) {
        EXPECT_TRUE(call.bold);
        EXPECT_EQ(call.fontsize, 13);
        EXPECT_EQ(call.alignment, TextAlignment::Left);
    }

    bar->setBShowZF(false);
    texts.clear();
    paint(*bar);
    const int c2 = int((320 - 2 * fw) / 3.0 - 3);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, QStringLiteral("%1  %2").arg(shown.getPriceString(), shown.getZDString()));
    EXPECT_EQ(texts[1].rect.width(), 2 * c2);
    EXPECT_EQ(texts[2].rect.x(), 2 * fw + 3 + 2 * c2);
}

TEST_F(IndexBarViewTest, ListAnswersPatchTheMainIndexEntriesOffScreenToo)
{
    engine()->STK_LISTTYPE = 0;
    engine()->stocklistlist = {row(QStringLiteral("SH600000"), 1025, 1023, 77, 2),
                               row(QStringLiteral("SZ399001"), 1003000, 1010000, 401234, 2)};
    engine()->observer->fireList(0);
    EXPECT_EQ(entry(1).price, 1003000);
    EXPECT_EQ(entry(1).amount, 401234);
    EXPECT_EQ(entry(0).price, 356789);  // "沪深300" is not a main index row
    EXPECT_EQ(bar->sel, 0);

    // The history list's rows when that was the list answered; the first
    // "沪" entry takes the Shanghai index's row.
    engine()->STK_LISTTYPE = 106;
    engine()->responsehistorylist = {row(QStringLiteral("SH000001"), 3061234, 3034560, 345000, 3)};
    engine()->observer->fireList(0);
    EXPECT_EQ(entry(0).price, 3061234);
    EXPECT_EQ(entry(0).closeprice, 3034560);
    EXPECT_EQ(entry(0).bit, 3);

    engine()->mainpageselfselstocklist = {row(QStringLiteral("SZ399001"), 999999, 1010000, 5, 2)};
    engine()->observer->fireSelfStock(2);
    EXPECT_EQ(entry(1).price, 1003000);
    engine()->observer->fireSelfStock(6);
    EXPECT_EQ(entry(1).price, 999999);
}

TEST_F(IndexBarViewTest, CurrentQuotePatchRescalesPricesAndKeepsThePackedTurnover)
{
    const struct {
        const char* name;
        int median;
        int price, close;
        int expectedPrice, expectedClose;
    } cases[] = {
        {"same decimals", 2, 305500, 303456, 305500, 303456},
        {"one more decimal in the quote", 3, 3055049, 3034561, 305505, 303456},
        {"one decimal fewer in the quote", 1, 30550, 30346, 305500, 303460},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine()->indexlist[0].indexname = QStringLiteral("沪深300");
        SecurityStatic& stat = setStatic(QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 1, c.median, c.close);
        stat.median = c.median;
        SecurityDynamic& dyn = setDynamic(c.price, c.price, c.price);
        dyn.total = 0x40012345;  // a packed amount with an exponent
        engine()->observer->fireSecurityDynamic();
        // The first entry whose name starts with "沪" is "沪深300".
        EXPECT_EQ(entry(0).price, c.expectedPrice);
        EXPECT_EQ(entry(0).closeprice, c.expectedClose);
        EXPECT_EQ(entry(0).amount, 0x40012345);
        EXPECT_EQ(entry(0).bit, 2);
    }

    // Any other security leaves every entry alone.
    const QList<IndexItem> before = engine()->indexlist;
    setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
    setDynamic(1, 1, 1);
    engine()->observer->fireSecurityDynamic();
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(entry(i).price, before[i].price);
        EXPECT_EQ(entry(i).amount, before[i].amount);
    }
}

} // namespace
