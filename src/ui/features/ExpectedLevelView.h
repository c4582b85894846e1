#pragma once
// ExpectedLevelView: the rating bar of the consensus-forecast detail screen:
// a five-step bar from 卖出 to 买入, an arrow over the step of the
// institutions' consensus rating and the sentence "当前机构评级为…" under it.
// A plain view (no market data); the screen passes the rating of the detail
// document. Main thread only.
#include "platform/ui/View.h"

class ImageView;
class Label;

class ExpectedLevelView : public View {
public:
    explicit ExpectedLevelView(const RectF& frame);

    // 0 卖出, 1 减持, 2 中性, 3 增持, 4 买入: the arrow over that step;
    // anything else (the screen passes -1 when it clears): "无", no arrow.
    void setLevel(int level);

    [[nodiscard]] ImageView* levelBarImgView() const { return m_levelBarImgView; }
    [[nodiscard]] ImageView* arrowImgView() const { return m_arrowImgView; }
    [[nodiscard]] Label* tipsLabel() const { return m_tipsLabel; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    ImageView* m_levelBarImgView;
    ImageView* m_arrowImgView;
    Label* m_tipsLabel;
};
