#pragma once
// L2BuySellInfoViewT: the Level-2 order book page. The right 38 % holds the
// ten best ask and bid levels with their volumes, the left 62 % the order
// queue at the best ask (upper half) and the best bid (lower half): the
// level's price, volume and order count, then up to 33 queued orders in
// trading units and the average units per order.
//
// It draws straight from the market engine's current records (static and
// dynamic quote, the ten-level list l2exbuysellinfo and the 2917 queue
// fields) and keeps no copy; it redraws on the 2204, 2915 and 2917 answers
// and makes no request itself (the owning screen sends the three as one
// group on its refresh).
//
// A queue cell with no trading unit, a footer over a block of no orders
// and a header or footer whose best level is missing from a short list
// read "--".
//
// Main thread only.

#include "ui/shell/ViewBase.h"

#include <QtCore/QList>
#include <QtCore/QString>

class L2EXbuySellInfo;
class L2ExBuySellItem;
class SecurityStatic;

class L2BuySellInfoViewT : public ViewBase {
public:
    L2BuySellInfoViewT(const RectF& frame, ViewBaseController* controller);

    int dspBuySellCount = 10;
    QString buyImgName;
    QString sellImgName;
    [[nodiscard]] RectF rtQueueInfo() const { return m_rtQueueInfo; }
    void setRtQueueInfo(const RectF& rt) { m_rtQueueInfo = rt; }
    [[nodiscard]] RectF rtBuySell() const { return m_rtBuySell; }
    void setRtBuySell(const RectF& rt) { m_rtBuySell = rt; }
    // Watermark rectangles in the image routine's flipped coordinates.
    [[nodiscard]] RectF rtBuyImg() const { return m_rtBuyImg; }
    void setRtBuyImg(const RectF& rt) { m_rtBuyImg = rt; }
    [[nodiscard]] RectF rtSellImg() const { return m_rtSellImg; }
    void setRtSellImg(const RectF& rt) { m_rtSellImg = rt; }

    // Bounds height / (2 x dspBuySellCount), whole points; 0 below 1 level.
    [[nodiscard]] int getRowHeight() const;
    [[nodiscard]] int getBuySellOneColWidth() const;

    void clearViewData() override;
    void responseBuySell() override;
    void responseLevel2BuySellInfo() override;
    void responseDelegateQueue() override;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    virtual void drawBuySellAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawQueueAsix(GraphicsContext* context, const RectF& rt);
    virtual void drawBuySellData(GraphicsContext* context, const RectF& rt);
    virtual void drawQueueData(GraphicsContext* context, const RectF& rt);
    // block: 1 the answer's first queue, 2 its second.
    virtual void drawbuyQueue(GraphicsContext* context, const RectF& rt, int type);
    virtual void drawSellQueue(GraphicsContext* context, const RectF& rt, int type);

    // Orders of a queue drawn one by one; the next cell shows "...".
    static constexpr int kMaxQueueOrders = 33;

    // The text of one queued order of v shares in trading units of `unit`.
    [[nodiscard]] static QString orderText(int v, int unit, int market, int median);
    // The units-per-order footer: best-level volume over the order count.
    [[nodiscard]] static QString unitsPerOrderText(int volume, bool hasVolume, int orders, int market);

protected:
    // Sets the four rectangles for a view of W x H.
    void layoutFor(double W, double H);
    // Whether the queues are drawn: a static and a live quote and a queue.
    [[nodiscard]] virtual bool queueShown() const;
    // "卖一" ... "卖十" above the middle line, "买一" ... "买十" below it.
    virtual void drawLevelLabels(GraphicsContext* context, const RectF& rt);
    // Where the book is read from: the engine's records here.
    struct Block {
        int price = 0;
        int total = 0;
        const QList<int>* list = nullptr;
    };
    struct Queues {
        int flag = 0;       // 0 none, 2: a second block follows
        int firstSide = 0;  // 0 bid, 1 ask
        int secondSide = 0;
        Block first;
        Block second;
    };
    [[nodiscard]] virtual const SecurityStatic* bookStatic() const;
    [[nodiscard]] virtual L2EXbuySellInfo* bookLevels() const;
    [[nodiscard]] virtual Queues bookQueues() const;
    // Side: 0 bid (lower half, rows downwards), 1 ask (upper half, upwards).
    void drawQueue(GraphicsContext* context, const RectF& rt, int type, int side);
    // The level rows: ask rows upwards from askTop, bid rows downwards
    // from bidTop, text boxes from x + 2c + inset.
    void drawLevels(GraphicsContext* context, const RectF& rt, qreal askTop, qreal bidTop, qreal inset);
    [[nodiscard]] L2ExBuySellItem* levelEntry(int index) const;

private:

    RectF m_rtQueueInfo;
    RectF m_rtBuySell;
    RectF m_rtBuyImg;
    RectF m_rtSellImg;
};
