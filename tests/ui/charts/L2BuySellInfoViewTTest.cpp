// The Level-2 order book: its geometry, the ten levels per side, the two
// order queues (header, up to 33 orders and "...", units per order) with
// their unit conversion, and the "--" of a missing trading unit, a block of
// no orders and a short level list.

#include "ui/charts/L2BuySellInfoViewT.h"

#include "market/model/L2EXbuySellInfo.h"
#include "ui/shell/UtilView.h"

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Rectangles equal within the rounding of single-precision storage.
::testing::AssertionResult nearRect(const RectF& a, const RectF& b)
{
    const auto close = [](qreal u, qreal v) { return std::abs(u - v) < 1e-3; };
    if (close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) && close(a.height(), b.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " vs "
                                         << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
}

class L2BuySellInfoViewTTest : public ChartTest {
protected:
    static constexpr qreal W = 320;
    static constexpr qreal H = 400;
    void SetUp() override
    {
        ChartTest::SetUp();
        book.reset(new L2BuySellInfoViewT(RectF(0, 0, W, H), nullptr));
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1023);
        setDynamic(1025, 1031, 1018, 312450);
    }
    // Ten asks (1035 down to 1026) and ten bids (1025 down to 1016); the
    // outer five per side are empty until `tenLevels`.
    void setLevels(int entries = 20, bool tenLevels = true)
    {
        auto info = std::make_unique<L2EXbuySellInfo>();
        for (int i = 0; i < entries; ++i) {
            L2ExBuySellItem item;
            const bool outer = i < 5 || i >= 15;
            item.price = outer && !tenLevels ? 0 : 1035 - i;
            item.vol = outer && !tenLevels ? 0 : 100 + 10 * i;
            info->L2Exbuyselllist.append(item);
        }
        engine()->l2exbuysellinfo = std::move(info);
    }
    // An ask queue (first block) and a bid queue (second block).
    void setQueues(const QList<int>& asks, int askOrders, const QList<int>& bids, int bidOrders)
    {
        engine()->wttype1_sell = 2;
        engine()->wttype2_sell = 1;
        engine()->wtprice_sell = 1026;
        engine()->wtbuysells_sell = askOrders;
        engine()->sellList = asks;
        engine()->wttype1_buy = 0;
        engine()->wtprice_buy = 1025;
        engine()->wtbuysells_buy = bidOrders;
        engine()->buyList = bids;
    }
    static QList<int> orders(int n)
    {
        QList<int> out;
        for (int i = 0; i < n; ++i)
            out << 100 * (i + 1);
        return out;
    }
    // Texts drawn in a colour inside the queue area's upper or lower half.
    QList<const ChartText::Call*> queueTexts(bool upper, const QColor& color) const
    {
        QList<const ChartText::Call*> out;
        for (const ChartText::Call& call : texts) {
            if (call.rect.x() < 0.62 * W && call.alignment == TextAlignment::Right && call.color == color && (call.rect.y() < H / 2) == upper)
                out << &call;
        }
        return out;
    }
    std::unique_ptr<L2BuySellInfoViewT> book;
};

TEST_F(L2BuySellInfoViewTTest, GeometryAndRowHeight)
{
    EXPECT_EQ(book->fontsize(), 13);
    EXPECT_TRUE(nearRect(book->rtBuySell(), RectF(float(0.62 * W), 0, float(0.38 * W), H)));
    EXPECT_TRUE(nearRect(book->rtQueueInfo(), RectF(0, 0, float(0.62 * W), H)));
    // The watermarks, flipped by the image routine: the ask picture's
    // top at H/4 - 38, the bid picture's at 3H/4 - 28.
    EXPECT_FLOAT_EQ(-book->rtSellImg().y(), H / 4 - 38);
    EXPECT_FLOAT_EQ(-book->rtBuyImg().y(), 3 * H / 4 - 28);
    EXPECT_FLOAT_EQ(book->rtBuyImg().x(), float((0.62 * W - 112) / 2));
    EXPECT_EQ(book->getRowHeight(), 20);
    EXPECT_EQ(book->getBuySellOneColWidth(), UtilView::GetSysFontWidth(13));
    book->dspBuySellCount = 0;
    EXPECT_EQ(book->getRowHeight(), 0);
}

