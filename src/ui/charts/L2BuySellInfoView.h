#pragma once
// L2BuySellInfoView: the Level-2 order book drawn from data handed to its
// own fields instead of the engine's records; it answers no engine
// callback. Its rectangles follow the drawn size at every draw, its queues
// are drawn whenever a block is set, its level labels run from 十 at the
// top and the bottom towards the middle and its level rows touch the
// middle line.
//
// Main thread only.

#include "ui/charts/L2BuySellInfoViewT.h"

#include <memory>

class L2BuySellInfoView : public L2BuySellInfoViewT {
public:
    L2BuySellInfoView(const RectF& frame, ViewBaseController* controller);
    ~L2BuySellInfoView() override;

    // Copies of the records to draw (none at creation).
    void setStaticData(const SecurityStatic* data);
    [[nodiscard]] SecurityStatic* staticData() const { return m_staticData.get(); }
    void setL2BuysellData(const L2EXbuySellInfo* data);
    [[nodiscard]] L2EXbuySellInfo* l2BuysellData() const { return m_l2BuysellData.get(); }
    QList<int> sellList;
    QList<int> buyList;
    int delegateSell1 = 0;      // blocks: 0 none, 2 a second block follows
    int delegateSell2 = 0;      // side of the first block
    int delegateSellPrice = 0;
    int delegateSellTotal = 0;
    int delegateBuy1 = 0;       // side of the second block
    int delegateBuyPrice = 0;
    int delegateBuyTotal = 0;
    int sellDQueueCount = 0;    // kept for the owner; not drawn
    int buyDQueueCount = 0;

    void clearViewData() override;
    void responseBuySell() override {}
    void responseLevel2BuySellInfo() override {}
    void responseDelegateQueue() override {}

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawBuySellData(GraphicsContext* context, const RectF& rt) override;

protected:
    [[nodiscard]] bool queueShown() const override { return true; }
    void drawLevelLabels(GraphicsContext* context, const RectF& rt) override;
    [[nodiscard]] const SecurityStatic* bookStatic() const override { return m_staticData.get(); }
    [[nodiscard]] L2EXbuySellInfo* bookLevels() const override { return m_l2BuysellData.get(); }
    [[nodiscard]] Queues bookQueues() const override;

private:
    std::unique_ptr<SecurityStatic> m_staticData;
    std::unique_ptr<L2EXbuySellInfo> m_l2BuysellData;
};
