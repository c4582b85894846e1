// The order book fed through its own fields: its data source, its labels
// from 十, its level rows against the middle line, the queue drawn without
// a live quote and its rectangles following the drawn size.

#include "ui/charts/L2BuySellInfoView.h"

#include "market/model/L2EXbuySellInfo.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

class L2BuySellInfoViewTest : public ChartTest {};

TEST_F(L2BuySellInfoViewTest, DrawsFromItsOwnFields)
{
    L2BuySellInfoView book(RectF(0, 0, 320, 400), nullptr);
    SecurityStatic stat;
    stat.type = 1;
    stat.market = 1;
    stat.median = 2;
    stat.unit = 100;
    stat.lastclose = 1023;
    L2EXbuySellInfo levels;
    for (int i = 0; i < 20; ++i) {
        L2ExBuySellItem item;
        item.price = 1035 - i;
        item.vol = 100 + i;
        levels.L2Exbuyselllist.append(item);
    }
    book.setStaticData(&stat);
    book.setL2BuysellData(&levels);
    book.delegateSell1 = 1;
    book.delegateSell2 = 0;  // a bid queue
    book.delegateSellPrice = 1025;
    book.delegateSellTotal = 3;
    book.sellList = {150, 99, 50};
    // The engine holds nothing: no static or live quote.
    paint(book);
    const int r = 20;
    EXPECT_EQ(textCall(QStringLiteral("卖十"))->rect.y(), r / 2.0 - 1);
    EXPECT_EQ(textCall(QStringLiteral("买十"))->rect.y(), 400 - 1.5 * r + 1);
    EXPECT_EQ(textCall(QStringLiteral("卖一"))->rect.y(), r / 2.0 - 1 + 9 * r);
    const ChartText::Call* bestAsk = textCall(QStringLiteral("10.26"));
    ASSERT_TRUE(bestAsk);
    EXPECT_EQ(bestAsk->rect.y(), 200 - r);
    EXPECT_NEAR(bestAsk->rect.x(), 0.62 * 320 + 2 * 13 + 5, 1e-3);
    EXPECT_EQ(textsAligned(TextAlignment::Right).mid(21, 3),
              (QStringList{QStringLiteral("1"), QStringLiteral("0.99"), QStringLiteral("0.50")}));

    // A larger draw: the rectangles follow.
    book.setFrame(RectF(0, 0, 400, 400));
    paint(book);
    EXPECT_NEAR(book.rtQueueInfo().width(), 0.62 * 400, 1e-3);

    book.clearViewData();
    EXPECT_FALSE(book.staticData());
    texts.clear();
    paint(book);
    EXPECT_TRUE(textsAligned(TextAlignment::Right).isEmpty());
}

} // namespace