TEST_F(L2BuySellInfoViewTTest, OrderTextsInTradingUnits)
{
    const struct {
        int shares, unit;
        const char16_t* text;
    } cases[] = {
        {150, 100, u"1"}, {99, 100, u"0.99"}, {50, 100, u"0.50"}, {12345, 100, u"123"},
        {150, 200, u"--"},  // more than 99 shares but under one unit
        {150, 0, u"--"},    {50, 0, u"--"},  // no trading unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(L2BuySellInfoViewT::orderText(c.shares, c.unit, 1, 2), QString::fromUtf16(c.text))
            << c.shares << " / " << c.unit;
    EXPECT_EQ(L2BuySellInfoViewT::unitsPerOrderText(300, true, 4, 1), QStringLiteral("75.0手/笔"));
    EXPECT_EQ(L2BuySellInfoViewT::unitsPerOrderText(300, true, 0, 1), QStringLiteral("--手/笔"));
    EXPECT_EQ(L2BuySellInfoViewT::unitsPerOrderText(0, false, 4, 1), QStringLiteral("--手/笔"));
}

TEST_F(L2BuySellInfoViewTTest, FullBookWithBothQueues)
{
    setLevels();
    QList<int> asks = orders(40);
    asks[0] = 150;
    asks[1] = 99;
    asks[2] = 50;
    setQueues(asks, 40, orders(5), 12345);
    const QImage image = paint(*book);
    saveScreenshot(image, QStringLiteral("level2_order_book"));
    {
        // The orders read the same over the 卖/买 images as without them.
        const std::vector<ChartText::Call> drawn = texts;
        texts.clear();
        book->sellImgName.clear();
        book->buyImgName.clear();
        const QImage plain = paint(*book);
        book->sellImgName = QStringLiteral("SellOne.png");
        book->buyImgName = QStringLiteral("BuyOne.png");
        int checked = 0;
        int differing = 0;
        for (const ChartText::Call& call : drawn) {
            if (call.alignment != TextAlignment::Right || call.rect.x() >= 0.62 * W || call.text.endsWith(u'笔'))
                continue;
            ++checked;
            const QRect ink =
                ChartText::inkRect(false, call.fontsize, call.vcenter, call.text, call.rect, call.alignment)
                    .toAlignedRect();
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                for (int x = ink.left(); x <= ink.right(); ++x)
                    differing += image.pixel(x, y) != plain.pixel(x, y);
            }
        }
        EXPECT_EQ(checked, 34 + 5);
        EXPECT_EQ(differing, 0) << "the images show through the orders";
        texts = drawn;
    }
    const int r = 20;
    const qreal m = H / 2;

    // Labels: 卖一 just above the middle line, 买十 at the bottom.
    const ChartText::Call* ask1 = textCall(QStringLiteral("卖一"));
    ASSERT_TRUE(ask1);
    EXPECT_TRUE(nearRect(ask1->rect, RectF(float(0.62 * W), m - 2 - r, 30, r)));
    EXPECT_EQ(ask1->fontsize, 12);
    const ChartText::Call* bid10 = textCall(QStringLiteral("买十"));
    ASSERT_TRUE(bid10);
    EXPECT_EQ(bid10->rect.y(), m + 2 + 9 * r);

    // Levels: the best ask (entry 9, 10.26) in the row above the middle,
    // the best bid (entry 10, 10.25) below it, the tenth ask at the top.
    const qreal c = 13;
    const auto price = [&](const QString& text) -> const ChartText::Call* {
        for (const ChartText::Call& call : texts) {
            if (call.text == text && call.rect.x() > 0.62 * W)
                return &call;
        }
        return nullptr;
    };
    ASSERT_TRUE(price(QStringLiteral("10.26")));
    EXPECT_TRUE(nearRect(price(QStringLiteral("10.26"))->rect,
                         RectF(0.62 * W + 2 * c + 3, m - r - 2, 0.38 * W - 2 * c - 7, r)));
    EXPECT_EQ(price(QStringLiteral("10.25"))->rect.y(), m + 3);
    EXPECT_EQ(price(QStringLiteral("10.35"))->rect.y(), m - r - 2 - 9 * r);
    EXPECT_EQ(price(QStringLiteral("10.26"))->color, QColor(Qt::red));

    // Ask queue (upper half, green): 33 orders from the row above the
    // header upwards, then "..."; 150, 99 and 50 shares in units.
    const QList<const ChartText::Call*> askCells = queueTexts(true, Qt::green);
    ASSERT_EQ(askCells.size(), 34);
    EXPECT_EQ(askCells[0]->text, QStringLiteral("1"));
    EXPECT_EQ(askCells[1]->text, QStringLiteral("0.99"));
    EXPECT_EQ(askCells[2]->text, QStringLiteral("0.50"));
    EXPECT_EQ(askCells[33]->text, QStringLiteral("..."));
    const qreal q = std::floor(0.62 * W / 4);
    EXPECT_EQ(askCells[0]->rect, RectF(0, m - 2 * r, q, r));
    EXPECT_EQ(askCells[4]->rect, RectF(0, m - 3 * r, q, r));
    EXPECT_EQ(askCells[33]->rect, RectF(q, m - 2 * r - 8 * r, q, r));

    // Bid queue (lower half, red): five orders, one row and one cell.
    const QList<const ChartText::Call*> bidCells = queueTexts(false, Qt::red);
    ASSERT_EQ(bidCells.size(), 5);
    EXPECT_EQ(bidCells[3]->rect, RectF(3 * q, m + r, q, r));
    EXPECT_EQ(bidCells[4]->rect, RectF(0, m + 2 * r, q, r));

    // Headers: order counts, the best levels' volumes; footers.
    EXPECT_TRUE(textCall(QStringLiteral("40笔")));
    EXPECT_TRUE(textCall(QStringLiteral("12,345笔")) || textCall(QStringLiteral("12345笔")))
        << drawnTexts().join(u' ').toStdString();
    const ChartText::Call* askVol = callAligned(QStringLiteral("190"), TextAlignment::Center);
    ASSERT_TRUE(askVol);  // entry 9
    EXPECT_EQ(askVol->rect.y(), m - r);
    EXPECT_TRUE(callAligned(QStringLiteral("200"), TextAlignment::Center));  // entry 10
    const ChartText::Call* askFooter = textCall(QStringLiteral("4.8手/笔"));  // 190 / 40
    ASSERT_TRUE(askFooter) << drawnTexts().join(u' ').toStdString();
    EXPECT_TRUE(nearRect(askFooter->rect, RectF(0, 2, float(0.62 * W), r)));
    const ChartText::Call* bidFooter = textCall(QStringLiteral("0.0手/笔"));  // 200 / 12,345
    ASSERT_TRUE(bidFooter) << drawnTexts().join(u' ').toStdString();
    EXPECT_EQ(bidFooter->rect.y(), H - r - 2);
}

