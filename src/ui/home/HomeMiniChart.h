#pragma once
// HomeMiniChart: the home panel's small minute chart of the engine's
// current security. It stands in for the charts' home-page mini minute
// chart until that lands: the picture "MAINPAGEBG.png" and the day's price
// line, with the operations the home minute panel drives (bUpdate,
// clearViewData; a tap goes to the operation).
//
// While bUpdate is false the chart ignores minute answers; while true each
// answer redraws it and enables touches. Main thread only.

#include "ui/shell/ViewBase.h"

class HomeMiniChart : public ViewBase {
public:
    HomeMiniChart(const RectF& frame, ViewBaseController* controller);

    bool bUpdate = false;

    void clearViewData() override;
    [[nodiscard]] bool hasData() const { return m_hasData; }

    void responseSecurityMinVal() override;
    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    bool m_hasData = false;
};