TEST_F(L2BuySellInfoViewTTest, EmptySideShortListAndExactly33)
{
    // Only the five-level part of the book (no ten-level data): the outer
    // levels show "--"; then a list too short for the best levels.
    setLevels(20, false);
    setQueues(orders(33), 33, {}, 0);
    paint(*book);
    EXPECT_EQ(queueTexts(true, Qt::green).size(), 34);
    EXPECT_EQ(queueTexts(true, Qt::green).last()->text, QStringLiteral("..."));
    EXPECT_TRUE(queueTexts(false, Qt::red).isEmpty());
    EXPECT_TRUE(textCall(QStringLiteral("--笔")));
    EXPECT_TRUE(textCall(QStringLiteral("--手/笔")));
    int dashes = 0;
    for (const ChartText::Call& call : texts)
        dashes += call.text == QStringLiteral("--") && call.rect.x() > 0.62 * W;
    EXPECT_EQ(dashes, 20);  // price and volume of the ten outer levels

    setLevels(4);
    texts.clear();
    const QImage image = paint(*book);
    saveScreenshot(image, QStringLiteral("level2_order_book_short"));
    const ChartText::Call* vol = callAligned(QStringLiteral("--"), TextAlignment::Center);
    ASSERT_TRUE(vol);
    EXPECT_EQ(textCall(QStringLiteral("--手/笔"))->rect.y(), 2);  // the ask footer too
}

TEST_F(L2BuySellInfoViewTTest, CallbacksAndClearing)
{
    setLevels();
    setQueues(orders(3), 3, orders(3), 3);
    // The block's side decides the half, whatever the field names say.
    engine()->wttype2_sell = 0;
    engine()->wttype1_sell = 1;
    paint(*book);
    EXPECT_EQ(queueTexts(false, Qt::red).size(), 3);
    EXPECT_TRUE(queueTexts(true, Qt::green).isEmpty());
    engine()->wttype2_sell = 7;  // neither side: skipped
    texts.clear();
    paint(*book);
    EXPECT_TRUE(queueTexts(false, Qt::red).isEmpty());

    book->clearViewData();
    EXPECT_EQ(engine()->wttype1_sell, 0);
    EXPECT_FALSE(engine()->l2exbuysellinfo);
    texts.clear();
    paint(*book);
    EXPECT_FALSE(textCall(QStringLiteral("10.26")));
    EXPECT_TRUE(textCall(QStringLiteral("卖十")));
    // A queue answer without queues does not redraw; a book answer does.
    book->displayIfNeeded();
    ASSERT_FALSE(book->needsDisplay());
    engine()->observer->fireDelegateQueue();
    EXPECT_FALSE(book->needsDisplay());
    engine()->observer->fireBuySell();
    EXPECT_TRUE(book->needsDisplay());
}

} // namespace
